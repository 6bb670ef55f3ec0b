// The text of Word, Excel and PowerPoint 97-2003 files, from the records of the stream each
// keeps it in: Word's pieces (found through the piece table of the table stream), Excel's
// shared strings, string cells and the addresses its hyperlinks lead to, PowerPoint's text
// atoms and embedded objects.

#include "documents/mapi_text.h"
#include "documents/ole_storage.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Text is handed on in pieces of about this size.
constexpr std::size_t k_flush = std::size_t{64} << 10;

std::size_t cap_of(const ole_context& c) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(c.limits.max_member_bytes, SIZE_MAX));
}

// Word's and PowerPoint's marks inside text (paragraph and cell ends, line and page breaks,
// the bounds of a field) become the breaks and spaces a reader sees there; a field's
// instructions (HYPERLINK "mailto:...") stay, as words of their own.
void soften_marks(std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        switch (text[i]) {
        case '\x07':
        case '\x0B':
        case '\x0C':
        case '\x0D':
            text[i] = '\n';
            break;
        case '\x13':
        case '\x14':
        case '\x15':
            text[i] = ' ';
            break;
        default:
            break;
        }
    }
}

bool flush(ole_context& c, std::string& text, bool always) {
    if (text.empty() || (!always && text.size() < k_flush)) {
        return true;
    }
    const bool going = c.out.text(text);
    text.clear();
    return going;
}

// ---- Word -----------------------------------------------------------------------------------

// The file information block's first bytes: enough for every count and offset read here.
constexpr std::size_t k_fib_bytes = 4096;
// The piece table's place among the offset and size pairs of the block.
constexpr std::size_t k_clx_pair = 33;

// The piece table (PlcPcd) inside the Clx of the table stream: first any formatting
// (Prc, 0x01, a 16-bit size), then the table itself (Pcdt, 0x02, a 32-bit size).
std::string_view piece_table(std::string_view clx) {
    std::size_t at = 0;
    while (at < clx.size()) {
        if (clx[at] == '\x01' && at + 3 <= clx.size()) {
            at += 3 + le16(clx, at + 1);
        } else if (clx[at] == '\x02' && at + 5 <= clx.size()) {
            return clx.substr(at + 5, std::min<std::size_t>(le32(clx, at + 1), clx.size() - at - 5));
        } else {
            break;
        }
    }
    return {};
}

// The Clx of the Word document whose FIB is fib, from its table stream; std::nullopt when the
// FIB is too short to name it or there is no table stream.
std::optional<std::string> word_clx(ole_context& c, GsfInfile* storage, std::string_view fib) {
    const gsf_ptr<GsfInput> table = ole_child(storage, (le16(fib, 0x0A) & 0x0200) != 0 ? "1Table" : "0Table");
    std::size_t at = 34 + std::size_t{le16(fib, 32)} * 2;
    if (!table || at + 2 > fib.size()) {
        return std::nullopt;
    }
    at += 2 + std::size_t{le16(fib, at)} * 4;
    if (at + 2 > fib.size() || le16(fib, at) <= k_clx_pair || at + 2 + (k_clx_pair + 1) * 8 > fib.size()) {
        return std::nullopt;
    }
    at += 2 + k_clx_pair * 8;
    return read_at(c, table.get(), le32(fib, at), std::min<std::size_t>(le32(fib, at + 4), cap_of(c)));
}

// Hands the text of each piece the piece table names in the WordDocument stream word to
// out, then a line break; false when out asked to end or the budget is spent.
bool read_word_pieces(ole_context& c, GsfInput* word, std::string_view pieces) {
    const std::size_t n = pieces.size() < 4 ? 0 : (pieces.size() - 4) / 12;
    std::string text;
    std::size_t total = 0;
    for (std::size_t i = 0; i < n && total < cap_of(c); ++i) {
        const std::uint32_t from = le32(pieces, 4 * i);
        const std::uint32_t to = le32(pieces, 4 * (i + 1));
        const std::uint32_t fc = le32(pieces, 4 * (n + 1) + 8 * i + 2);
        if (to <= from) {
            continue;
        }
        // A compressed piece holds one byte a character, at half the offset it names.
        const bool compressed = (fc & 0x40000000) != 0;
        const std::size_t chars = std::min<std::size_t>(to - from, cap_of(c) - total);
        const std::string bytes =
            compressed ? read_at(c, word, (fc & 0x3FFFFFFF) / 2, chars) : read_at(c, word, fc, chars * 2);
        total += chars;
        const std::size_t start = text.size();
        compressed ? append_cp1252(bytes, text) : append_utf16le(bytes, text);
        soften_marks(text, start);
        if (!flush(c, text, false)) {
            return false;
        }
    }
    text.push_back('\n');
    return flush(c, text, true) && !c.budget.spent();
}

} // namespace

