/*
 * Decides which part of a found text may stand as an address under the current rules, and when two
 * spellings count as one address. local_start moves the start of a local part past leading junk,
 * and satisfies calls it again, refusing an address whose start would still move. satisfies then
 * tests the domain and the exclusion patterns, which parse_exclusions has cut from text into
 * lines. comparison_key folds an address into the form by which repeats are told, so it must stay
 * the same for the same address and rules. Nothing here keeps state between calls; the rules are
 * passed in each time.
 */
#include "core/address_rules.h"

#include "core/domain_check.h"
#include "core/rule_chars.h"

#include <libpsl.h>

#include <cstdlib>

namespace rule_chars {

namespace {

// The bounds test comes first because i may be one past the end, as when an apostrophe is the last
// character.
bool letter_at(std::string_view s, std::size_t i, const address_rules& rules) noexcept {
    bool letter = false;
    return i < s.size() && local_char_at(s.data() + i, s.data() + s.size(), rules, letter) != 0 && letter;
}

bool letter_before(std::string_view s, std::size_t i, std::size_t from, const address_rules& rules) noexcept {
    bool letter = false;
    return i > from && local_char_before(s.data() + from, s.data() + i, rules, letter) != 0 && letter;
}

// The first position from which no character of a modern local part is out of place: an
// apostrophe or "=" stands between two letters or digits, and "+" never ends the local part.
std::size_t after_misplaced_extras(std::string_view local, std::size_t from, const address_rules& rules) noexcept {
    // Scanning from the back finds the last misplaced character, so one pass is enough: in
    // "x='ann" the apostrophe has "=" before it, and the result is 3, leaving "ann". The i-- >
    // from form also ends cleanly when from is 0.
    for (std::size_t i = local.size(); i-- > from;) {
        const auto c = static_cast<unsigned char>(local[i]);
        if (!is_modern_extra(c)) {
            continue;
        }
        const bool placed =
            c == '+' ? i + 1 < local.size() : letter_before(local, i, from, rules) && letter_at(local, i + 1, rules);
        if (!placed) {
            return i + 1;
        }
    }
    return from;
}

} // namespace

// A "=" is only kept after a "+" of the same local part: that is the encoded address of a list
// bounce (list+ann=example.com@…), while a "=" with no "+" before it is an assignment or a
// query ("EMAIL=ann@…", "?email=ann@…") whose value is the address.
std::size_t local_start(std::string_view local, char before, const address_rules& rules) noexcept {
    // k only moves forward, and each step below starts from where the one before left it.
    std::size_t k = 0;
    if (rules.trim && before == '%' && local.size() >= 2 && is_hex(static_cast<unsigned char>(local[0])) &&
        is_hex(static_cast<unsigned char>(local[1]))) {
        k = 2; // the two digits of a percent escape, as "mailto%3Aann@…" leaves them
    }
    if (rules.modern_local_parts) {
        k = after_misplaced_extras(local, k, rules);
    }
    // A leading "+" with text after it counts as placed in the step above, so "+ann" reaches this
    // loop whole and loses its "+" here.
    while (k < local.size() && ((rules.modern_local_parts && is_modern_extra(static_cast<unsigned char>(local[k]))) ||
                                (rules.trim && local[k] == '.'))) {
        ++k;
    }
    // The start moves past each "=" until a "+" is met: "a=b+c=d" gives "b+c=d", since the second
    // "=" follows the "+".
    if (rules.modern_local_parts) {
        bool plus = false;
        for (std::size_t i = k; i < local.size(); ++i) {
            plus = plus || local[i] == '+';
            if (local[i] == '=' && !plus) {
                k = i + 1;
            }
        }
    }
    return k;
}

} // namespace rule_chars

