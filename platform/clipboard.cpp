/*
 * Forwards each call straight to Qt's application clipboard and keeps no copy, so an answer holds
 * only for that moment; null mime data counts as no text.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool qt_clipboard::has_text() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

QString qt_clipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void qt_clipboard::clear() {
    QGuiApplication::clipboard()->clear();
}

void qt_clipboard::set_text(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
