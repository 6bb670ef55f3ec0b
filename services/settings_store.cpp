/*
 * Keeps texts in one per-user INI file, opened anew by each get and set, so no state is held
 * between calls.
 */
#include "services/settings_store.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// Section "window" and key "width" give "window/width", which the INI file holds as width under
// [window].
QString settings_key(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QString qt_settings_store::file_path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ozra_email_extractor/ozra_email_extractor.conf");
}

QString qt_settings_store::get(const QString& section, const QString& key, const QString& fallback) const {
    // A fresh QSettings on every read, so a change made to the file since the last read is seen.
    const QSettings settings(file_path(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        return fallback;
    }
    const QVariant value = settings.value(settings_key(section, key));
    // A key stored with an empty text is still valid and comes back empty, not as fallback.
    return value.isValid() ? value.toString() : fallback;
}

bool qt_settings_store::set(const QString& section, const QString& key, const QString& text) {
    QSettings settings(file_path(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        return false;
    }
    settings.setValue(settings_key(section, key), text);
    // setValue changes only memory; without writing out here, the status below could not report a
    // failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
