#include "core/domain_check.h"

#include "core/rule_chars.h"

#include <arpa/inet.h>
#include <idn2.h>
#include <libpsl.h>
#include <strings.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace domain_check {

namespace {

constexpr const char* k_list_file = "/usr/share/publicsuffix/public_suffix_list.dat";

struct suffix_list {
    const psl_ctx_t* ctx = nullptr;
    const char* source = "none";
};

// The parsed text list answers a lookup about twice as fast as the compiled forms, so it is
// preferred; the context lives as long as the program, which every thread may read at once.
const suffix_list& list() {
    static const suffix_list loaded = [] {
        suffix_list l;
        if (psl_ctx_t* file = psl_load_file(k_list_file)) {
            l.ctx = file;
            l.source = k_list_file;
        } else {
            l.ctx = psl_builtin();
            l.source = "libpsl built-in list";
        }
        return l;
    }();
    return loaded;
}

// Every domain ends in one of a few suffixes, so each thread remembers what the list said of
// the last ones it asked about.
bool is_public(const char* suffix) {
    struct slot {
        std::string name;
        bool is_public = false;
    };
    static constexpr std::size_t k_slots = 256;
    thread_local std::array<slot, k_slots> cache;
    const std::string_view name(suffix);
    slot& s = cache[std::hash<std::string_view>{}(name) % k_slots];
    if (s.name == name && !name.empty()) {
        return s.is_public;
    }
    const psl_ctx_t* ctx = list().ctx;
    s.name.assign(name);
    s.is_public = ctx != nullptr && psl_is_public_suffix2(ctx, suffix, PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
    return s.is_public;
}

// Host-name labels and RFC 5321 lengths, on the ASCII form.
bool has_host_labels(std::string_view ascii) noexcept {
    if (ascii.empty() || ascii.size() > 253) {
        return false;
    }
    std::size_t label = 0;
    for (std::size_t i = 0; i <= ascii.size(); ++i) {
        const unsigned char c = i < ascii.size() ? static_cast<unsigned char>(ascii[i]) : '.';
        if (c == '.') {
            if (label == 0 || label > 63 || ascii[i - 1] == '-' || ascii[i - label] == '-') {
                return false;
            }
            label = 0;
        } else if (rule_chars::is_ascii_alnum(c) || c == '-') {
            ++label;
        } else {
            return false;
        }
    }
    return true;
}

// The longest public suffix decides, as wildcards and exceptions of the list ask; a domain that
// is a public suffix itself names no one's host.
bool ends_in_public_suffix(const std::string& ascii) {
    const char* name = ascii.c_str();
    if (is_public(name)) {
        return false;
    }
    for (const char* dot = std::strchr(name, '.'); dot != nullptr; dot = std::strchr(dot + 1, '.')) {
        if (is_public(dot + 1)) {
            return true;
        }
    }
    return false;
}

// Mail repeats its domains, so each thread remembers the verdicts on the last ones it met.
struct verdict_cache {
    static constexpr std::size_t k_slots = 4096;
    std::array<std::size_t, k_slots> hash{};
    std::array<std::string, k_slots> domain;
    std::array<bool, k_slots> real{};
};

} // namespace

bool to_ascii(std::string_view domain, std::string& out) {
    bool ascii = true;
    for (const char c : domain) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        out.assign(domain);
        for (char& c : out) {
            c = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(c)));
        }
        return true;
    }
    const std::string input(domain);
    char* converted = nullptr;
    const int rc = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(input.c_str()),
                                  reinterpret_cast<std::uint8_t**>(&converted), IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    if (rc != IDN2_OK || converted == nullptr) {
        return false;
    }
    out.assign(converted);
    idn2_free(converted);
    for (char& c : out) {
        c = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(c)));
    }
    return true;
}

bool is_real_domain(std::string_view domain) {
    if (domain.empty() || domain.size() > 1024) {
        return false;
    }
    thread_local verdict_cache cache;
    const std::size_t hash = std::hash<std::string_view>{}(domain);
    const std::size_t slot = hash % verdict_cache::k_slots;
    if (cache.hash[slot] == hash && cache.domain[slot] == domain) {
        return cache.real[slot];
    }
    cache.hash[slot] = hash;
    std::string ascii;
    const bool real = to_ascii(domain, ascii) && has_host_labels(ascii) && ends_in_public_suffix(ascii);
    cache.domain[slot].assign(domain);
    cache.real[slot] = real;
    return real;
}

std::size_t literal_length(const char* p, const char* end) noexcept {
    if (p == end || *p != '[') {
        return 0;
    }
    const char* close = static_cast<const char*>(std::memchr(p, ']', static_cast<std::size_t>(end - p)));
    // The longest literal, an IPv6 one written with an IPv4 tail, is under 60 characters.
    if (close == nullptr || close - p > 64) {
        return 0;
    }
    std::array<char, 72> inner{};
    const auto n = static_cast<std::size_t>(close - p - 1);
    std::memcpy(inner.data(), p + 1, n);
    std::array<unsigned char, 16> address{};
    const bool v6 = n > 5 && strncasecmp(inner.data(), "IPv6:", 5) == 0;
    // inet_pton reads up to a NUL, so every byte must be one an address is written with.
    for (std::size_t i = v6 ? 5 : 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(inner[i]);
        if (!rule_chars::is_hex(c) && c != ':' && c != '.') {
            return 0;
        }
    }
    const bool ok = v6 ? inet_pton(AF_INET6, inner.data() + 5, address.data()) == 1
                       : inet_pton(AF_INET, inner.data(), address.data()) == 1;
    return ok ? n + 2 : 0;
}

const char* suffix_source() noexcept {
    return list().source;
}

} // namespace domain_check
