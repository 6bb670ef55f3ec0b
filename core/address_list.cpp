#include "core/address_list.h"

#include "core/address_index.h"
#include "core/address_rules.h"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <deque>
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

// What the list knows of where each address came from, slot for slot beside g_emails while
// both have the same size. A write to g_emails from outside the merges that changes its size
// makes them forgotten, as it makes the index be made again; like the index, they trust a write
// of the same size to keep each address in its slot. last_file is the file counted last in files.
struct kept_origin {
    std::uint32_t occurrences = 0;
    std::uint32_t files = 0;
    std::uint32_t first_source = 0;
    std::uint32_t last_file = 0;
};
std::vector<kept_origin> g_origins{kept_origin{}};
// The texts of the first sources, source n at n - 1: only those some address took as its first.
std::deque<std::string> g_sources;
std::uint32_t g_last_file_number = 0;

void add_capped(std::uint32_t& counter, std::uint32_t n) noexcept {
    const std::uint64_t sum = std::uint64_t{counter} + n;
    counter = sum > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                              : static_cast<std::uint32_t>(sum);
}

void origins_in_step() {
    if (g_origins.size() != g_emails.size()) {
        g_origins.assign(g_emails.size(), kept_origin{});
    }
}

void count_at(std::uint32_t slot, std::uint32_t occurrences, std::uint32_t file) noexcept {
    if (slot >= g_origins.size()) {
        return;
    }
    kept_origin& o = g_origins[slot];
    add_capped(o.occurrences, occurrences);
    if (file != 0 && o.last_file != file) {
        o.last_file = file;
        add_capped(o.files, 1);
    }
}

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
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        if (!g_emails[i].empty()) {
            g_index.insert(g_emails[i], static_cast<std::uint32_t>(i));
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
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        if (!g_emails[i].empty()) {
            rules::comparison_key(g_emails[i], *rules, g_key);
            g_keys.insert(g_key, static_cast<std::uint32_t>(i));
        }
    }
    g_key_rules = rules;
    g_key_generation = g_generation;
    g_key_listed = listed_count();
}

// The slot the next address listed goes to.
std::uint32_t next_slot() noexcept {
    return static_cast<std::uint32_t>(listed_count());
}

void list_one(std::string_view address, std::uint32_t first_source, std::int32_t& added) {
    if (listed_count() == 0) {
        g_emails[0] = address;
        g_origins[0] = kept_origin{};
        g_origins[0].first_source = first_source;
    } else {
        g_emails.emplace_back(address);
        g_origins.push_back(kept_origin{0, 0, first_source, 0});
    }
    append_list_line(g_appended, address);
    count_up(g_total, 1);
    count_up(added, 1);
}

// Where the address is listed under rules, or k_no_slot when they leave it out (left counts
// those); fresh tells whether it is new to the list. Key-equal spellings share one verdict:
// the rules judge case and the ASCII form of a domain alike, so the first spelling's verdict
// holds for the others.
std::uint32_t slot_under_rules(std::string_view address, const address_rules& rules, std::size_t& left, bool& fresh) {
    rules::comparison_key(address, rules, g_key);
    fresh = false;
    if (const std::uint32_t slot = g_keys.slot_of(g_key); slot != k_no_slot) {
        return slot;
    }
    // Judged before it goes in: a key put in and taken out again would leave a tombstone in the
    // table for every rejected address, and lengthen every later look.
    if (g_rejected.contains(g_key) || !rules::satisfies(address, rules)) {
        if (g_rejected.size() >= k_most_rejected) {
            g_rejected.clear();
        }
        g_rejected.insert(g_key);
        ++left;
        return k_no_slot;
    }
    fresh = true;
    return g_keys.insert(g_key, next_slot()).second;
}

// How a merge counts what it lists: each address once as an occurrence of no file, or (for a
// file run, which counts its occurrences itself) not at all, the first source given per address.
struct merge_counting {
    const merge_sources* sources = nullptr;
    std::vector<std::uint32_t>* slots = nullptr;
    // For each text of sources, the number it has in g_sources once an address took it; 0 before.
    std::vector<std::uint32_t> numbers;