bool read_word_storage(ole_context& c, GsfInfile* storage) {
    const gsf_ptr<GsfInput> word = ole_child(storage, "WordDocument");
    const std::string fib = read_at(c, word.get(), 0, k_fib_bytes);
    if (fib.size() < 34 || le16(fib, 0) != 0xA5EC) {
        return !c.budget.spent();
    }
    if ((le16(fib, 0x0A) & 0x0100) != 0) {
        return true; // encrypted: its text is not to be had
    }
    const std::optional<std::string> clx = word_clx(c, storage, fib);
    if (!clx) {
        return true;
    }
    return read_word_pieces(c, word.get(), piece_table(*clx));
}

namespace {

// ---- Excel ----------------------------------------------------------------------------------

constexpr std::uint16_t k_sst = 0x00FC;
constexpr std::uint16_t k_continue = 0x003C;
constexpr std::uint16_t k_label = 0x0204;
constexpr std::uint16_t k_rstring = 0x00D6;
constexpr std::uint16_t k_string = 0x0207;
constexpr std::uint16_t k_filepass = 0x002F;
constexpr std::uint16_t k_hlink = 0x01B8;

// The shared strings: the SST record and its CONTINUE records, read as one run of bytes in
// which a string's characters that go on into the next record start there with a new flag
// byte (their width may change at the seam).
class sst_reader {
public:
    explicit sst_reader(const std::vector<std::string>& records) : m_records(records) {}

    bool read(std::string& text) {
        if (!skip(8)) { // the counts of strings, all and unique
            return false;
        }
        while (!at_end()) {
            const std::optional<std::uint32_t> cch = number(2);
            const std::optional<std::uint32_t> flags = number(1);
            if (!cch || !flags) {
                return true;
            }
            const std::optional<std::uint32_t> runs = (*flags & 0x08) != 0 ? number(2) : 0;
            const std::optional<std::uint32_t> extra = (*flags & 0x04) != 0 ? number(4) : 0;
            if (!runs || !extra || !characters(*cch, (*flags & 0x01) != 0, text)) {
                return true;
            }
            text.push_back('\n');
            if (!skip(std::uint64_t{*runs} * 4 + *extra)) {
                return true;
            }
        }
        return true;
    }

private:
    bool at_end() const { return m_record >= m_records.size(); }
    std::size_t left() const { return at_end() ? 0 : m_records[m_record].size() - m_at; }
    void settle() {
        while (!at_end() && left() == 0) {
            ++m_record;
            m_at = 0;
        }
    }
    std::optional<std::uint32_t> number(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            settle();
            if (at_end()) {
                return std::nullopt;
            }
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_records[m_record][m_at++])) << (8 * i);
        }
        return v;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            settle();
            if (at_end()) {
                return false;
            }
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(n, left()));
            m_at += step;
            n -= step;
        }
        return true;
    }
    bool characters(std::uint32_t cch, bool wide, std::string& text) {
        while (cch > 0) {
            if (left() == 0) {
                ++m_record;
                m_at = 0;
                const std::optional<std::uint32_t> flags = at_end() || left() == 0 ? std::nullopt : number(1);
                if (!flags) {
                    return false;
                }
                wide = (*flags & 0x01) != 0;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t take = std::min<std::size_t>(cch, left() / width);
            if (take == 0) {
                return false;
            }
            const std::string_view bytes = std::string_view(m_records[m_record]).substr(m_at, take * width);
            wide ? append_utf16le(bytes, text) : append_cp1252(bytes, text);
            m_at += take * width;
            cch -= static_cast<std::uint32_t>(take);
        }
        return true;
    }

    const std::vector<std::string>& m_records;
    std::size_t m_record = 0;
    std::size_t m_at = 0;
};

// A cell's string: in BIFF8 a 16-bit count, a flag byte and the characters; in BIFF5 a count
// and 8-bit characters.
void append_cell_string(std::string_view data, bool biff8, std::string& text) {
    if (data.size() < 2) {
        return;
    }
    const std::size_t cch = le16(data, 0);
    if (!biff8) {
        append_cp1252(data.substr(2, cch), text);
    } else if (data.size() >= 3) {
        const bool wide = (data[2] & 0x01) != 0;
        const std::string_view bytes = data.substr(3, cch * (wide ? 2 : 1));
        wide ? append_utf16le(bytes, text) : append_cp1252(bytes, text);
    }
    text.push_back('\n');
}

