#include "ui/main_form/te_list_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// A CR LF pair is one line break; left as it is, the box would make two of it.
QString from_crlf(std::string_view text) {
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

void te_list_box::set_text(std::string_view text) {
    if (m_te != nullptr) {
        m_te->setPlainText(from_crlf(text));
    }
}

void te_list_box::append_text(std::string_view text) {
    if (m_te == nullptr || text.empty()) {
        return;
    }
    // One insertion for the whole merge: the box lays out its new blocks once.
    QTextCursor end(m_te->document());
    end.movePosition(QTextCursor::End);
    end.insertText(from_crlf(text));
}

QString te_text(const QPlainTextEdit& te) {
    QString s = te.toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}
