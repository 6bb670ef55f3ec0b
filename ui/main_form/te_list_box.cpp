#include "ui/main_form/te_list_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Lines per paragraph of the box. Each paragraph costs the text document a few
// microseconds to insert, so a list of a million lines, one paragraph each, would
// take seconds; inside a paragraph the lines are joined by line separators, which
// the box shows, navigates, copies and returns as ordinary line breaks.
constexpr int k_lines_per_block = 64;

// How long held appends may wait for the box, in ms.
constexpr int k_held_ms = 100;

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

te_list_box::te_list_box() {
    m_timer.setSingleShot(true);
    m_timer.setInterval(k_held_ms);
    m_timer.callOnTimeout([this] { flush(); });
}

void te_list_box::set_text(std::string_view text) {
    // What was held belongs to the text being replaced.
    m_pending.clear();
    m_timer.stop();
    if (m_te != nullptr) {
        m_te->setPlainText(from_crlf(text));
    }
}

void te_list_box::hold(bool on) {
    m_held = on;
    if (!on) {
        flush();
    }
}

void te_list_box::flush() {
    m_timer.stop();
    if (m_pending.empty()) {
        return;
    }
    const std::string text = std::move(m_pending);
    m_pending.clear();
    insert(text);
}

void te_list_box::append_text(std::string_view text) {
    if (m_te == nullptr || text.empty()) {
        return;
    }
    if (m_held) {
        m_pending.append(text);
        if (!m_timer.isActive()) {
            m_timer.start();
        }
        return;
    }
    insert(text);
}

void te_list_box::insert(std::string_view text) {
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