// The addresses a hyperlink leads to: its URL moniker keeps the target in UTF-16, ending in
// NUL, after fields whose sizes vary with its flags, so the target is found by its "mailto:".
void append_mailto_targets(std::string_view data, std::string& text) {
    static constexpr std::string_view k_mark("m\0a\0i\0l\0t\0o\0:\0", 14);
    for (std::size_t at = data.find(k_mark); at != std::string_view::npos; at = data.find(k_mark, at)) {
        const std::size_t from = at;
        while (at + 1 < data.size() && (data[at] != '\0' || data[at + 1] != '\0')) {
            at += 2;
        }
        append_utf16le(data.substr(from, at - from), text);
        text.push_back('\n');
    }
}

bool read_sst(ole_context& c, const std::vector<std::string>& records, std::string& text) {
    if (records.empty()) {
        return true;
    }
    sst_reader(records).read(text);
    return flush(c, text, false);
}

} // namespace

namespace {

// One record of a workbook stream: its type and its data.
struct biff_record {
    std::uint16_t type;
    std::string data;
};

// The record at offset at of the workbook stream book, at moved past it; std::nullopt when
// not even its header is there.
std::optional<biff_record> next_record(ole_context& c, GsfInput* book, std::uint64_t& at) {
    const std::string header = read_at(c, book, at, 4);
    if (header.size() < 4) {
        return std::nullopt;
    }
    const std::uint16_t length = le16(header, 2);
    biff_record record{le16(header, 0), read_at(c, book, at + 4, length)};
    at += 4 + length;
    return record;
}

// Appends the text of a cell's string or a hyperlink's mailto target, the record of type
// with data, to text; other records give nothing.
void append_record_text(std::uint16_t type, std::string_view data, bool biff8, std::string& text) {
    if ((type == k_label || type == k_rstring) && data.size() > 6) {
        append_cell_string(data.substr(6), biff8, text);
    } else if (type == k_string) {
        append_cell_string(data, biff8, text);
    } else if (type == k_hlink) {
        append_mailto_targets(data, text);
    }
}

} // namespace

bool read_excel_storage(ole_context& c, GsfInfile* storage) {
    gsf_ptr<GsfInput> book = ole_child(storage, "Workbook");
    const bool biff8 = book != nullptr;
    if (!book) {
        book = ole_child(storage, "Book");
    }
    const gsf_off_t size = gsf_input_size(book.get());
    std::string text;
    std::vector<std::string> sst;
    std::size_t sst_bytes = 0;
    for (std::uint64_t at = 0; size > 0 && at + 4 <= static_cast<std::uint64_t>(size);) {
        const std::optional<biff_record> record = next_record(c, book.get(), at);
        if (!record) {
            break;
        }
        const auto& [type, data] = *record;
        if (type == k_continue && !sst.empty() && sst_bytes < cap_of(c)) {
            sst_bytes += data.size();
            sst.push_back(data);
            continue;
        }
        if (!read_sst(c, sst, text)) {
            return false;
        }
        sst.clear();
        if (type == k_filepass) {
            break; // encrypted from here on
        }
        if (type == k_sst) {
            sst_bytes = data.size();
            sst.push_back(data);
        } else {
            append_record_text(type, data, biff8, text);
        }
        if (!flush(c, text, false) || c.budget.spent()) {
            return false;
        }
    }
    return read_sst(c, sst, text) && flush(c, text, true) && !c.budget.spent();
}

namespace {

// ---- PowerPoint -----------------------------------------------------------------------------

constexpr std::uint16_t k_text_chars_atom = 0x0FA0;
constexpr std::uint16_t k_text_bytes_atom = 0x0FA8;
constexpr std::uint16_t k_cstring = 0x0FBA; // names, and the targets of hyperlinks
// An embedded object's compound file; recInstance 1 when it is compressed.
constexpr std::uint16_t k_ex_ole_obj_stg = 0x1011;

// The compressed bytes of an embedded object are read in pieces of this size.
constexpr std::size_t k_packed_chunk = std::size_t{16} << 10;

// A compressed embedded object as it is inflated: the zlib stream of length bytes at offset
// at of the document stream, cut at max_member_bytes. The packed bytes count against the
// budget as they are read; the member's reader counts what they expand to.
class inflating_source final : public byte_source {
public:
    inflating_source(ole_context& c, GsfInput* stream, std::uint64_t at, std::uint64_t length)
        : m_c(c), m_stream(stream), m_at(at), m_left(length), m_cap(c.limits.max_member_bytes),
          m_open(inflateInit(&m_z) == Z_OK) {}
    ~inflating_source() override {
        if (m_open) {
            inflateEnd(&m_z);
        }
    }
    inflating_source(const inflating_source&) = delete;
    inflating_source& operator=(const inflating_source&) = delete;

