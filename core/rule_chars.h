#pragma once

// Character classes of the address rules, shared by the rule-aware scanner and by
// satisfies() so that what one finds the other accepts; private to core.

#include "core/address_rules.h"
#include "core/utf8.h"

#include <cstddef>
#include <string_view>

namespace rule_chars {

inline bool is_ascii_alnum(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline bool is_hex(unsigned char c) noexcept {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

inline unsigned char lower(unsigned char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

inline bool is_blank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// The characters a modern local part adds to the plain ones. Each of RFC 5322's other
// atext characters stays out, for the text it would swallow:
//   %  percent escapes ("mailto%3Aann@…" would keep "mailto%3Aann")
//   &  entities and query strings ("&amp;ann@…", "?a=1&to=ann@…")
//   ?  query strings ("page?ann@…")
//   /  paths and URLs ("/users/ann@…", "http://x/ann@…")
//   #  fragments and references ("#ann@…", "&#64;")
//   !  prose and shells ("Hi!ann@…", "!ann@…")
//   $  variables and prices ("$user@host", "$5@…")
//   *  emphasis in plain-text mail and markdown ("*ann@…*")
//   ^ ` | ~ { }  code, tables and templates ("`ann@…`", "a|ann@…", "~/ann@…", "{user}@…")
// What is left is what real mailboxes carry: "+" for sub-addressing (mkt+promo@…), the
// apostrophe of names (o'brien@…) and "=" of the encoded addresses of list bounces
// (list+ann=example.com@…).
inline bool is_modern_extra(unsigned char c) noexcept {
    return c == '+' || c == '\'' || c == '=';
}

inline bool is_plain_char(unsigned char c) noexcept {
    return is_ascii_alnum(c) || c == '_' || c == '-' || c == '.';
}

// Code points beyond ASCII that are no letter of a name: controls, spaces, punctuation,
// symbols, private use and the like. A range list rather than full Unicode tables: what
// matters is that quotes, dashes, spaces and emoji beside an address stay outside it.
inline bool is_letter_beyond_ascii(char32_t cp) noexcept {
    if (cp < 0x80) {
        return false;
    }
    if (cp < 0xC0) {
        return cp == 0xAA || cp == 0xB5 || cp == 0xBA;
    }
    if (cp == 0xD7 || cp == 0xF7) {
        return false;
    }
    const auto in = [cp](char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; };
    return !(in(0x2000, 0x2BFF) || in(0x2E00, 0x2E7F) || in(0x3000, 0x303F) || in(0xD800, 0xF8FF) ||
             in(0xFE00, 0xFE0F) || in(0xFE10, 0xFE6F) || in(0xFEFF, 0xFEFF) || in(0xFF01, 0xFF0F) ||
             in(0xFF1A, 0xFF20) || in(0xFF3B, 0xFF40) || in(0xFF5B, 0xFF65) || in(0xFFF0, 0xFFFF) ||
             in(0x1F000, 0x1FBFF) || cp >= 0xE0000);
}

// The length of the valid multi-byte UTF-8 sequence at p (p < end) and its code point; 0 when
// none is there.
inline std::size_t decode_forward(const char* p, const char* end, char32_t& cp) noexcept {
    return decode_utf8_sequence(p, end, cp);
}

// The length of the valid UTF-8 sequence that ends just before q (begin < q), or 0.
inline std::size_t decode_backward(const char* begin, const char* q, char32_t& cp) noexcept {
    for (std::size_t n = 2; n <= 4 && static_cast<std::size_t>(q - begin) >= n; ++n) {
        const auto b = static_cast<unsigned char>(q[-static_cast<std::ptrdiff_t>(n)]);
        if ((b & 0xC0) != 0x80) {
            return decode_forward(q - n, q, cp) == n ? n : 0;
        }
    }
    return 0;
}

// The length of the address character at p (p < end) under the rules, 0 when there is none;
// letter tells whether it counts as a letter or digit (a neighbour an apostrophe or "=" needs).
inline std::size_t local_char_at(const char* p, const char* end, const address_rules& rules, bool& letter) noexcept {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
        letter = is_ascii_alnum(c);
        return is_plain_char(c) || (rules.modern_local_parts && is_modern_extra(c)) ? 1 : 0;
    }
    char32_t cp = 0;
    const std::size_t n = rules.international ? decode_forward(p, end, cp) : 0;
    letter = true;
    return n != 0 && is_letter_beyond_ascii(cp) ? n : 0;
}

// Same judgement for the character that ends just before q (begin < q).
inline std::size_t local_char_before(const char* begin, const char* q, const address_rules& rules,
                                     bool& letter) noexcept {
    const auto c = static_cast<unsigned char>(q[-1]);
    if (c < 0x80) {
        letter = is_ascii_alnum(c);
        return is_plain_char(c) || (rules.modern_local_parts && is_modern_extra(c)) ? 1 : 0;
    }
    char32_t cp = 0;
    const std::size_t n = rules.international ? decode_backward(begin, q, cp) : 0;
    letter = true;
    return n != 0 && is_letter_beyond_ascii(cp) ? n : 0;
}

// The length of the domain character at p (p < end), 0 when there is none.
inline std::size_t domain_char_at(const char* p, const char* end, const address_rules& rules) noexcept {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
        return is_plain_char(c) ? 1 : 0;
    }
    char32_t cp = 0;
    const std::size_t n = rules.international ? decode_forward(p, end, cp) : 0;
    return n != 0 && is_letter_beyond_ascii(cp) ? n : 0;
}

// The start of the longest ending of local that is a local part the rules allow, local.size()
// when none is; every character of local is a local character under the rules. before is the
// text's character just before local ('\0' when there is none or it is unknown).
std::size_t local_start(std::string_view local, char before, const address_rules& rules) noexcept;

} // namespace rule_chars
