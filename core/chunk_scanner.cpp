/*
 * Finds addresses in text that arrives in pieces, by joining the unsettled end of one piece to the
 * head of the next. feed() lets settle_carry() finish what was carried, scans the rest in place
 * and stores its open tail through restart(). finish() must follow the last piece, or an address
 * ending the text is not handed out. chunk_scanner forwards to this scanner or to a rule-aware
 * one, a choice made only at construction and reset().
 */
#include "core/chunk_scanner.h"

#include "core/address_rules.h"
#include "core/rule_scanner.h"
#include "core/scan_core.h"

namespace {

std::size_t run_end(std::string_view s, std::size_t from) noexcept {
    return static_cast<std::size_t>(scan_core::run_end(s.data() + from, s.data() + s.size()) - s.data());
}

} // namespace

// Only the carry is ever copied; every chunk is scanned where it lies, so a file run
// costs one pass over its bytes.
void plain_chunk_scanner::feed(std::string_view chunk, email_batch& out) {
    std::size_t from = 0;
    if (m_open || m_run_too_long || !m_run.empty()) {
        from = settle_carry(chunk, out);
        if (from == std::string::npos) {
            return;
        }
    }
    const std::string_view rest = chunk.substr(from);
    const scan_core::open_tail tail = scan_core::scan(
        rest.data(), rest.data() + rest.size(), true, m_max_side, [&out](const char* first, const char* last) {
            out.push(std::string_view(first, static_cast<std::size_t>(last - first)));
        });
    const std::string_view open = rest.substr(tail.begin);
    if (tail.at == scan_core::npos) {
        restart({}, open);
    } else {
        // Both offsets count from rest, so the "@" is shifted to open: for "x, ann@ex" with begin
        // 3 and at 6 it lies at 3, leaving "ann@" and "ex".
        const std::size_t at = tail.at - tail.begin;
        restart(open.substr(0, at + 1), open.substr(at + 1));
    }
}

std::size_t plain_chunk_scanner::settle_carry(std::string_view chunk, email_batch& out) {
    const std::size_t stop = run_end(chunk, 0);
    extend_run(chunk.substr(0, stop));
    if (stop == chunk.size()) {
        return std::string::npos;
    }
    // chunk[stop] ends the carried run, so the open "@" is settled now.
    if (m_open && !m_run_too_long && !m_run.empty()) {
        // m_run stays filled after this push, because a following "@" makes it a left side too:
        // "a@b@c" gives "a@b" and "b@c".
        out.push(m_left, m_run);
    }
    if (chunk[stop] == '@') {
        // This "@" has the carried run on its left.
        const bool has_left = !m_run_too_long && !m_run.empty();
        const std::size_t last = run_end(chunk, stop + 1);
        const std::string_view right = chunk.substr(stop + 1, last - stop - 1);
        if (has_left) {
            m_run.push_back('@');
        }
        if (last == chunk.size()) {
            if (has_left) {
                m_left.swap(m_run);
            }
            // m_left is handed over as its own new value; restart() sees the same data pointer and
            // skips the assignment.
            restart(has_left ? std::string_view(m_left) : std::string_view(), right);
            return std::string::npos;
        }
        if (has_left && !right.empty() && right.size() <= m_max_side) {
            out.push(m_run, right);
        }
    }
    reset();
    // Scanning resumes right after the "@", not past the run that follows, so that run can still
    // be the left side of another "@".
    return stop + 1;
}

void plain_chunk_scanner::extend_run(std::string_view piece) {
    if (m_run_too_long || piece.empty()) {
        return;
    }
    if (m_run.size() + piece.size() > m_max_side) {
        m_run_too_long = true;
        m_run.clear();
        m_open = false;
        return;
    }
    m_run.append(piece);
}

void plain_chunk_scanner::restart(std::string_view user, std::string_view run) {
    m_open = user.size() > 1 && user.size() - 1 <= m_max_side;
    if (m_open && user.data() != m_left.data()) {
        m_left.assign(user);
    }
    m_run.clear();
    m_run_too_long = false;
    extend_run(run);
}

void plain_chunk_scanner::finish(email_batch& out) {
    if (m_open && !m_run_too_long && !m_run.empty()) {
        out.push(m_left, m_run);
    }
    reset();
}

void plain_chunk_scanner::reset() noexcept {
    m_open = false;
    m_left.clear();
    m_run.clear();
    m_run_too_long = false;
}

chunk_scanner::chunk_scanner(std::size_t max_side) : m_max_side(max_side), m_plain(max_side) {
    take_rules();
}

// Defined here because destroying m_ruled needs the complete rule_chunk_scanner, which the header
// only declares.
chunk_scanner::~chunk_scanner() = default;

// The rule-aware scanner is made again only when the rules changed: most resets are the
// start of another file under the same rules.
void chunk_scanner::take_rules() {
    std::shared_ptr<const address_rules> rules = current_address_rules();
    if (!rules || !rules->shapes()) {
        m_ruled.reset();
        m_rules.reset();
        return;
    }
    // Comparing pointers is enough: set_address_rules() makes a new object for each set, and
    // m_rules keeps the old one alive, so its address cannot be reused. Setting equal rules again
    // still rebuilds the scanner.
    if (rules != m_rules || !m_ruled) {
        m_ruled = std::make_unique<rule_chunk_scanner>(*rules, m_max_side, rule_scan::verdicts::at_merge);
        m_rules = std::move(rules);
    }
}

void chunk_scanner::feed(std::string_view chunk, email_batch& out) {
    if (m_ruled) {
        m_ruled->feed(chunk, out);
    } else {
        m_plain.feed(chunk, out);
    }
}

void chunk_scanner::finish(email_batch& out) {
    if (m_ruled) {
        m_ruled->finish(out);
    } else {
        m_plain.finish(out);
    }
}

void chunk_scanner::reset() {
    m_plain.reset();
    // The carry is dropped here because take_rules() keeps this same scanner when the rules have
    // not changed.
    if (m_ruled) {
        m_ruled->reset();
    }
    take_rules();
}

std::size_t chunk_scanner::carry_capacity() const noexcept {
    return m_plain.carry_capacity() + (m_ruled ? m_ruled->carry_capacity() : 0);
}

bool scan_crosses_separators() {
    const std::shared_ptr<const address_rules> rules = current_address_rules();
    // Rules that only exclude or ignore case give false.
    return rules && rules->shapes();
}
