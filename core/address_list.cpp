#include "core/address_list.h"

#include "core/address_index.h"
#include "core/address_rules.h"

#include <algorithm>
#include <limits>
#include <memory>

std::vector<std::string> g_emails{std::string()};
std::int32_t g_total = 0;

namespace {

// Every address of g_emails, for O(1) membership during a merge. Invariant: it holds
// exactly the non-empty slots of g_emails. Only reset_list, new_list, add_emails and
// replace_emails change g_emails; anything else that writes it is caught by the size
// check in add_emails, which then rebuilds the index.
address_index g_index;

// Reused by every merge so that appending to the text box allocates nothing once warm.
std::string g_appended;

std::size_t listed_count() noexcept {
    return g_emails.size() == 1 && g_emails[0].empty() ? 0 : g_emails.size();
}

// Moves on whenever an address may have left the list.
std::uint64_t g_generation = 0;
// g_emails has grown under address rules past what g_index holds (see g_keys below).
bool g_index_behind = false;

void rebuild_index() {
    ++g_generation;
    g_index_behind = false;
    g_index.clear();
    for (const std::string& s : g_emails) {
        if (!s.empty()) {
            g_index.insert(s);
        }
    }
}

// The counters are 32-bit but a file run of several gigabytes can find more addresses
// than that; they stop at the largest value instead of wrapping round to negative.
void count_up(std::int32_t& counter, std::size_t n) noexcept {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sum = std::int64_t{counter} + static_cast<std::int64_t>(std::min<std::size_t>(n, max));
    counter = sum > max ? max : static_cast<std::int32_t>(sum);
}

// Under rules the merge asks the comparison keys of the listed addresses alone, and the keys
// the rules left out (so that a repeat of junk costs one lookup, as a repeat of a listed address
// does); g_index is then left behind and made again when the rules go off. The keys belong to
// g_key_rules, to g_key_generation of the list and to a list of g_key_listed addresses, and are
// made again when any of them moves.
address_index g_keys;
address_index g_rejected;
std::shared_ptr<const address_rules> g_key_rules;
std::uint64_t g_key_generation = 0;
std::size_t g_key_listed = 0;
std::string g_key; // reused for every key worked out
std::uint64_t g_left_out = 0;

// A file full of distinct junk would grow the rejected keys without end; they are only a
// shortcut, so past this many they are forgotten and judged again.
constexpr std::size_t k_most_rejected = std::size_t{1} << 20;

void sync_keys(const std::shared_ptr<const address_rules>& rules) {
    if (rules == g_key_rules && g_key_generation == g_generation && g_key_listed == listed_count()) {
        return;
    }
    g_keys.clear();
    g_rejected.clear();
    for (const std::string& s : g_emails) {
        if (!s.empty()) {
            rules::comparison_key(s, *rules, g_key);
            g_keys.insert(g_key);
        }
    }
    g_key_rules = rules;
    g_key_generation = g_generation;
    g_key_listed = listed_count();
}

void list_one(std::string_view address, std::int32_t& added) {
    if (listed_count() == 0) {
        g_emails[0] = address;
    } else {
        g_emails.emplace_back(address);
    }
    append_list_line(g_appended, address);
    count_up(g_total, 1);
    count_up(added, 1);
}

// True when the address is new to the list under rules and passes them; left counts what the
// rules left out. Key-equal spellings share one verdict: the rules judge case and the ASCII form
// of a domain alike, so the first spelling's verdict holds for the others.
bool new_under_rules(std::string_view address, const address_rules& rules, std::size_t& left) {
    rules::comparison_key(address, rules, g_key);
    if (!g_keys.insert(g_key)) {
        return false;
    }
    if (g_rejected.contains(g_key) || !rules::satisfies(address, rules)) {
        g_keys.erase(g_key);
        if (g_rejected.size() >= k_most_rejected) {
            g_rejected.clear();
        }
        g_rejected.insert(g_key);
        ++left;
        return false;
    }
    return true;
}

template <class Batch>
void merge(list_box& box, const Batch& emails, std::size_t found_in, std::int32_t& found, std::int32_t& added) {
    if (g_emails.empty()) {
        g_emails.emplace_back();
    }
    g_appended.clear();
    const std::size_t n = emails.size();
    const std::shared_ptr<const address_rules> rules = current_address_rules();
    if (!rules && (g_index_behind || g_index.size() != listed_count())) {
        rebuild_index();
    }
    if (rules) {
        sync_keys(rules);
        const std::int32_t added_before = added;
        std::size_t left = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view address = emails[i];
            if (!address.empty() && new_under_rules(address, *rules, left)) {
                list_one(address, added);
            }
        }
        g_left_out += left;
        g_key_listed = listed_count();
        g_index_behind = g_index_behind || added_before != added;
        count_up(found, found_in - std::min(found_in, left));
    } else {
        count_up(found, found_in);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view address = emails[i];
            // An empty text is no address and would break the one-empty-slot rule.
            if (!address.empty() && g_index.insert(address)) {
                list_one(address, added);
            }
        }
    }
    if (!g_appended.empty()) {
        box.append_text(g_appended);
    }
}