namespace rules {

namespace {

bool is_ascii(std::string_view s) noexcept {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Taking off "\r" as well lets a text with CR LF line ends give the same patterns as one with LF.
std::string_view trimmed(std::string_view s) noexcept {
    while (!s.empty() && (rule_chars::is_blank(s.front()) || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (rule_chars::is_blank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The length of the character at p for "?": a whole valid UTF-8 sequence, else one byte.
std::size_t char_length(const char* p, const char* end) noexcept {
    // Bytes that don't decode still count as one, so the matcher always moves on.
    char32_t cp = 0;
    const std::size_t n = static_cast<unsigned char>(*p) < 0x80 ? 1 : rule_chars::decode_forward(p, end, cp);
    return n == 0 ? 1 : n;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Lower case beyond ASCII too where libpsl's converter can do it; ASCII folding otherwise.
std::string lower_text(std::string_view s) {
    bool ascii = true;
    for (const char c : s) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (!ascii) {
        // libpsl reads a null-terminated string, which a string_view does not promise, hence the
        // copy. The result is libpsl's allocation and goes back through psl_free_string once
        // copied.
        const std::string input(s);
        char* lowered = nullptr;
        if (psl_str_to_utf8lower(input.c_str(), "utf-8", nullptr, &lowered) == PSL_SUCCESS && lowered != nullptr) {
            std::string out(lowered);
            psl_free_string(lowered);
            return out;
        }
    }
    return lower_ascii(s);
}

// The length function returns 0 for a character the rules don't allow. An empty text passes, so
// callers must refuse it themselves.
bool all_chars(std::string_view s, std::size_t (*length)(const char*, const char*, const address_rules&),
               const address_rules& r) {
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        const std::size_t n = length(p, end, r);
        if (n == 0) {
            return false;
        }
        p += n;
    }
    return true;
}

std::size_t local_length(const char* p, const char* end, const address_rules& r) {
    bool letter = false;
    return rule_chars::local_char_at(p, end, r, letter);
}

std::size_t domain_length(const char* p, const char* end, const address_rules& r) {
    return rule_chars::domain_char_at(p, end, r);
}

// domain must not be empty, because back() is read under trim; satisfies refuses an empty domain
// before calling. An address literal is accepted ahead of the character and trim tests, so it need
// not pass them.
bool domain_allowed(std::string_view domain, const address_rules& r) {
    if (r.real_domains && domain_check::is_address_literal(domain)) {
        return true;
    }
    if (!all_chars(domain, domain_length, r) || (r.trim && (domain.back() == '.' || domain.back() == '-'))) {
        return false;
    }
    return !r.real_domains || domain_check::is_real_domain(domain);
}

} // namespace

std::vector<std::string> parse_exclusions(std::string_view text) {
    std::vector<std::string> patterns;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        // The last line may lack "\n"; npos + 1 would wrap to 0, nothing would be removed and the
        // loop would never end.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.front() != '#') {
            patterns.emplace_back(line);
        }
    }
    return patterns;
}

// Greedy with one backtrack point, the last "*": linear in practice and never exponential.
bool wildcard_match(std::string_view pattern, std::string_view text) noexcept {
    // star is the place of the last "*" and resume the place in text where what follows it is
    // being tried. With "*.com" against "a.b.com", the first "." matches but "b" fails against
    // "c", so p returns to just after the "*" and resume moves on until ".com" fits at the end.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    const char* const end = text.data() + text.size();
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += char_length(text.data() + t, end);
        } else if (p < pattern.size() && rule_chars::lower(static_cast<unsigned char>(pattern[p])) ==
                                             rule_chars::lower(static_cast<unsigned char>(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // Moving by whole characters keeps a "?" after the "*" from starting inside a UTF-8
            // sequence.
            resume += char_length(text.data() + resume, end);
            t = resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern can only match as "*" standing for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// A pattern with "@" is matched against the whole address, one without against the whole domain:
// "example.com" does not exclude "sub.example.com", while "*.example.com" does.
bool is_excluded(std::string_view address, const address_rules& r) {
    if (r.exclusions.empty()) {
        return false;
    }
    const std::size_t at = address.find('@');
    const std::string_view domain = at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
    // Matching ignores ASCII case, so an ASCII domain is its own comparison form.
    const bool ascii_domain = is_ascii(domain);
    std::string ascii;
    // When the conversion fails, the domain is matched only as it is spelled.
    const bool converted = !ascii_domain && domain_check::to_ascii(domain, ascii);
    const std::string ascii_address = converted ? std::string(address.substr(0, at + 1)) + ascii : std::string();
    for (const std::string& pattern : r.exclusions) {
        const bool whole = pattern.find('@') != std::string::npos;
        if (wildcard_match(pattern, whole ? address : domain)) {
            return true;
        }
        if (converted && wildcard_match(pattern, whole ? std::string_view(ascii_address) : std::string_view(ascii))) {
            return true;
        }
        // This is a test for equality, so a "*" or "?" in the pattern does not act as a wildcard
        // here.
        std::string ascii_pattern;
        if (!whole && !is_ascii(pattern) && domain_check::to_ascii(pattern, ascii_pattern) &&
            ascii_pattern == (converted ? ascii : lower_ascii(domain))) {
            return true; // "bücher.de" written in the list, "xn--bcher-kva.de" in the text
        }
    }
    return false;
}

std::string comparison_key(std::string_view address, const address_rules& r) {
    std::string key;
    comparison_key(address, r, key);
    return key;
}

// The merge asks this for nearly every address it has not listed by its spelling, so ASCII,
// what almost every address is, is folded in place without a conversion.
void comparison_key(std::string_view address, const address_rules& r, std::string& out) {
    // address must not point into out: its local part and domain are still read after out has been
    // overwritten.
    out.assign(address);
    // With no rule in force the key is the exact spelling, so addresses differing only in case
    // stay apart.
    if (!r.any()) {
        return;
    }
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos) {
        for (char& c : out) {
            c = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(c)));
        }
        return;
    }
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (r.ignore_case) {
        if (is_ascii(local)) {
            for (std::size_t i = 0; i < at; ++i) {
                out[i] = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(out[i])));
            }
        } else {
            out = lower_text(local);
            out.push_back('@');
            out.append(domain);
        }
    }
    // Counted from the end, because lowering a local part beyond ASCII can change its length in
    // bytes.
    const std::size_t domain_at = out.size() - domain.size();
    if (is_ascii(domain)) {
        for (std::size_t i = domain_at; i < out.size(); ++i) {
            out[i] = static_cast<char>(rule_chars::lower(static_cast<unsigned char>(out[i])));
        }
        return;
    }
    // The ASCII form gives "bücher.de" and "xn--bcher-kva.de" one key; a domain that can't be
    // converted is still lowered, so it gets a usable key.
    std::string ascii;
    if (!domain_check::to_ascii(domain, ascii)) {
        ascii = lower_text(domain);
    }
    out.replace(domain_at, std::string::npos, ascii);
}

// max_side limits each side of the "@" separately, in bytes. Exactly one "@" is accepted.
bool satisfies(std::string_view address, const address_rules& r, std::size_t max_side) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.empty() || domain.empty() || local.size() > max_side || domain.size() > max_side) {
        return false;
    }
    // '\0' stands for no known character before the address, which keeps the percent escape step
    // of local_start from running: "3Aann" is not cut here.
    if (!all_chars(local, local_length, r) || rule_chars::local_start(local, '\0', r) != 0) {
        return false;
    }
    if (r.real_domains && local.size() > 64) {
        return false;
    }
    // The domain test runs first, so the patterns are tried only on an address that has passed
    // everything else.
    return domain_allowed(domain, r) && !is_excluded(address, r);
}

} // namespace rules
