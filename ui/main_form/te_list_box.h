#pragma once

#include "core/address_list.h"

#include <QString>

#include <string_view>

class QPlainTextEdit;

// The list text box te as the address list writes it. The list speaks CR LF;
// the box keeps each line break as a block separator.
class te_list_box final : public list_box {
public:
    void attach(QPlainTextEdit* te) { m_te = te; }
    void set_text(std::string_view text) override;
    void append_text(std::string_view text) override;

private:
    QPlainTextEdit* m_te = nullptr;
};

// The text of te as the program writes and saves it: every line break as CR LF.
QString te_text(const QPlainTextEdit& te);
