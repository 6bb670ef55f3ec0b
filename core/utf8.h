#pragma once

// UTF-8 written and read: the form of a code point, for the readers that decode UTF-16, code
// pages and RTF's \uN into the UTF-8 text the scanner reads; and the valid sequences of a text,
// for the rules and for whatever makes outside bytes safe to show or export.

#include <cstddef>
#include <string>
#include <string_view>

// Appends cp (at most U+10FFFF) to out as UTF-8.
inline void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The length of the valid multi-byte UTF-8 sequence at p (p < end) and its code point; 0 when
// the bytes there are none (ASCII, overlong forms, surrogates, stray bytes, a sequence cut short).
inline std::size_t decode_utf8_sequence(const char* p, const char* end, char32_t& cp) noexcept {
    const auto b0 = static_cast<unsigned char>(*p);
    std::size_t n = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1FU, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0FU, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07U, min = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n) {
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3FU);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

// The length of the valid UTF-8 character that begins at s[at] (at < s.size()), or 0 when none does.
inline std::size_t utf8_length_at(std::string_view s, std::size_t at) noexcept {
    if (static_cast<unsigned char>(s[at]) < 0x80) {
        return 1;
    }
    char32_t cp = 0;
    return decode_utf8_sequence(s.data() + at, s.data() + s.size(), cp);
}
