/*
 * Finds mailto: links in text and turns them into lines of addresses. The scan hands on everything
 * after the scheme; the link parser cuts that to the link, splits it at "?", "&" and "=", and only
 * then decodes the pieces, so an escaped delimiter such as %26 stays inside its address.
 */
#include "documents/mailto_link.h"

#include "core/ascii_case.h"

#include <cstddef>

namespace {

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower_ascii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

std::string percent_decoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie within s, so a cut "%4" or a malformed "%zz" is copied as it
        // stands.
        if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            // For "%4a" this gives 4 * 16 + 10 = 74, the byte "J".
            out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string mailto_addresses(std::string_view target, std::size_t max_link) {
    target = target.substr(0, max_link);
    const std::size_t end = target.find_first_of(" \t\r\n\"'<>");
    target = target.substr(0, end);
    const std::size_t question = target.find('?');
    std::string found = percent_decoded(target.substr(0, question));
    if (!found.empty()) {
        found += '\n';
    }
    // The query may name more addresses; its subject and body are not seen.
    std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // Move past the field before looking at it, or the continue below would loop forever on
        // one without "=".
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string name = percent_decoded(field.substr(0, equals));
        if (iequals(name, "to") || iequals(name, "cc") || iequals(name, "bcc")) {
            found += percent_decoded(field.substr(equals + 1));
            found += '\n';
        }
    }
    return found;
}

void append_mailto_links(std::string_view text, std::string& out) {
    constexpr std::string_view scheme = "mailto:";
    for (std::size_t at = 0; at + scheme.size() <= text.size(); ++at) {
        if (iequals(text.substr(at, scheme.size()), scheme)) {
            at += scheme.size();
            // The default max_link bounds each link to 4096 bytes, however much text follows.
            out += mailto_addresses(text.substr(at));
        }
    }
}
