#include "documents/picture_metadata.h"

#include "documents/bom_text.h"
#include "documents/xml_text.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// A metadata chunk or segment larger than this is passed over: text metadata is far smaller,
// and only pixels or previews come so large.
constexpr std::uint32_t k_max_chunk = std::uint32_t{16} << 20;
// The IFDs of one EXIF block and the entries of one IFD read at most.
constexpr int k_max_ifds = 32;
constexpr std::uint16_t k_max_entries = 1000;

const std::string_view k_png = "\x89PNG\r\n\x1A\n";
const std::string_view k_jpeg = "\xFF\xD8\xFF";

// The bytes of a source read by count, from start to end.
class byte_reader {
public:
    explicit byte_reader(byte_source& in) noexcept : m_in(in) {}

    // Appends the next n bytes to out; false when the source ends first.
    bool read(std::size_t n, std::string& out) {
        while (n > 0) {
            if (!fill()) {
                return false;
            }
            const std::size_t take = std::min(n, m_chunk.size());
            out.append(m_chunk.substr(0, take));
            m_chunk.remove_prefix(take);
            n -= take;
        }
        return true;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!fill()) {
                return false;
            }
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_chunk.size()));
            m_chunk.remove_prefix(take);
            n -= take;
        }
        return true;
    }
    // The next byte, -1 at the end.
    int byte() {
        if (!fill()) {
            return -1;
        }
        const auto b = static_cast<unsigned char>(m_chunk.front());
        m_chunk.remove_prefix(1);
        return b;
    }

private:
    bool fill() {
        while (m_chunk.empty()) {
            const std::optional<std::string_view> chunk = m_in.next();
            if (!chunk || chunk->empty()) {
                return false;
            }
            m_chunk = *chunk;
        }
        return true;
    }

    byte_source& m_in;
    std::string_view m_chunk;
};

std::uint32_t big_endian(std::string_view s, std::size_t at, int bytes) noexcept {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::string latin1_to_utf8(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::string_view s, bool little_endian) {
    bom_decoder decoder(little_endian ? bom_encoding::utf16_le : bom_encoding::utf16_be);
    std::string out;
    decoder.decode(s, out);
    decoder.finish(out);
    return out;
}

// The zlib stream compressed, expanded up to cap bytes (a bomb is cut there).
std::string inflated(std::string_view compressed, std::uint64_t cap) {
    std::string out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return out;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    char buffer[16384];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int r = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = sizeof buffer - z.avail_out;
        out.append(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(made, cap - out.size())));
        if (r != Z_OK || out.size() >= cap || made == 0) {
            break;
        }
    }
    inflateEnd(&z);
    return out;
}

class metadata_reader {
public:
    metadata_reader(byte_source& in, text_sink& out, const reading_limits& limits)
        : m_in(in), m_out(out), m_limits(limits) {}

    bool run() {
        std::string head;
        if (!m_in.read(3, head)) {
            return true;
        }
        if (head == k_jpeg.substr(0, 3)) {
            jpeg();
        } else if (m_in.read(5, head) && head == k_png) {
            png();
        }
        return m_going && text("\n");
    }

private:
    bool text(std::string_view piece) {
        if (m_going && !piece.empty()) {
            m_going = m_out.text(piece);
        }
        return m_going;
    }
    void line(std::string_view value) {
        // A NUL ends a C string, and some writers leave several in a field.
        std::string clean(value);
        std::replace(clean.begin(), clean.end(), '\0', '\n');
        text(clean);
        text("\n");
    }
    void xmp(std::string_view packet) {
        memory_source xml(packet);
        m_going = m_going && read_xml_text(xml, m_out);
    }
    std::uint64_t expand_cap() const noexcept {
        return std::min<std::uint64_t>(m_limits.max_member_bytes, std::uint64_t{1} << 30);
    }

    void png() {
        std::string chunk;
        while (m_going) {
            chunk.clear();
            if (!m_in.read(8, chunk)) {
                return;
            }
            const std::uint32_t length = big_endian(chunk, 0, 4);
            const std::string type = chunk.substr(4, 4);
            if (type == "IEND") {
                return;
            }
            const bool wanted = type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "eXIf";
            if (!wanted || length > k_max_chunk) {
                // Pixels and everything else: passed over, their CRC with them.
                if (!m_in.skip(std::uint64_t{length} + 4)) {
                    return;
                }
                continue;
            }
            chunk.clear();
            if (!m_in.read(length, chunk) || !m_in.skip(4)) {
                // A cut chunk: what there is of it is still read.
                png_chunk(type, chunk);
                return;
            }
            png_chunk(type, chunk);
        }
    }

