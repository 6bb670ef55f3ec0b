#include "core/module1.h"

#include "core/address_rules.h"
#include "core/rule_scanner.h"
#include "core/scan_core.h"
#include "core/utf8.h"

#include <algorithm>
#include <memory>

namespace {

// The rules in force when they shape addresses; null when the plain scan is the whole story.
std::shared_ptr<const address_rules> shaping_rules() {
    std::shared_ptr<const address_rules> r = current_address_rules();
    return r && r->shapes() ? r : nullptr;
}

// The rules read UTF-8. A lone surrogate becomes U+FFFD, which is no letter, so it ends an
// address as any other character that is not in one.
std::string to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char32_t cp = u;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00U);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    return out;
}

} // namespace

namespace module1 {

bool is_email_char(char16_t c) noexcept {
    return scan_core::is_address_char(c);
}

bool is_email_char(char c) noexcept {
    return scan_core::is_address_char(c);
}

void extract_emails(std::u16string_view text, email_batch& out, std::size_t max_side) {
    if (const std::shared_ptr<const address_rules> r = shaping_rules()) {
        rule_scan::extract(to_utf8(text), *r, out, max_side, rule_scan::verdicts::at_merge);
        return;
    }
    const char16_t* data = text.data();
    scan_core::scan(data, data + text.size(), false, max_side, [&out](const char16_t* first, const char16_t* last) {
        out.push_narrow(std::u16string_view(first, static_cast<std::size_t>(last - first)));
    });
}

void extract_emails(std::string_view text, email_batch& out, std::size_t max_side) {
    if (const std::shared_ptr<const address_rules> r = shaping_rules()) {
        rule_scan::extract(text, *r, out, max_side, rule_scan::verdicts::at_merge);
        return;
    }
    const char* data = text.data();
    scan_core::scan(data, data + text.size(), false, max_side, [&out](const char* first, const char* last) {
        out.push(std::string_view(first, static_cast<std::size_t>(last - first)));
    });
}

namespace {

std::vector<std::string> to_vector(const email_batch& batch) {
    std::vector<std::string> result;
    result.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        result.emplace_back(batch[i]);
    }
    return result;
}

// The key that sort mode picks, as a view into s.
std::string_view sort_key(std::string_view s, std::int32_t mode) noexcept {
    const std::size_t at = s.find('@');
    if (at == std::string_view::npos) {
        return {};
    }
    return mode == 0 ? s.substr(0, at + 1) : s.substr(at + 1);
}

// Sort entry: the key's first eight bytes, big-endian and zero-padded, decide most
// comparisons without touching the strings; the full key settles equal prefixes.
struct keyed {
    std::uint64_t prefix;
    std::string_view key;
    std::uint32_t index;
};

std::uint64_t key_prefix(std::string_view key) noexcept {
    std::uint64_t prefix = 0;
    const std::size_t n = std::min<std::size_t>(key.size(), 8);
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < n ? static_cast<unsigned char>(key[i]) : 0U);
    }
    return prefix;
}

bool key_less(const keyed& a, const keyed& b) noexcept {
    if (a.prefix != b.prefix) {
        return a.prefix < b.prefix;
    }
    return a.key < b.key;
}

} // namespace

std::vector<std::string> extract_emails(std::u16string_view text) {
    email_batch batch;
    extract_emails(text, batch);
    return to_vector(batch);
}

std::vector<std::string> extract_emails(std::string_view text) {
    email_batch batch;
    extract_emails(text, batch);
    return to_vector(batch);
}

bool is_in_list(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::string get_user(std::string_view s) {
    return std::string(sort_key(s, 0));
}

std::string get_server(std::string_view s) {
    return std::string(sort_key(s, 1));
}

// Placing each text before every equal key already placed, as an insertion sort does,
// reverses each run of equal keys; a stable sort of the reversed input gives that
// same order in O(n log n).
std::vector<std::string> sort_emails(const std::vector<std::string>& emails, std::int32_t mode) {
    std::vector<keyed> entries;
    entries.reserve(emails.size());
    for (std::size_t i = emails.size(); i-- > 0;) {
        const std::string_view key = sort_key(emails[i], mode);
        entries.push_back({key_prefix(key), key, static_cast<std::uint32_t>(i)});
    }
    std::stable_sort(entries.begin(), entries.end(), key_less);
    std::vector<std::string> sorted;
    sorted.reserve(emails.size());
    for (const keyed& e : entries) {
        sorted.push_back(emails[e.index]);
    }
    return sorted;
}

} // namespace module1
