#pragma once

#include "core/address_list.h"

#include <QString>
#include <QTimer>

#include <string>

#include <string_view>

class QPlainTextEdit;

// The list text box te as the address list writes it. The list speaks CR LF;
// the box keeps each line break as a block separator.
class te_list_box final : public list_box {
public:
    te_list_box();
    void attach(QPlainTextEdit* te) { m_te = te; }
    void set_text(std::string_view text) override;
    // At once, or while held at the next flush: the timer's, at most 100 ms after the first
    // text held, or a handler's.
    void append_text(std::string_view text) override;
    // Held, appends wait for the next flush; let go, whatever waits goes in now.
    void hold(bool on);
    // Puts what appends hold into the box: before a handler reads the box.
    void flush();

private:
    void insert(std::string_view text);

    QPlainTextEdit* m_te = nullptr;
    bool m_held = false;
    std::string m_pending; // appended while held, not in the box yet
    QTimer m_timer;
};

// The text of te as the program writes and saves it: every line break as CR LF.
QString te_text(const QPlainTextEdit& te);
