#include "ui/main_form/te_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTextCursor>

void te_edit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_since_double_click.start();
        m_double_click_pos = event->position().toPoint();
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void te_edit::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Timed by the clock, as the box's own triple-click is, so that the two agree on
    // which click is a third one.
    const bool third_click = m_since_double_click.isValid() && event->button() == Qt::LeftButton &&
                             m_since_double_click.elapsed() < QApplication::doubleClickInterval() &&
                             (pos - m_double_click_pos).manhattanLength() < QApplication::startDragDistance();
    m_since_double_click.invalidate();
    if (!third_click) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // StartOfLine and EndOfLine go by the lines as laid out, which with no wrapping
    // are the addresses, and leave the line break out.
    QTextCursor line = cursorForPosition(pos);
    line.movePosition(QTextCursor::StartOfLine);
    line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    setTextCursor(line);
    // A selection made with the mouse is the one that a middle click pastes elsewhere.
    if (QClipboard* clip = QApplication::clipboard(); clip->supportsSelection() && line.hasSelection()) {
        clip->setText(line.selectedText(), QClipboard::Selection);
    }
    event->accept();
}
