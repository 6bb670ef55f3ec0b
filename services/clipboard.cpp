#include "services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Qt answers for a list of files (a file manager's Copy) as if it were text, and hands out
// the file URLs as that text; the program harvests only what was copied as plain text.
const QMimeData* plain_text_data() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(QStringLiteral("text/plain")) ? data : nullptr;
}

} // namespace

bool qt_clipboard::has_text() const {
    return plain_text_data() != nullptr;
}

QString qt_clipboard::text() const {
    const QMimeData* data = plain_text_data();
    return data != nullptr ? data->text() : QString();
}

void qt_clipboard::clear() {
    QGuiApplication::clipboard()->clear();
}

void qt_clipboard::set_text(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
