/*
 * Counts each call, even a read that finds no text and gives a null string, and logs changes in
 * order.
 */
#include "tests/support/fake_clipboard.h"

QString fake_clipboard::text() const {
    ++m_reads;
    return m_text.value_or(QString());
}

void fake_clipboard::clear() {
    ++m_clears;
    m_changes << QStringLiteral("clear");
    m_text.reset();
}

void fake_clipboard::set_text(const QString& text) {
    ++m_writes;
    m_changes << QStringLiteral("set ") + text;
    m_text = text;
}
