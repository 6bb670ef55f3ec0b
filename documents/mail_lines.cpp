/*
 * Cuts a byte source into line pieces and finds where header field names end. A new piece comes
 * straight from the current chunk, or from m_carry when its line began in an earlier one, and
 * passes through hand_out, which tracks line starts and blank lines for the piece after it. The
 * source is asked for more only once the current chunk is used up.
 */
#include "documents/mail_lines.h"

namespace mail_lines {

std::string_view trim(std::string_view s) noexcept {
    while (!s.empty() && (is_blank(s.front()) || s.front() == '\r' || s.front() == '\n')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

std::size_t field_colon(std::string_view line) noexcept {
    std::size_t i = 0;
    // Bytes above 126 end the name whether char is signed or not. "Subject : hi" gives 8, while
    // "Note that: x" gives npos, as a letter follows the blank.
    while (i < line.size() && line[i] > ' ' && line[i] < 127 && line[i] != ':') {
        ++i;
    }
    if (i == 0) {
        return std::string_view::npos;
    }
    while (i < line.size() && is_blank(line[i])) {
        ++i;
    }
    return i < line.size() && line[i] == ':' ? i : std::string_view::npos;
}

std::string_view line_break(const line_piece& piece) noexcept {
    const std::string_view b = piece.bytes;
    if (!piece.line_end || b.empty() || b.back() != '\n') {
        return {};
    }
    // Literals rather than a view into b, so a caller can keep the break after the piece is gone,
    // as part_source does.
    return b.size() >= 2 && b[b.size() - 2] == '\r' ? std::string_view("\r\n") : std::string_view("\n");
}

std::string_view without_break(const line_piece& piece) noexcept {
    return piece.bytes.substr(0, piece.bytes.size() - line_break(piece).size());
}

std::optional<line_piece> line_reader::next() {
    // Comes before the carry is cleared, because m_last may still point into it.
    if (m_replay) {
        m_replay = false;
        return m_last;
    }
    if (m_carry_out) {
        m_carry.clear();
        m_carry_out = false;
    }
    for (;;) {
        if (!m_chunk.empty()) {
            if (std::optional<line_piece> piece = m_carry.empty() ? from_chunk() : onto_carry()) {
                return piece;
            }
        }
        if (m_at_end) {
            if (m_carry.empty()) {
                return std::nullopt;
            }
            // The last line had no break; it still counts as ended, even after a read error.
            m_carry_out = true;
            return hand_out(m_carry, true);
        }
        pull();
    }
}

// A line, or a piece of one, that the chunk holds whole, handed out in place; else the chunk
// is kept as the head of a line that crosses chunks.
std::optional<line_piece> line_reader::from_chunk() {
    // A newline at index 65535 still fits the piece; at 65536 it is left to be a piece of its own,
    // with line_start false.
    const std::size_t nl = m_chunk.substr(0, k_max_line_piece).find('\n');
    if (nl != std::string_view::npos || m_chunk.size() >= k_max_line_piece) {
        const std::size_t n = nl != std::string_view::npos ? nl + 1 : k_max_line_piece;
        const std::string_view bytes = m_chunk.substr(0, n);
        m_chunk.remove_prefix(n);
        return hand_out(bytes, nl != std::string_view::npos);
    }
    m_carry.assign(m_chunk);
    m_chunk = {};
    return std::nullopt;
}

// The line whose head is held, when the chunk ends it or fills the piece; else the chunk is
// added to the head.
std::optional<line_piece> line_reader::onto_carry() {
    // Never zero, since only heads shorter than the limit are kept: with 65000 bytes held, 536
    // more fill the piece.
    const std::size_t room = k_max_line_piece - m_carry.size();
    const std::size_t nl = m_chunk.substr(0, room).find('\n');
    if (nl != std::string_view::npos || m_chunk.size() >= room) {
        const std::size_t n = nl != std::string_view::npos ? nl + 1 : room;
        m_carry.append(m_chunk.substr(0, n));
        m_chunk.remove_prefix(n);
        // The piece points into m_carry, so clearing waits for the next call that does not replay.
        m_carry_out = true;
        return hand_out(m_carry, nl != std::string_view::npos);
    }
    m_carry.append(m_chunk);
    m_chunk = {};
    return std::nullopt;
}

void line_reader::pull() {
    const std::optional<std::string_view> chunk = m_in.next();
    if (!chunk) {
        m_failed = true;
        m_at_end = true;
    } else if (chunk->empty()) {
        m_at_end = true;
    } else {
        m_chunk = *chunk;
    }
}

line_piece line_reader::hand_out(std::string_view bytes, bool line_end) {
    m_last = line_piece{bytes, m_line_start, line_end, m_after_blank};
    // Only a whole empty line counts, not a lone break that ends a long line. m_line_start must
    // still hold this piece's value here, so it is updated afterwards.
    m_after_blank = line_end && m_line_start && without_break(m_last).empty();
    m_line_start = line_end;
    return m_last;
}

} // namespace mail_lines
