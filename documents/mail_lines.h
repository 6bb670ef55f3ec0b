#pragma once

#include "documents/byte_source.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The lines of a mail and the grammar of its header lines: a byte_source cut into lines (long
// ones into pieces), and where a header field's name ends. In a namespace of their own, as
// their short names (trim, line_break) would be common ones in the library.

namespace mail_lines {

// A line longer than this is handed on in pieces of this size: mail is made of lines, but a
// hostile one need not break its lines at all.
inline constexpr std::size_t k_max_line_piece = std::size_t{1} << 16;

// True for the blanks of a header line (space and tab).
constexpr bool is_blank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// s without the blanks and line breaks around it.
std::string_view trim(std::string_view s) noexcept;

// Where the ":" of a header field is when line starts with one (a name of printable
// characters, perhaps blanks before the colon, as old mailers wrote), npos otherwise.
std::size_t field_colon(std::string_view line) noexcept;

// One line of the mail, or one piece of a line longer than k_max_line_piece.
struct line_piece {
    std::string_view bytes; // with its line break, if it has one
    bool line_start = true;
    bool line_end = true;    // the line ends here (with a line break or with the bytes)
    bool after_blank = true; // the line before was empty, or there was none
};

// The line break that ends piece, if any ("\r\n" or "\n"; static storage).
std::string_view line_break(const line_piece& piece) noexcept;

// The bytes of piece without the line break that ends it.
std::string_view without_break(const line_piece& piece) noexcept;

// Cuts a byte_source into lines. A line inside one chunk is handed out in place; only a
// line that crosses chunks is copied, and never more than k_max_line_piece of it, so the
// pieces are the same whatever the chunks were.
class line_reader {
public:
    explicit line_reader(byte_source& in) noexcept : m_in(in) {}

    // The next piece, valid until the call after; nothing at the end of the bytes.
    std::optional<line_piece> next();

    // Makes the next call hand out the last piece again.
    void unread() noexcept { m_replay = true; }
    // The bytes ended with a read error rather than at their end.
    bool failed() const noexcept { return m_failed; }

private:
    std::optional<line_piece> from_chunk();
    std::optional<line_piece> onto_carry();
    void pull();
    line_piece hand_out(std::string_view bytes, bool line_end);

    byte_source& m_in;
    std::string_view m_chunk; // the unread rest of the source's current chunk
    std::string m_carry;      // the head of a line that crosses chunks
    bool m_carry_out = false; // m_carry was handed out and is to be cleared
    bool m_at_end = false;
    bool m_failed = false;
    bool m_replay = false;
    line_piece m_last;
    bool m_line_start = true;
    bool m_after_blank = true;
};

} // namespace mail_lines
