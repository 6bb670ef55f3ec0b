#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rules a harvest may apply to the addresses it finds. Every rule is off by default,
// and with all of them off the rule-aware scan finds exactly what the plain scanner finds
// and comparison_key() is the address itself.
struct address_rules {
    bool modern_local_parts = false;     // "+", "'" and "=" kept inside a local part where they cannot be context
    bool international = false;          // letters beyond ASCII on either side, in valid UTF-8
    bool real_domains = false;           // public suffix, host-name labels, RFC 5321 lengths; address literals kept
    bool trim = false;                   // no dot or hyphen ends an address, no dot starts one; "%3A" remnants cut
    bool ignore_case = false;            // the local part too is compared without letter case
    bool written_out = false;            // "[at]", " at ", "&#64;", "%40" ... with their "dot" forms
    std::vector<std::string> exclusions; // patterns ("*", "?", no letter case) never listed

    // True when any rule or exclusion is on.
    bool any() const noexcept {
        return modern_local_parts || international || real_domains || trim || ignore_case || written_out ||
               !exclusions.empty();
    }
    // True when a rule changes what an address is, not only which ones are listed.
    bool shapes() const noexcept { return modern_local_parts || international || real_domains || trim || written_out; }
};

// The rules every scan and merge of the program follows from now on: one set for the whole
// process, as there is one list. Null (the state at start) means every rule off, and every
// scan and merge then works exactly as it would with no rules at all. Any thread may read it
// while another sets it; a reader keeps the snapshot it took for as long as it holds it.
void set_address_rules(const address_rules& rules);
// The rules in force: a snapshot nobody changes, or null when every rule is off.
std::shared_ptr<const address_rules> current_address_rules();

namespace rules {

// The patterns of text, one a line, each without the blanks around it; blank lines and
// lines whose first non-blank character is "#" give none.
std::vector<std::string> parse_exclusions(std::string_view text);

// True when text matches pattern, where "*" stands for any run of characters (none too),
// "?" for one character (a UTF-8 sequence counts as one), and ASCII letter case is ignored.
bool wildcard_match(std::string_view pattern, std::string_view text) noexcept;

// True when one of the rules' exclusions matches the address: a pattern with "@" is matched
// against the whole address, one without against its domain; each both as written and in
// comparison form (domain in ASCII), so "bücher.de" also excludes "ann@xn--bcher-kva.de".
bool is_excluded(std::string_view address, const address_rules& rules);

// The key the list tells duplicates by: the address itself with every rule off; otherwise
// the domain in its ASCII (IDNA) form and lower case, and the local part lower case too with
// ignore_case.
std::string comparison_key(std::string_view address, const address_rules& rules);
// Same key, written into out (its storage reused, so an ASCII address allocates nothing once warm).
void comparison_key(std::string_view address, const address_rules& rules, std::string& out);

// True when address (one "@", sides of at most max_side bytes) is something the rule-aware
// scan could return under rules: its characters, the shape the rules ask for, a real domain
// when asked, and no exclusion matching it.
bool satisfies(std::string_view address, const address_rules& rules, std::size_t max_side = 1024);

} // namespace rules
