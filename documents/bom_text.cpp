#include "documents/bom_text.h"

#include "core/utf8.h"

#include <algorithm>

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

// A chunk of any size is decoded a slice at a time, so that the text handed over in one
// piece stays small (a slice of bad UTF-8 triples in size) however large in's chunks are.
constexpr std::size_t k_slice = std::size_t{16} << 10;

} // namespace

void bom_decoder::code_point(std::uint32_t cp, std::string& out) {
    append_utf8(out, cp);
}

void bom_decoder::code_unit16(std::uint16_t unit, std::string& out) {
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (m_high != 0) {
        if (low) {
            code_point(0x10000 + ((std::uint32_t{m_high} - 0xD800) << 10) + (unit - 0xDC00u), out);
            m_high = 0;
            return;
        }
        out.append(k_replacement);
        m_high = 0;
    }
    if (high) {
        m_high = unit;
    } else if (low) {
        out.append(k_replacement);
    } else {
        code_point(unit, out);
    }
}

// Bad UTF-8 is replaced by maximal subparts, as Unicode recommends: a sequence cut short by a
// byte that cannot continue it is one U+FFFD, and that byte is read again as a new start.
void bom_decoder::utf8_byte(unsigned char b, std::string& out) {
    if (m_due > 0) {
        if (b >= m_next_low && b <= m_next_high) {
            m_cp = (m_cp << 6) | (b & 0x3Fu);
            m_next_low = 0x80;
            m_next_high = 0xBF;
            if (--m_due == 0) {
                code_point(m_cp, out);
            }
            return;
        }
        out.append(k_replacement);
        m_due = 0;
    }
    utf8_lead(b, out);
}

// The first byte of a character: ASCII goes out, a lead byte begins a sequence.
void bom_decoder::utf8_lead(unsigned char b, std::string& out) {
    if (b < 0x80) {
        out.push_back(static_cast<char>(b));
        return;
    }
    m_next_low = 0x80;
    m_next_high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        m_due = 1;
        m_cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        m_due = 2;
        m_cp = b & 0x0Fu;
        if (b == 0xE0) {
            m_next_low = 0xA0;
        } else if (b == 0xED) {
            m_next_high = 0x9F;
        }
    } else if (b >= 0xF0 && b <= 0xF4) {
        m_due = 3;
        m_cp = b & 0x07u;
        if (b == 0xF0) {
            m_next_low = 0x90;
        } else if (b == 0xF4) {
            m_next_high = 0x8F;
        }
    } else {
        out.append(k_replacement);
    }
}

void bom_decoder::decode(std::string_view chunk, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(chunk.data());
    const auto* const end = p + chunk.size();
    switch (m_encoding) {
    case bom_encoding::none:
        out.append(chunk);
        return;
    case bom_encoding::utf8:
        decode_utf8(p, end, out);
        return;
    case bom_encoding::utf16_le:
    case bom_encoding::utf16_be:
    case bom_encoding::utf32_le:
    case bom_encoding::utf32_be:
        decode_units(p, end, out);
        return;
    }
}

// UTF-8 is checked a byte at a time only outside runs of ASCII, which go out whole.
void bom_decoder::decode_utf8(const unsigned char* p, const unsigned char* end, std::string& out) {
    while (p != end) {
        if (m_due == 0) {
            const auto* ascii = std::find_if(p, end, [](unsigned char c) { return c >= 0x80; });
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ascii - p));
            p = ascii;
            if (p == end) {
                break;
            }
        }
        utf8_byte(*p++, out);
    }
}

// UTF-16 and UTF-32, in either byte order, a code unit at a time.
void bom_decoder::decode_units(const unsigned char* p, const unsigned char* end, std::string& out) {
    const bool wide = m_encoding == bom_encoding::utf32_le || m_encoding == bom_encoding::utf32_be;
    const bool little = m_encoding == bom_encoding::utf16_le || m_encoding == bom_encoding::utf32_le;
    const std::size_t width = wide ? 4 : 2;
    while (p != end) {
        m_unit[m_unit_size++] = *p++;
        if (m_unit_size < width) {
            continue;
        }
        m_unit_size = 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | m_unit[little ? width - 1 - i : i];
        }
        if (!wide) {
            code_unit16(static_cast<std::uint16_t>(value), out);
        } else if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out.append(k_replacement);
        } else {
            code_point(value, out);
        }
    }
}

void bom_decoder::finish(std::string& out) {
    if (m_unit_size != 0 || m_high != 0 || m_due != 0) {
        out.append(k_replacement);
    }
    m_unit_size = 0;
    m_high = 0;
    m_due = 0;
}

namespace {

// Decodes the bytes after the mark into out, a slice at a time.
class bom_reading {
public:
    bom_reading(const bom_mark& mark, text_sink& out) : m_decoder(mark.encoding), m_skip(mark.length), m_out(out) {
        m_piece.reserve(3 * k_slice + 8);
    }

    // Hands on the decoded text of bytes, the mark left out; false when out asked to end.
    bool hand(std::string_view bytes) {
        const std::size_t dropped = std::min(m_skip, bytes.size());
        bytes.remove_prefix(dropped);
        m_skip -= dropped;
        while (!bytes.empty()) {
            const std::string_view slice = bytes.substr(0, k_slice);
            bytes.remove_prefix(slice.size());
            m_piece.clear();
            m_decoder.decode(slice, m_piece);
            if (!m_piece.empty() && !m_out.text(m_piece)) {
                return false;
            }
        }
        return true;
    }

    // Hands on what the end of the text becomes.
    bool finish() {
        m_piece.clear();
        m_decoder.finish(m_piece);
        return m_piece.empty() || m_out.text(m_piece);
    }

private:
    bom_decoder m_decoder;
    std::size_t m_skip; // bytes of the mark still to drop
    text_sink& m_out;
    std::string m_piece;
};

} // namespace

bool read_bom_text(byte_source& in, text_sink& out) {
    // The mark is judged on the first four bytes, which a source of tiny chunks may give
    // over several; they are held only until there are four of them.
    std::string head;
    std::optional<std::string_view> chunk;
    for (;;) {
        chunk = in.next();
        if (!chunk || chunk->empty() || head.size() + chunk->size() >= 4) {
            break;
        }
        head.append(*chunk);
    }
    std::string_view first = chunk ? *chunk : std::string_view();
    if (!head.empty()) {
        const std::size_t take = std::min<std::size_t>(4 - head.size(), first.size());
        head.append(first.substr(0, take));
        first.remove_prefix(take);
    }
    bom_reading reading(bom_of(head.empty() ? first : std::string_view(head)), out);
    if (!reading.hand(head) || !reading.hand(first)) {
        return false;
    }
    while (chunk && !chunk->empty()) {
        chunk = in.next();
        if (chunk && !reading.hand(*chunk)) {
            return false;
        }
    }
    return reading.finish();
}
