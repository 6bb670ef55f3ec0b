#pragma once

#include "core/address_list.h"

#include <string>
#include <string_view>
#include <vector>

// The list text box in memory: its text, and every call made to it, so a test sees both
// what the user would read and how the list got there (replaced whole or appended to).
// Plain C++, so a test of the Qt-free layers links no Qt library for it.
class fake_list_box final : public list_box {
public:
    struct call {
        bool append;
        std::string text;
    };

    void set_text(std::string_view text) override {
        m_text.assign(text);
        m_calls.push_back({false, std::string(text)});
    }
    void append_text(std::string_view text) override {
        m_text.append(text);
        m_calls.push_back({true, std::string(text)});
    }

    const std::string& text() const { return m_text; }
    const std::vector<call>& calls() const { return m_calls; }
    void clear() {
        m_text.clear();
        m_calls.clear();
    }

private:
    std::string m_text;
    std::vector<call> m_calls;
};
