#include "ui/main_form/te_list_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Lines per paragraph of the box. Each paragraph costs the text document a few
// microseconds to insert, so a list of a million lines, one paragraph each, would
// take seconds; inside a paragraph the lines are joined by line separators, which
// the box shows, navigates, copies and returns as ordinary line breaks.
constexpr int k_lines_per_block = 64;

// A CR LF pair is one line break; left as it is, the box would make two of it. The list is
// UTF-8: an address beyond ASCII (the international rule) shows as its letters, and every other
// address, ASCII alone, reads the same in any reading.
QString from_crlf(std::string_view text) {
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString s;
    s.reserve(decoded.size());
    int in_block = 0;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') {
            continue;
        }
        if (c == u'\n') {
            // The last break of the text always ends a paragraph, so an append starts a fresh one.
            const bool last = i + 1 == decoded.size();
            s.append(++in_block == k_lines_per_block || last ? QChar(u'\n') : QChar(QChar::LineSeparator));
            in_block = in_block == k_lines_per_block ? 0 : in_block;
            continue;
        }
        s.append(c);
    }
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
    // One insertion for the whole merge: the box lays out its new paragraphs once.
    QTextCursor end(m_te->document());
    end.movePosition(QTextCursor::End);
    end.insertText(from_crlf(text));
}

QString te_text(const QPlainTextEdit& te) {
    // toPlainText gives paragraph and line separators alike as "\n".
    QString s = te.toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}