    std::uint32_t source_of(std::size_t i) {
        if (sources == nullptr || i >= sources->of_entry.size()) {
            return 0;
        }
        const std::uint32_t t = sources->of_entry[i];
        if (t >= sources->texts.size()) {
            return 0;
        }
        if (numbers.size() < sources->texts.size()) {
            numbers.resize(sources->texts.size(), 0);
        }
        if (numbers[t] == 0) {
            g_sources.push_back(sources->texts[t]);
            numbers[t] = static_cast<std::uint32_t>(g_sources.size());
        }
        return numbers[t];
    }
    void landed(std::uint32_t slot) {
        if (slots != nullptr) {
            slots->push_back(slot);
        } else {
            count_at(slot, 1, 0);
        }
    }
};

// The merge while rules are in force: repeats told by comparison key, what fails them left out.
template <class Batch>
void merge_under_rules(const Batch& emails, const std::shared_ptr<const address_rules>& rules, std::size_t found_in,
                       std::int32_t& found, std::int32_t& added, merge_counting& counting) {
    sync_keys(rules);
    const std::int32_t added_before = added;
    std::size_t left = 0;
    for (std::size_t i = 0; i < emails.size(); ++i) {
        const std::string_view address = emails[i];
        std::uint32_t slot = k_no_slot;
        if (!address.empty()) {
            bool fresh = false;
            slot = slot_under_rules(address, *rules, left, fresh);
            if (fresh) {
                list_one(address, counting.source_of(i), added);
            }
        }
        counting.landed(slot);
    }
    g_left_out += left;
    g_key_listed = listed_count();
    g_index_behind = g_index_behind || added_before != added;
    count_up(found, found_in - std::min(found_in, left));
}

// The merge with every rule off: repeats told by the address itself.
template <class Batch>
void merge_plain(const Batch& emails, std::size_t found_in, std::int32_t& found, std::int32_t& added,
                 merge_counting& counting) {
    if (g_index_behind || g_index.size() != listed_count()) {
        rebuild_index();
    }
    count_up(found, found_in);
    for (std::size_t i = 0; i < emails.size(); ++i) {
        const std::string_view address = emails[i];
        // An empty text is no address and would break the one-empty-slot rule.
        std::uint32_t slot = k_no_slot;
        if (!address.empty()) {
            const auto [inserted, at] = g_index.insert(address, next_slot());
            slot = at;
            if (inserted) {
                list_one(address, counting.source_of(i), added);
            }
        }
        counting.landed(slot);
    }
}

template <class Batch>
void merge(list_box& box, const Batch& emails, std::size_t found_in, std::int32_t& found, std::int32_t& added,
           merge_counting counting = {}) {
    if (g_emails.empty()) {
        g_emails.emplace_back();
    }
    origins_in_step();
    g_appended.clear();
    if (const std::shared_ptr<const address_rules> rules = current_address_rules()) {
        merge_under_rules(emails, rules, found_in, found, added, counting);
    } else {
        merge_plain(emails, found_in, found, added, counting);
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
    g_origins.assign(1, kept_origin{});
    g_sources.clear();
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

void add_emails(list_box& box, const email_batch& emails, std::size_t found_in, const merge_sources& sources,
                std::vector<std::uint32_t>& slots, std::int32_t& found, std::int32_t& added) {
    slots.clear();
    slots.reserve(emails.size());
    merge(box, emails, found_in, found, added, merge_counting{&sources, &slots, {}});
}

std::uint32_t listed_slot(std::string_view address, const std::shared_ptr<const address_rules>& rules) {
    if (g_emails.empty()) {
        g_emails.emplace_back();
    }
    origins_in_step();
    if (!rules) {
        if (g_index_behind || g_index.size() != listed_count()) {
            rebuild_index();
        }
        return g_index.slot_of(address);
    }
    sync_keys(rules);
    rules::comparison_key(address, *rules, g_key);
    return g_keys.slot_of(g_key);
}

void count_found(std::uint32_t slot, std::uint32_t occurrences, std::uint32_t file) noexcept {
    count_at(slot, occurrences, file);
}

void count_found(std::span<const slot_count> counts, std::uint32_t file) noexcept {
    // The slots of a file's addresses lie all over the list: asking for the ones a few counts
    // ahead lets their loads overlap instead of waiting for each in turn.
    constexpr std::size_t ahead = 8;
    const std::size_t n = counts.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ahead < n && counts[i + ahead].slot < g_origins.size()) {
            __builtin_prefetch(&g_origins[counts[i + ahead].slot], 1);
        }
        count_at(counts[i].slot, counts[i].occurrences, file);
    }
}

