#include "documents/member_name.h"

#include <algorithm>

namespace {

// The length of the UTF-8 character that starts at bytes[at], or 0 when none valid does
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t utf8_length_at(std::string_view bytes, std::size_t at) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string member_name(std::string_view raw) {
    std::string name;
    name.reserve(std::min(raw.size(), k_max_member_name));
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t length = utf8_length_at(raw, at);
        const auto lead = static_cast<unsigned char>(raw[at]);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        const std::size_t kept = length == 0 || control ? 1 : length;
        if (name.size() + kept > k_max_member_name) {
            break;
        }
        if (length == 0 || control) {
            name.push_back('?');
        } else {
            name.append(raw.substr(at, length));
        }
        at += length == 0 ? 1 : length;
    }
    return name;
}

std::string joined_member_name(std::string_view outer, std::string_view inner) {
    if (inner.empty() || outer.empty()) {
        return member_name(outer.empty() ? inner : outer);
    }
    std::string joined;
    joined.reserve(outer.size() + 1 + inner.size());
    joined.append(outer);
    joined.push_back('!');
    joined.append(inner);
    return member_name(joined);
}