    void png_chunk(const std::string& type, std::string_view data) {
        if (type == "eXIf") {
            exif(data);
            return;
        }
        const std::size_t nul = data.find('\0');
        if (nul == std::string_view::npos) {
            return;
        }
        const std::string_view keyword = data.substr(0, nul);
        std::string_view rest = data.substr(nul + 1);
        if (type == "tEXt") {
            line(latin1_to_utf8(rest));
        } else if (type == "zTXt") {
            if (!rest.empty() && rest.front() == 0) {
                line(latin1_to_utf8(inflated(rest.substr(1), expand_cap())));
            }
        } else if (rest.size() >= 2) { // iTXt: flag, method, language, translated keyword, text
            const bool compressed = rest[0] != 0;
            rest.remove_prefix(2);
            for (int field = 0; field < 2; ++field) {
                const std::size_t end = rest.find('\0');
                if (end == std::string_view::npos) {
                    return;
                }
                rest.remove_prefix(end + 1);
            }
            const std::string value = compressed ? inflated(rest, expand_cap()) : std::string(rest);
            if (keyword == "XML:com.adobe.xmp") {
                xmp(value);
            } else {
                line(value);
            }
        }
    }

    void jpeg() {
        // The first marker's FF and D8 are read; its third byte began the next marker.
        int marker = 0xFF;
        std::string segment;
        while (m_going) {
            while (marker == 0xFF) {
                marker = m_in.byte();
            }
            if (marker < 0) {
                return;
            }
            if (marker == 0xDA || marker == 0xD9) {
                return; // the pixels begin, or the picture ends
            }
            if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
                marker = next_marker();
                continue;
            }
            segment.clear();
            if (!m_in.read(2, segment)) {
                return;
            }
            const std::uint32_t length = big_endian(segment, 0, 2);
            if (length < 2) {
                return;
            }
            segment.clear();
            if (marker == 0xE1 || marker == 0xED) {
                const bool whole = m_in.read(length - 2, segment);
                jpeg_segment(marker, segment);
                if (!whole) {
                    return;
                }
            } else if (!m_in.skip(length - 2)) {
                return;
            }
            marker = next_marker();
        }
    }

    // The byte after the FF that begins the next marker; -1 at the end.
    int next_marker() {
        int b = m_in.byte();
        while (b >= 0 && b != 0xFF) {
            b = m_in.byte(); // bytes between segments belong to none
        }
        return b < 0 ? -1 : 0xFF;
    }

    void jpeg_segment(int marker, std::string_view data) {
        constexpr std::string_view exif_mark("Exif\0\0", 6);
        constexpr std::string_view xmp_mark("http://ns.adobe.com/xap/1.0/\0", 29);
        constexpr std::string_view photoshop_mark("Photoshop 3.0\0", 14);
        if (marker == 0xE1 && data.substr(0, exif_mark.size()) == exif_mark) {
            exif(data.substr(exif_mark.size()));
        } else if (marker == 0xE1 && data.substr(0, xmp_mark.size()) == xmp_mark) {
            xmp(data.substr(xmp_mark.size()));
        } else if (marker == 0xED && data.substr(0, photoshop_mark.size()) == photoshop_mark) {
            photoshop(data.substr(photoshop_mark.size()));
        }
    }

    // Photoshop's image resources; the IPTC one (0x0404) holds the IPTC fields.
    void photoshop(std::string_view data) {
        std::size_t at = 0;
        while (m_going && at + 7 <= data.size() && data.substr(at, 4) == "8BIM") {
            const std::uint32_t id = big_endian(data, at + 4, 2);
            const std::size_t name = static_cast<unsigned char>(data[at + 6]);
            std::size_t p = at + 6 + ((name + 2) & ~std::size_t{1}); // a Pascal string, padded to even
            if (p + 4 > data.size()) {
                return;
            }
            const std::size_t size = big_endian(data, p, 4);
            p += 4;
            if (size > data.size() - p) {
                return;
            }
            if (id == 0x0404) {
                iptc(data.substr(p, size));
            }
            at = p + size + (size & 1);
        }
    }

    // IPTC datasets: 0x1C, record, dataset, length; the application record (2) holds the text.
    void iptc(std::string_view data) {
        std::size_t at = 0;
        while (m_going && at + 5 <= data.size() && data[at] == 0x1C) {
            const unsigned record = static_cast<unsigned char>(data[at + 1]);
            const unsigned dataset = static_cast<unsigned char>(data[at + 2]);
            const std::size_t length = big_endian(data, at + 3, 2);
            if (length & 0x8000) {
                return; // an extended length: a binary dataset, never text
            }
            at += 5;
            if (length > data.size() - at) {
                return;
            }
            if (record == 2 && dataset != 0) {
                line(data.substr(at, length));
            }
            at += length;
        }
    }

    void exif(std::string_view tiff);
    void exif_entry(bool little, std::uint16_t tag, std::uint16_t type, std::string_view value, std::uint32_t pointer,
                    std::vector<std::uint32_t>& ifds);

    byte_reader m_in;
    text_sink& m_out;
    const reading_limits& m_limits;
    bool m_going = true;
};