address_origin origin_of(std::size_t slot) noexcept {
    if (slot >= g_origins.size() || g_origins.size() != g_emails.size()) {
        return {};
    }
    const kept_origin& o = g_origins[slot];
    return {o.occurrences, o.files, o.first_source};
}

std::string_view source_text(std::uint32_t source) noexcept {
    if (source == 0 || source > g_sources.size()) {
        return {};
    }
    return g_sources[source - 1];
}

std::uint32_t new_file_number() noexcept {
    if (++g_last_file_number == 0) {
        ++g_last_file_number;
    }
    return g_last_file_number;
}

std::uint64_t left_out_count() noexcept {
    return g_left_out;
}

namespace {

// The list as rules leave it, into kept and its origins: what fails them goes, a spelling that
// repeats an earlier one by key goes too, handing its occurrences to the one kept (which files
// the two shared is not known, so files is the larger of the two, what both were found in at
// least). How many went.
std::size_t kept_under_rules(const address_rules& rules, std::vector<std::string>& kept,
                             std::vector<kept_origin>& kept_origins) {
    kept.reserve(g_emails.size());
    kept_origins.reserve(g_emails.size());
    address_index keys;
    std::string key;
    std::size_t left = 0;
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        std::string& s = g_emails[i];
        if (s.empty()) {
            continue;
        }
        rules::comparison_key(s, rules, key);
        if (!rules::satisfies(s, rules)) {
            ++left;
            continue;
        }
        const auto [inserted, at] = keys.insert(key, static_cast<std::uint32_t>(kept.size()));
        if (!inserted) {
            kept_origin& into = kept_origins[at];
            add_capped(into.occurrences, g_origins[i].occurrences);
            into.files = std::max(into.files, g_origins[i].files);
            ++left;
            continue;
        }
        kept.push_back(std::move(s));
        kept_origins.push_back(g_origins[i]);
    }
    return left;
}

} // namespace

std::size_t apply_rules_to_list(const address_rules& rules) {
    if (!rules.any()) {
        return 0;
    }
    origins_in_step();
    std::vector<std::string> kept;
    std::vector<kept_origin> kept_origins;
    const std::size_t left = kept_under_rules(rules, kept, kept_origins);
    if (kept.empty()) {
        kept.emplace_back();
        kept_origins.emplace_back();
    }
    g_emails = std::move(kept);
    g_origins = std::move(kept_origins);
    rebuild_index();
    g_total =
        static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{g_total} - static_cast<std::int64_t>(left)));
    return left;
}

void replace_emails(std::vector<std::string> reordered) {
    origins_in_step();
    // Each address takes its origin along: by the index while it holds the list as it stands,
    // else by a map made for the purpose.
    const bool index_holds = !g_index_behind && g_index.size() == listed_count();
    absl::flat_hash_map<std::string_view, std::uint32_t> old_slots;
    if (!index_holds) {
        old_slots.reserve(g_emails.size());
        for (std::size_t i = 0; i < g_emails.size(); ++i) {
            old_slots.try_emplace(g_emails[i], static_cast<std::uint32_t>(i));
        }
    }
    std::vector<kept_origin> origins(std::max<std::size_t>(reordered.size(), 1));
    for (std::size_t i = 0; i < reordered.size(); ++i) {
        std::uint32_t from = k_no_slot;
        if (reordered[i].empty()) {
            continue;
        }
        if (index_holds) {
            from = g_index.slot_of(reordered[i]);
        } else if (const auto it = old_slots.find(reordered[i]); it != old_slots.end()) {
            from = it->second;
        }
        if (from < g_origins.size()) {
            origins[i] = g_origins[from];
        }
    }
    g_emails = std::move(reordered);
    if (g_emails.empty()) {
        g_emails.emplace_back();
    }
    g_origins = std::move(origins);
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
