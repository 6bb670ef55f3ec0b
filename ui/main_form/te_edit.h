#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

// The list text box te: one address a line. The box joins many lines into one
// paragraph for speed, so the triple-click of a plain text box, which selects a
// paragraph, would select dozens of addresses; here it selects the line under the pointer.
class te_edit final : public QPlainTextEdit {
public:
    explicit te_edit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QElapsedTimer m_since_double_click; // invalid unless the last click ended a double-click
    QPoint m_double_click_pos;
};
