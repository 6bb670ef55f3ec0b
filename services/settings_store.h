#pragma once

#include <QString>

// The per-user settings store: texts addressed by section and key.
class settings_store {
public:
    virtual ~settings_store() = default;
    // The stored text, or fallback when there is none or the store cannot be read.
    virtual QString get(const QString& section, const QString& key, const QString& fallback) const = 0;
    // Stores text; returns false when the store cannot be written.
    virtual bool set(const QString& section, const QString& key, const QString& text) = 0;
};

// QSettings in INI format at $XDG_CONFIG_HOME/ozra_email_extractor/ozra_email_extractor.conf.
class qt_settings_store final : public settings_store {
public:
    QString get(const QString& section, const QString& key, const QString& fallback) const override;
    bool set(const QString& section, const QString& key, const QString& text) override;
    // Where the settings live.
    static QString file_path();
};
