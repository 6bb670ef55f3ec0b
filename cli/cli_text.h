#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The command line's texts in the language of the installed translation, as the bytes it prints.
// Its arguments are bytes that need not be UTF-8 (paths, values typed), so they are put into the
// translated text after it has become UTF-8, never through a QString that would change them.

// One value for a placeholder: bytes put in as they are, or a number, grouped after the default
// QLocale where the translation says %L1 and written plainly where it says %1.
class text_arg {
public:
    text_arg(std::string_view bytes) : m_bytes(bytes) {}
    text_arg(const std::string& bytes) : m_bytes(bytes) {}
    text_arg(const char* bytes) : m_bytes(bytes) {}
    text_arg(std::int64_t number) : m_number(number), m_is_number(true) {}
    text_arg(int number) : text_arg(static_cast<std::int64_t>(number)) {}
    text_arg(std::uint64_t number) : text_arg(static_cast<std::int64_t>(number)) {}

    // The value for the placeholder, grouped when grouped is true and the value is a number.
    std::string text(bool grouped) const;

private:
    std::string_view m_bytes;
    std::int64_t m_number = 0;
    bool m_is_number = false;
};

// A text that QCoreApplication::translate gave (where lupdate finds it), as UTF-8, with %1..%9
// (or %L1..%L9) replaced by args[0..8] in one pass: a value that itself holds "%2" is left as it is.
std::string cli_text(const QString& translated, std::initializer_list<text_arg> args = {});

// True while install_translations has the program's translation in place: the texts are not
// the English of the source.
bool cli_translated();