    std::optional<std::string_view> next() override {
        while (m_open && !m_done && m_cap > 0) {
            if (m_z.avail_in == 0 && !refill()) {
                break;
            }
            m_z.next_out = reinterpret_cast<Bytef*>(m_out.data());
            m_z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(m_out.size(), m_cap));
            const int r = inflate(&m_z, Z_NO_FLUSH);
            const std::size_t made = static_cast<std::size_t>(m_z.next_out - reinterpret_cast<Bytef*>(m_out.data()));
            // Z_BUF_ERROR only says no progress was possible; a refill may bring more input.
            m_done = r != Z_OK && r != Z_BUF_ERROR;
            m_cap -= made;
            if (made > 0) {
                return std::string_view(m_out.data(), made);
            }
            if (r == Z_BUF_ERROR && m_z.avail_in > 0) {
                break;
            }
        }
        m_done = true;
        return std::string_view();
    }

private:
    bool refill() {
        m_packed =
            m_left == 0 ? std::string() : read_at(m_c, m_stream, m_at, std::min<std::uint64_t>(k_packed_chunk, m_left));
        m_at += m_packed.size();
        m_left = m_packed.empty() ? 0 : m_left - m_packed.size();
        m_z.next_in = reinterpret_cast<Bytef*>(m_packed.data());
        m_z.avail_in = static_cast<uInt>(m_packed.size());
        return !m_packed.empty();
    }

    ole_context& m_c;
    GsfInput* m_stream;
    std::uint64_t m_at;
    std::uint64_t m_left;
    std::uint64_t m_cap;
    z_stream m_z{};
    bool m_open;
    bool m_done = false;
    std::string m_packed;
    // Held apart from the object, which a worker's stack holds.
    std::string m_out = std::string(std::size_t{64} << 10, '\0');
};

// Hands the embedded object whose record of length bytes starts at offset at to the inside
// reading: a compound file, or whatever other file it holds, read one container deeper.
bool read_embedded_object(ole_context& c, GsfInput* document, std::uint64_t at, bool compressed, std::uint32_t length) {
    bool going = true;
    if (compressed) {
        if (length < 4) {
            return true;
        }
        // The first 4 bytes give the object's size when expanded; its zlib stream follows.
        inflating_source data(c, document, at + 12, length - 4);
        going = c.members.read_member("", data, c.out);
    } else {
        if (gsf_input_seek(document, static_cast<gsf_off_t>(at + 8), G_SEEK_SET)) {
            return true;
        }
        ole_stream_source data(c, document, std::min<std::uint64_t>(length, c.limits.max_member_bytes), false);
        going = c.members.read_member("", data, c.out);
    }
    return going && c.out.text("\n");
}

} // namespace

bool read_powerpoint_storage(ole_context& c, GsfInfile* storage) {
    const gsf_ptr<GsfInput> document = ole_child(storage, "PowerPoint Document");
    const gsf_off_t size = gsf_input_size(document.get());
    std::string text;
    for (std::uint64_t at = 0; size > 0 && at + 8 <= static_cast<std::uint64_t>(size);) {
        const std::string header = read_at(c, document.get(), at, 8);
        if (header.size() < 8) {
            break;
        }
        const std::uint16_t version = le16(header, 0);
        const bool container = (version & 0x0F) == 0x0F;
        const std::uint16_t type = le16(header, 2);
        const std::uint32_t length = le32(header, 4);
        if (container) {
            at += 8; // its records follow at once
            continue;
        }
        if (type == k_text_chars_atom || type == k_cstring || type == k_text_bytes_atom) {
            const std::string bytes = read_at(c, document.get(), at + 8, std::min<std::size_t>(length, cap_of(c)));
            const std::size_t start = text.size();
            type == k_text_bytes_atom ? append_cp1252(bytes, text) : append_utf16le(bytes, text);
            soften_marks(text, start);
            text.push_back('\n');
        } else if (type == k_ex_ole_obj_stg) {
            // The text before the object goes out first, in the order of the presentation.
            if (!flush(c, text, true) || !read_embedded_object(c, document.get(), at, (version >> 4) == 1, length)) {
                return false;
            }
        }
        at += 8 + std::uint64_t{length};
        if (!flush(c, text, false) || c.budget.spent()) {
            return false;
        }
    }
    return flush(c, text, true) && !c.budget.spent();
}
