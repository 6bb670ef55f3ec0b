#pragma once

#include "services/clipboard.h"

#include <QStringList>

#include <optional>

// A clipboard in memory. It holds a text, or nothing in the plain-text format
// (as when it holds a picture), and counts what was done to it.
class fake_clipboard final : public clipboard {
public:
    // Puts text on the clipboard, as another program would.
    void hold_text(QString text) { m_text = std::move(text); }
    // Leaves the clipboard without plain text.
    void hold_no_text() { m_text.reset(); }

    int reads() const { return m_reads; }
    int clears() const { return m_clears; }
    int writes() const { return m_writes; }
    // The changes made to the clipboard, in order: "clear", or "set" followed by the text.
    const QStringList& changes() const { return m_changes; }
    // The text on the clipboard, if any.
    const std::optional<QString>& held() const { return m_text; }

    bool has_text() const override { return m_text.has_value(); }
    QString text() const override;
    void clear() override;
    void set_text(const QString& text) override;

private:
    std::optional<QString> m_text;
    mutable int m_reads = 0;
    int m_clears = 0;
    int m_writes = 0;
    QStringList m_changes;
};