void append_number(std::string& s, std::int64_t n) {
    s.append(std::to_string(n));
}

} // namespace

void reset_list() {
    g_emails.assign(1, std::string());
    g_index.clear();
    g_index_behind = false;
    g_total = 0;
    ++g_generation;
}

std::uint64_t list_generation() noexcept {
    return g_generation;
}

void new_list(list_box& box) {
    box.set_text("");
    reset_list();
}

void add_emails(list_box& box, const email_batch& emails, std::int32_t& found, std::int32_t& added) {
    merge(box, emails, emails.size(), found, added);
}

void add_emails(list_box& box, const std::vector<std::string>& emails, std::int32_t& found, std::int32_t& added) {
    merge(box, emails, emails.size(), found, added);
}

void add_emails(list_box& box, const email_batch& emails, std::size_t found_in, std::int32_t& found,
                std::int32_t& added) {
    merge(box, emails, found_in, found, added);
}

std::uint64_t left_out_count() noexcept {
    return g_left_out;
}

std::size_t apply_rules_to_list(const address_rules& rules) {
    if (!rules.any()) {
        return 0;
    }
    std::vector<std::string> kept;
    kept.reserve(g_emails.size());
    address_index keys;
    std::string key;
    std::size_t left = 0;
    for (std::string& s : g_emails) {
        if (s.empty()) {
            continue;
        }
        rules::comparison_key(s, rules, key);
        if (!rules::satisfies(s, rules) || !keys.insert(key)) {
            ++left;
            continue;
        }
        kept.push_back(std::move(s));
    }
    replace_emails(std::move(kept));
    g_total =
        static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{g_total} - static_cast<std::int64_t>(left)));
    return left;
}

void replace_emails(std::vector<std::string> reordered) {
    g_emails = std::move(reordered);
    if (g_emails.empty()) {
        g_emails.emplace_back();
    }
    rebuild_index();
}

std::string status_summary(std::int32_t found, std::int32_t added, std::int32_t total) {
    std::string s;
    append_number(s, found);
    s.append(" Email Address found, ");
    append_number(s, added);
    s.append(" added, ");
    append_number(s, static_cast<std::int64_t>(found) - added);
    s.append(" duplicated.        Total: ");
    append_number(s, total);
    return s;
}

std::string left_out_text(std::uint64_t n) {
    return std::to_string(n) + " left out by the address rules.";
}

std::string status_summary(std::int32_t found, std::int32_t added, std::int32_t total, std::uint64_t left_out) {
    std::string s = status_summary(found, added, total);
    if (left_out != 0) {
        s.append("        ");
        s.append(left_out_text(left_out));
    }
    return s;
}

std::string total_text(std::int32_t total) {
    return "Total: " + std::to_string(total);
}

std::string list_text(std::span<const std::string> emails, line_end end, empty_slots empty) {
    std::size_t size = 0;
    for (const std::string& s : emails) {
        size += s.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& s : emails) {
        if (!s.empty() || empty == empty_slots::kept) {
            append_list_line(text, s, end);
        }
    }
    return text;
}

void append_list_line(std::string& text, std::string_view address, line_end end) {
    text.append(address);
    text.append(end == line_end::crlf ? std::string_view("\r\n") : std::string_view("\n"));
}

std::string copy_text(const std::vector<std::string>& emails) {
    return list_text(emails);
}

std::vector<std::string> display_pieces(const std::vector<std::string>& emails) {
    std::vector<std::string> pieces;
    const auto begin = emails.begin();
    auto from = begin;
    for (auto at = begin; at != emails.end(); ++at) {
        if (at->empty()) {
            pieces.push_back(list_text({from, at}));
            from = at;
        }
    }
    pieces.push_back(list_text({from, emails.end()}));
    return pieces;
}
