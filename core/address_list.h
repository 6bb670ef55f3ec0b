#pragma once

#include "core/email_batch.h"

struct address_rules;

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one document of the program: the addresses collected since start-up or
// the last New, each once, in the order they were added (until a sort).

// Slot 0 holds "" exactly when the list is empty; otherwise every slot holds one address.
extern std::vector<std::string> g_emails;
// Number of addresses added since start-up or the last New.
extern std::int32_t g_total;

// The list text box as the list sees it. Texts use CR LF line ends.
class list_box {
public:
    virtual ~list_box() = default;
    virtual void set_text(std::string_view text) = 0;
    virtual void append_text(std::string_view text) = 0;
};

// The empty state: one slot holding "", total 0. Writes no text box.
void reset_list();
// New: empties box, then the list as reset_list does.
void new_list(list_box& box);

// The merge: counts every address in found; appends each one not yet listed to
// g_emails, to box (in one append per call) and to g_total and added. While address rules
// are in force (current_address_rules()), an address is listed already when one with its
// comparison_key is, the first spelling staying; one that fails the rules is left out,
// counted neither in found nor in added but in left_out_count(). The verdicts are taken once
// per spelling not listed yet, never once per occurrence.
void add_emails(list_box& box, const email_batch& emails, std::int32_t& found, std::int32_t& added);
void add_emails(list_box& box, const std::vector<std::string>& emails, std::int32_t& found, std::int32_t& added);

// Where a listed address came from: how often the merges met it, in how many files, and the
// first source it was met in. The clipboard and dropped text are no file: what they give
// counts in occurrences alone.
struct address_origin {
    std::uint32_t occurrences = 0;  // every time it was found, repeats included
    std::uint32_t files = 0;        // the files it was found in, each once
    std::uint32_t first_source = 0; // for source_text; 0 for none (the clipboard, dropped text)
};
// The origin of g_emails[slot]: all zeros for an empty slot, one past the end, or a list whose
// size a write from outside the merges changed. A reorder keeps each address's origin with it.
address_origin origin_of(std::size_t slot) noexcept;
// The path (raw bytes) of a first source, followed by "!" and the member's path for a member of
// an archive or mail; "" for 0 and for a number the list does not know.
std::string_view source_text(std::uint32_t source) noexcept;
// A number for a file a run reads, never 0 and never the same twice while the program runs: what
// a file gives counts once in files however many merges it takes.
std::uint32_t new_file_number() noexcept;
// What a file run hands the merge beside a batch of first occurrences: the sources the batch's
// addresses came from, and for each address the index of its own in texts.
struct merge_sources {
    std::span<const std::string> texts;
    std::span<const std::uint32_t> of_entry;
};
// The file run's merge of the addresses its units met first, of which found counts found_in,
// the addresses found with their repeats, instead of the size of emails: the list, its order
// and the counts come out as a merge of all found_in would give them. It counts none of them as
// occurrences: the run counts them with count_found, by the slot each landed in. A new address takes its entry's source
// as its first; slots gets one value per address: where it is listed (a repeat by the rules too), or k_no_slot for one
// the rules left out and an empty text.
inline constexpr std::uint32_t k_no_slot = 0xFFFFFFFF;
void add_emails(list_box& box, const email_batch& emails, std::size_t found_in, const merge_sources& sources,
                std::vector<std::uint32_t>& slots, std::int32_t& found, std::int32_t& added);
// The slot address is listed at, told as the merge tells repeats (by comparison key under rules,
// the rules in force as current_address_rules() gives them, null for none); k_no_slot when the
// list does not hold it.
std::uint32_t listed_slot(std::string_view address, const std::shared_ptr<const address_rules>& rules);
// Counts occurrences more of the address at slot, found in file (from new_file_number; files
// counts file unless the last file counted was file). Counts are given in the run's order of
// files; a slot the list does not hold is passed over. Each count stops at its largest value.
void count_found(std::uint32_t slot, std::uint32_t occurrences, std::uint32_t file) noexcept;
// count_found for each of counts, in their order, all found in file.
struct slot_count {
    std::uint32_t slot;
    std::uint32_t occurrences;
};
void count_found(std::span<const slot_count> counts, std::uint32_t file) noexcept;

// A number that stays the same as long as the list only grows: New, a reorder and any write
// to g_emails from outside the merge change it. While it stays, an address once listed is
// listed still, which lets the file run's workers drop repeats before the merge sees them.
std::uint64_t list_generation() noexcept;

// The addresses the merges left out by the rules since start-up: a window or a command line
// tells how many a run left out by the difference across it.
std::uint64_t left_out_count() noexcept;

// "Apply to the list now": the list cleaned by rules, as if every address had been merged
// under them in the list's order: what fails them goes, what repeats an earlier address by
// comparison_key goes, the rest keep their spellings and order. Writes no text box; returns
// how many went, and takes them off g_total.
std::size_t apply_rules_to_list(const address_rules& rules);

// Puts a reordering of g_emails (as sort_emails returns it) in its place.
void replace_emails(std::vector<std::string> reordered);

// "<found> Email Address found, <added> added, <dup> duplicated.        Total: <total>"
std::string status_summary(std::int32_t found, std::int32_t added, std::int32_t total);
// "<n> left out by the address rules.": what the status bar tells beside the summary of a
// harvest that left some out, and after Apply to the List Now.
std::string left_out_text(std::uint64_t n);
// The summary, with left_out_text beside it when left_out is not 0.
std::string status_summary(std::int32_t found, std::int32_t added, std::int32_t total, std::uint64_t left_out);
// "Total: <total>", the status text after a sort.
std::string total_text(std::int32_t total);
// How each line of a list text ends.
enum class line_end { crlf, lf };
// What a list text makes of an empty slot: a line of its own, or nothing.
enum class empty_slots { kept, dropped };
// The one form of a list as text, wherever it goes (box, clipboard, saved file, standard
// output): every slot followed by end, an empty slot too unless empty drops it.
std::string list_text(std::span<const std::string> emails, line_end end = line_end::crlf,
                      empty_slots empty = empty_slots::kept);
// Appends one line of a list text: address, then end.
void append_list_line(std::string& text, std::string_view address, line_end end = line_end::crlf);
// The text Copy puts on the clipboard: list_text with its defaults, the empty slot kept.
std::string copy_text(const std::vector<std::string>& emails);
// list_text cut before every empty slot: one piece more than there are empty slots,
// the first one the text before the first empty slot, each further one beginning with
// the line of its empty slot, so that a box can be shown between two pieces.
std::vector<std::string> display_pieces(const std::vector<std::string>& emails);
