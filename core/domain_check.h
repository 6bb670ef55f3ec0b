#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What "a real domain" means to the address rules: the public suffix list (through libpsl)
// and host names in their ASCII (IDNA) form (through libidn2).
namespace domain_check {

// Sets out to domain in ASCII and lower case (labels beyond ASCII in their "xn--" form);
// false (out then holds anything) when domain holds letters beyond ASCII that IDNA refuses.
bool to_ascii(std::string_view domain, std::string& out);

// True when domain (as written, ASCII or UTF-8) is a host name of labels of letters, digits and
// inner hyphens (each at most 63 octets, 253 in all, in ASCII form) that ends in a public suffix
// of the list's ICANN part and has a label of its own before that suffix.
bool is_real_domain(std::string_view domain);

// The length of the address literal that starts at p ("[192.0.2.1]", "[IPv6:2001:db8::1]"),
// 0 when none does; reads no further than end.
std::size_t literal_length(const char* p, const char* end) noexcept;

// True when domain is one whole address literal.
inline bool is_address_literal(std::string_view domain) noexcept {
    return !domain.empty() && literal_length(domain.data(), domain.data() + domain.size()) == domain.size();
}

// Where the public suffixes come from: Debian's list file when it could be read, else the copy
// built into libpsl; for the record in a report.
const char* suffix_source() noexcept;

} // namespace domain_check
