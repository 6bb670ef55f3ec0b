#pragma once

// Names that compare without regard to case in ASCII only: part names of a package, charset
// and header field names of mail, XML encoding names. Letters beyond ASCII are never folded,
// so the result is the same whatever the locale.

#include <algorithm>
#include <string_view>

// c in lower case when it is an ASCII capital, else c itself.
constexpr char lower_ascii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when a and b are the same bytes but for the case of ASCII letters.
constexpr bool iequals(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

// True when s begins with prefix, but for the case of ASCII letters.
constexpr bool istarts_with(std::string_view s, std::string_view prefix) noexcept {
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

// True when s ends with suffix, but for the case of ASCII letters.
constexpr bool iends_with(std::string_view s, std::string_view suffix) noexcept {
    return s.size() >= suffix.size() && iequals(s.substr(s.size() - suffix.size()), suffix);
}
