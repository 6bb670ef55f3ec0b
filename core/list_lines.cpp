/*
 * Cuts chunks into lines and keeps a line only when the scanner's single find equals the whole of
 * it. An unfinished line waits in m_carry between calls until a later chunk or finish completes
 * it. The first bad line sets m_bad_line, after which both calls take nothing more.
 */
#include "core/list_lines.h"

#include "core/rule_scanner.h"

bool list_line_reader::take(std::string_view line, email_batch& out) {
    ++m_line;
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return true;
    }
    m_found.clear();
    if (m_shape != nullptr && m_shape->any()) {
        rule_scan::extract(line, *m_shape, m_found, module1::k_max_address_side, rule_scan::verdicts::at_merge);
    } else {
        module1::extract_emails(line, m_found);
    }
    if (m_found.size() != 1 || m_found[0] != line) {
        m_bad_line = m_line;
        return false;
    }
    out.push(line);
    return true;
}

bool list_line_reader::feed(std::string_view chunk, email_batch& out) {
    while (m_bad_line == 0 && !chunk.empty()) {
        const std::size_t end = chunk.find('\n');
        const std::string_view piece = chunk.substr(0, end);
        // A line too long to hold an address is settled at once, without waiting for an
        // end that a file of random bytes may never give.
        if (m_carry.size() + piece.size() > k_max_line) {
            m_carry.clear();
            // take, which counts the other lines, never sees this one.
            m_bad_line = ++m_line;
            break;
        }
        if (end == std::string_view::npos) {
            m_carry.append(piece);
            break;
        }
        chunk.remove_prefix(end + 1);
        if (m_carry.empty()) {
            // The result can be ignored: a failure sets m_bad_line, which ends the loop.
            take(piece, out);
        } else {
            m_carry.append(piece);
            take(m_carry, out);
            m_carry.clear();
        }
    }
    return m_bad_line == 0;
}

bool list_line_reader::finish(email_batch& out) {
    // After a closing LF m_carry is empty, so no extra line is counted.
    if (m_bad_line == 0 && !m_carry.empty()) {
        take(m_carry, out);
        m_carry.clear();
    }
    return m_bad_line == 0;
}