void metadata_reader::exif(std::string_view tiff) {
    if (tiff.size() < 8 || (tiff.substr(0, 2) != "II" && tiff.substr(0, 2) != "MM")) {
        return;
    }
    const bool little = tiff[0] == 'I';
    const auto number = [&](std::size_t at, int bytes) -> std::uint32_t {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint32_t b = static_cast<unsigned char>(tiff[at + static_cast<std::size_t>(i)]);
            v |= little ? b << (8 * i) : b << (8 * (bytes - 1 - i));
        }
        return v;
    };
    std::vector<std::uint32_t> ifds{number(4, 4)};
    std::set<std::uint32_t> seen;
    for (std::size_t k = 0; k < ifds.size() && static_cast<int>(k) < k_max_ifds && m_going; ++k) {
        const std::uint32_t at = ifds[k];
        if (at == 0 || !seen.insert(at).second || std::uint64_t{at} + 2 > tiff.size()) {
            continue;
        }
        const std::uint16_t count = static_cast<std::uint16_t>(std::min<std::uint32_t>(number(at, 2), k_max_entries));
        for (std::uint16_t i = 0; i < count && m_going; ++i) {
            const std::uint64_t entry = std::uint64_t{at} + 2 + 12 * std::uint64_t{i};
            if (entry + 12 > tiff.size()) {
                break;
            }
            const auto e = static_cast<std::size_t>(entry);
            const auto tag = static_cast<std::uint16_t>(number(e, 2));
            const auto type = static_cast<std::uint16_t>(number(e + 2, 2));
            const std::uint32_t values = number(e + 4, 4);
            const std::uint32_t pointer = number(e + 8, 4);
            const int unit = type == 3 ? 2 : type == 4 || type == 9 ? 4 : type == 5 || type == 10 ? 8 : 1;
            const std::uint64_t size = std::uint64_t{values} * static_cast<std::uint64_t>(unit);
            std::string_view value;
            if (size <= 4) {
                value = tiff.substr(e + 8, static_cast<std::size_t>(size));
            } else if (pointer < tiff.size() && size <= tiff.size() - pointer) {
                value = tiff.substr(pointer, static_cast<std::size_t>(size));
            }
            exif_entry(little, tag, type, value, pointer, ifds);
        }
        const std::uint64_t next = std::uint64_t{at} + 2 + 12 * std::uint64_t{count};
        if (next + 4 <= tiff.size()) {
            ifds.push_back(number(static_cast<std::size_t>(next), 4));
        }
    }
}

void metadata_reader::exif_entry(bool little, std::uint16_t tag, std::uint16_t type, std::string_view value,
                                 std::uint32_t pointer, std::vector<std::uint32_t>& ifds) {
    constexpr std::uint16_t exif_ifd = 0x8769;
    constexpr std::uint16_t user_comment = 0x9286;
    if (tag == exif_ifd) {
        ifds.push_back(pointer);
    } else if (tag == user_comment && value.size() >= 8) {
        // Eight bytes name the comment's encoding.
        const std::string_view code = value.substr(0, 8);
        const std::string_view comment = value.substr(8);
        if (code == std::string_view("UNICODE\0", 8)) {
            line(utf16_to_utf8(comment, little));
        } else {
            line(comment);
        }
    } else if (tag >= 0x9C9B && tag <= 0x9C9F) {
        line(utf16_to_utf8(value, true)); // XPTitle, XPComment, XPAuthor, XPKeywords, XPSubject
    } else if (type == 2) {
        line(value); // Artist, Copyright, ImageDescription and the other ASCII fields
    }
}

} // namespace

bool looks_like_picture_with_metadata(std::string_view head) {
    return head.substr(0, k_png.size()) == k_png || head.substr(0, k_jpeg.size()) == k_jpeg;
}

bool read_picture_metadata(byte_source& in, text_sink& out, const reading_limits& limits) {
    metadata_reader reader(in, out, limits);
    return reader.run();
}
