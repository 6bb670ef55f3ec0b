/*
 * Builds the cleaned, length-limited names; a nested name is joined first and cleaned as a whole,
 * so the limit covers all its levels together.
 */
#include "documents/member_name.h"

#include "core/utf8.h"

#include <algorithm>

std::string member_name(std::string_view raw) {
    std::string name;
    name.reserve(std::min(raw.size(), k_max_member_name));
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t length = utf8_length_at(raw, at);
        const auto lead = static_cast<unsigned char>(raw[at]);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        const std::size_t kept = length == 0 || control ? 1 : length;
        // Tested before anything is added, so a character is kept whole or not at all: with 1023
        // bytes held, a two-byte one ends the name.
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
    // The cut falls at the end, so an outer of 1024 bytes leaves nothing of inner.
    return member_name(joined);
}
