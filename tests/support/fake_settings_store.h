#pragma once

#include "services/settings_store.h"

#include <QMap>
#include <QString>

// An in-memory settings store. It can be told to fail its reads (every read gives the
// fallback, as an unreadable store does) or its writes (nothing is stored).
class fake_settings_store final : public settings_store {
public:
    QString get(const QString& section, const QString& key, const QString& fallback) const override;
    bool set(const QString& section, const QString& key, const QString& text) override;

    void fail_reads(bool fail) { m_fail_reads = fail; }
    void fail_writes(bool fail) { m_fail_writes = fail; }
    // How many writes were asked for, the failed ones included.
    int writes() const { return m_writes; }

private:
    QMap<QString, QString> m_values;
    bool m_fail_reads = false;
    bool m_fail_writes = false;
    int m_writes = 0;
};
