#pragma once

#include "core/email_batch.h"
#include "core/module1.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct address_rules;
class rule_chunk_scanner;

// Scans a text handed over in consecutive chunks of any sizes and finds exactly
// what extract_emails finds in the whole text, in the same order. It keeps only
// the unsettled end of the text (at most one "@" with the runs of address
// characters beside it), and forgets a run as soon as it is too long to be one
// side of an address, so its memory is bounded by twice max_side whatever the text.
class plain_chunk_scanner {
public:
    explicit plain_chunk_scanner(std::size_t max_side = module1::k_max_address_side) noexcept : m_max_side(max_side) {}

    // Appends to out every address that the text so far settles.
    void feed(std::string_view chunk, email_batch& out);
    // Ends the text: appends the address still open at its end, if any, and starts afresh.
    void finish(email_batch& out);
    // Forgets everything fed so far.
    void reset() noexcept;
    // The bytes held for the unsettled end of the text, allocated or not.
    std::size_t carry_capacity() const noexcept { return m_left.capacity() + m_run.capacity(); }

private:
    // Joins the carry to the head of chunk and hands out what that settles; returns
    // where the rest of chunk is to be scanned, or npos when all of it was carried.
    std::size_t settle_carry(std::string_view chunk, email_batch& out);
    // Lengthens the trailing run by piece; a run grown past max_side is only remembered
    // as too long, and an "@" open before it can no longer give an address.
    void extend_run(std::string_view piece);
    // Starts the state over from the open end of a text: user is the run before an open
    // "@" with that "@" ("" for none), run the trailing run.
    void restart(std::string_view user, std::string_view run);

    std::size_t m_max_side;
    // With m_open, m_left is the run before the one open "@" followed by that "@" (the run
    // never empty, never too long) and m_run the run after it; without, m_run is the
    // trailing run of the text so far.
    bool m_open = false;
    std::string m_left;
    std::string m_run;
    bool m_run_too_long = false; // m_run passed max_side; its characters are gone
};

// The scanner every file and document is read through: the plain one while the address rules
// are off, else the rule-aware one that leaves the costly verdicts to the merge (see
// rule_scan::verdicts). It takes the rules in force (current_address_rules()) when made and at
// every reset, so that one file is scanned under one set of rules from its start to its end.
class chunk_scanner {
public:
    explicit chunk_scanner(std::size_t max_side = module1::k_max_address_side);
    ~chunk_scanner();
    chunk_scanner(const chunk_scanner&) = delete;
    chunk_scanner& operator=(const chunk_scanner&) = delete;

    // Appends to out every address that the text so far settles.
    void feed(std::string_view chunk, email_batch& out);
    // Ends the text: appends the addresses still open at its end, and starts afresh.
    void finish(email_batch& out);
    // Forgets everything fed so far and takes the rules in force now.
    void reset();
    // The bytes held for the unsettled end of the text, allocated or not.
    std::size_t carry_capacity() const noexcept;

private:
    void take_rules();

    std::size_t m_max_side;
    plain_chunk_scanner m_plain;
    std::shared_ptr<const address_rules> m_rules; // the snapshot m_ruled was made for
    std::unique_ptr<rule_chunk_scanner> m_ruled;  // set while rules that shape addresses are on
};

// True while the scan in force may find an address across a byte the plain scanner never
// crosses (any byte that is neither an address character nor "@"): rules that shape
// addresses are on, so a file can no longer be cut into ranges at such a byte.
bool scan_crosses_separators();
