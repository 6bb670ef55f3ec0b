#pragma once

#include "core/address_rules.h"
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "core/module1.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The scanner under address rules, for UTF-8 or any 8-bit text. With no rule that shapes
// addresses (modern, international, real domains, trim, written-out) it is the plain scanner,
// exclusions applied; otherwise each "@" or written-out form gives at most one address, in text
// order, from at most max_side bytes of text on either side of it.
namespace rule_scan {

// Where the costly verdicts on an address are taken: the real-domain check of a domain
// written with "@" and the exclusions. The merge takes them once per address new to the
// list, so a scan feeding a merge leaves them to it (at_merge) and keeps to the rules that
// decide where an address starts and ends.
enum class verdicts { in_scan, at_merge };

// Appends to out every address of text under rules; addresses come out as written in the text,
// written-out forms turned into "@" and ".".
void extract(std::string_view text, const address_rules& rules, email_batch& out,
             std::size_t max_side = module1::k_max_address_side, verdicts where = verdicts::in_scan);

// Same, as strings.
std::vector<std::string> extract(std::string_view text, const address_rules& rules);

} // namespace rule_scan

// Scans a text handed over in chunks of any sizes and finds exactly what rule_scan::extract finds
// in the whole text, in the same order. It keeps the text after the last settled form and, before
// it, as much as one side of an address can take, so its memory is bounded by the chunk size plus
// twice max_side and a little.
class rule_chunk_scanner {
public:
    explicit rule_chunk_scanner(address_rules rules, std::size_t max_side = module1::k_max_address_side,
                                rule_scan::verdicts where = rule_scan::verdicts::in_scan);

    // Appends to out every address that the text so far settles.
    void feed(std::string_view chunk, email_batch& out);
    // Ends the text: appends the addresses still open at its end, and starts afresh.
    void finish(email_batch& out);
    // Forgets everything fed so far.
    void reset() noexcept;
    // The bytes held for the unsettled end of the text, allocated or not.
    std::size_t carry_capacity() const noexcept { return m_text.capacity() + m_plain.carry_capacity(); }

private:
    // Moves from m_plain_out to out the addresses no exclusion matches.
    void keep_unexcluded(email_batch& out);

    address_rules m_rules;
    std::size_t m_max_side;
    bool m_shapes;   // a rule that changes what an address is; without one m_plain does the work
    bool m_excludes; // exclusions to apply here, not at the merge
    rule_scan::verdicts m_where;
    plain_chunk_scanner m_plain;
    email_batch m_plain_out;
    // m_text holds the text from a point no address still to come can reach before; m_next is
    // where, in m_text, the search for the next "@" or form resumes.
    std::string m_text;
    std::size_t m_next = 0;
};
