#include "ui/main_form/te_list_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Lines per paragraph of the box. Each paragraph costs the text document a few
// microseconds to insert, so a list of a million lines, one paragraph each, would
// take seconds; inside a paragraph the lines are joined by line separators, which
// the box shows, navigates, copies and returns as ordinary line breaks.
constexpr int k_lines_per_block = 64;

// A CR LF pair is one line break; left as it is, the box would make two of it.
QString from_crlf(std::string_view text) {
    QString s;
    s.reserve(static_cast<qsizetype>(text.size()));
    int in_block = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (c == '\n') {
            // The last break of the text always ends a paragraph, so an append starts a fresh one.
            const bool last = i + 1 == text.size();
            s.append(++in_block == k_lines_per_block || last ? QChar(u'\n') : QChar(QChar::LineSeparator));
            in_block = in_block == k_lines_per_block ? 0 : in_block;
            continue;
        }
        s.append(QLatin1Char(c));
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
