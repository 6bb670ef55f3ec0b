/*
 * Keeps each setting in a map under "section/key"; a write told to fail is counted first, then
 * leaves the old value in place.
 */
#include "tests/support/fake_settings_store.h"

QString fake_settings_store::get(const QString& section, const QString& key, const QString& fallback) const {
    if (m_fail_reads) {
        return fallback;
    }
    return m_values.value(section + '/' + key, fallback);
}

bool fake_settings_store::set(const QString& section, const QString& key, const QString& text) {
    ++m_writes;
    if (m_fail_writes) {
        return false;
    }
    m_values.insert(section + '/' + key, text);
    return true;
}
