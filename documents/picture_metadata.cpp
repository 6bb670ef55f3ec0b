#include "documents/picture_metadata.h"

#include "documents/metadata_bytes.h"
#include "documents/tiff_directory.h"
#include "documents/xmp_packets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A metadata chunk or segment larger than this is passed over: text metadata is far smaller,
// and only pixels or previews come so large.
constexpr std::uint32_t k_max_chunk = std::uint32_t{16} << 20;
// The fields of a TIFF directory read besides its ASCII ones.
constexpr std::uint16_t k_xml_packet = 700; // XMP
constexpr std::uint16_t k_user_comment = 0x9286;
constexpr std::uint16_t k_xp_first = 0x9C9B; // XPTitle, XPComment, XPAuthor, XPKeywords, XPSubject
constexpr std::uint16_t k_xp_last = 0x9C9F;

const std::string_view k_png = "\x89PNG\r\n\x1A\n";
const std::string_view k_jpeg = "\xFF\xD8\xFF";
const std::string_view k_gif87 = "GIF87a";
const std::string_view k_gif89 = "GIF89a";
const std::string_view k_tiff_little("II*\0", 4);
const std::string_view k_tiff_big("MM\0*", 4);
const std::string_view k_bigtiff_little("II+\0", 4);
const std::string_view k_bigtiff_big("MM\0+", 4);

bool is_tiff(std::string_view head) noexcept {
    return head.starts_with(k_tiff_little) || head.starts_with(k_tiff_big) || head.starts_with(k_bigtiff_little) ||
           head.starts_with(k_bigtiff_big);
}
// A WebP starts "RIFF", its size in four bytes, "WEBP".
constexpr std::size_t k_webp_head = 12;

bool is_webp(std::string_view head) noexcept {
    return head.size() >= k_webp_head && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP";
}

class metadata_reader {
public:
    metadata_reader(byte_source& in, seekable_source* whole, text_sink& out, const reading_limits& limits)
        : m_in(in), m_whole(whole), m_out(out), m_limits(limits) {}

    bool run() {
        std::string head;
        m_in.read(k_webp_head, head);
        m_in.put_back(head);
        // Each format's reader begins past its signature, except TIFF's, which is read by offset.
        if (head.starts_with(k_jpeg)) {
            m_in.skip(k_jpeg.size());
            jpeg();
        } else if (head.starts_with(k_png)) {
            m_in.skip(k_png.size());
            png();
        } else if (head.starts_with(k_gif87) || head.starts_with(k_gif89)) {
            m_in.skip(k_gif89.size());
            gif();
        } else if (is_webp(head)) {
            m_in.skip(k_webp_head);
            webp();
        } else if (is_tiff(head)) {
            tiff();
        }
        return m_going && text("\n");
    }

private:
    // Hands piece on in bounded pieces: a field may expand to max_member_bytes, and the run
    // answers the window between two pieces.
    bool text(std::string_view piece) {
        constexpr std::size_t most = std::size_t{64} << 10;
        while (m_going && !piece.empty()) {
            m_going = m_out.text(piece.substr(0, most));
            piece.remove_prefix(std::min(piece.size(), most));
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
    void xmp(std::string_view packet) { m_going = m_going && read_xmp_packet(packet, m_out); }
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

    void gif();
    void gif_extension(int label);
    bool skip_colour_table(char flags);
    bool gif_sub_blocks(std::string* keep, bool with_lengths);
    void webp();
    void tiff();
    void exif(std::string_view tiff) {
        memory_tiff bytes(tiff);
        tiff_fields(bytes);
    }
    void tiff_fields(tiff_bytes& bytes);
    void field_text(const tiff_field& field);

    byte_reader m_in;
    seekable_source* m_whole;
    text_sink& m_out;
    const reading_limits& m_limits;
    bool m_going = true;
};

// GIF: the screen's colour table, then blocks: extensions (an application's, a comment),
// pictures with their colour tables and coded pixels, passed over by their sub-blocks.
void metadata_reader::gif() {
    std::string screen;
    if (!m_in.read(7, screen) || !skip_colour_table(screen[4])) {
        return;
    }
    while (m_going) {
        const int block = m_in.byte();
        if (block == 0x21) {
            const int label = m_in.byte();
            if (label < 0) {
                return;
            }
            gif_extension(label);
        } else if (block == 0x2C) {
            std::string descriptor;
            if (!m_in.read(9, descriptor) || !skip_colour_table(descriptor[8]) || m_in.byte() < 0 ||
                !gif_sub_blocks(nullptr, false)) {
                return;
            }
        } else {
            return; // the trailer, or bytes no GIF holds
        }
    }
}

bool metadata_reader::skip_colour_table(char flags) {
    const auto f = static_cast<unsigned char>(flags);
    return (f & 0x80) == 0 || m_in.skip(std::uint64_t{3} << ((f & 0x07) + 1));
}

void metadata_reader::gif_extension(int label) {
    constexpr std::string_view xmp_application = "XMP DataXMP";
    if (label == 0xFF) {
        const int size = m_in.byte();
        std::string id;
        if (size < 0 || !m_in.read(static_cast<std::size_t>(size), id)) {
            return;
        }
        if (id == xmp_application) {
            // The packet is written as it is, its bytes taken for the lengths of sub-blocks,
            // and a trailer of lengths counting down to 0 closes it; so the bytes, lengths
            // and all, are the packet.
            std::string packet;
            if (gif_sub_blocks(&packet, true)) {
                xmp(packet);
            }
            return;
        }
        gif_sub_blocks(nullptr, false);
    } else if (label == 0xFE) {
        std::string comment;
        if (gif_sub_blocks(&comment, false)) {
            line(latin1_to_utf8(comment));
        }
    } else {
        gif_sub_blocks(nullptr, false);
    }
}

// Reads sub-blocks to the empty one that ends them, keeping their bytes (with their lengths
// too when asked) in keep up to k_max_xmp_packet; false when the GIF ends first.
bool metadata_reader::gif_sub_blocks(std::string* keep, bool with_lengths) {
    for (;;) {
        const int size = m_in.byte();
        if (size <= 0) {
            return size == 0;
        }
        const auto n = static_cast<std::size_t>(size);
        if (keep != nullptr && keep->size() + n + 1 > k_max_xmp_packet) {
            keep = nullptr; // cut at the limit: the rest is passed over
        }
        if (keep == nullptr) {
            if (!m_in.skip(n)) {
                return false;
            }
            continue;
        }
        if (with_lengths) {
            keep->push_back(static_cast<char>(size));
        }
        if (!m_in.read(n, *keep)) {
            return false;
        }
    }
}

// WebP: RIFF chunks, each its four-character name, its size (little-endian) and its data,
// padded to even; "XMP " and "EXIF" hold the metadata, the others pixels and animation.
void metadata_reader::webp() {
    constexpr std::string_view exif_mark("Exif\0\0", 6);
    std::string chunk;
    while (m_going) {
        chunk.clear();
        if (!m_in.read(8, chunk)) {
            return;
        }
        const std::string name = chunk.substr(0, 4);
        std::uint32_t size = 0;
        for (int i = 3; i >= 0; --i) {
            size = (size << 8) | static_cast<unsigned char>(chunk[4 + static_cast<std::size_t>(i)]);
        }
        const std::uint64_t padded = std::uint64_t{size} + (size & 1);
        const bool wanted = name == "XMP " || name == "EXIF";
        const std::size_t take =
            wanted ? std::min<std::size_t>(size, name == "EXIF" ? k_max_chunk : k_max_xmp_packet) : 0;
        chunk.clear();
        const bool whole = m_in.read(take, chunk);
        if (name == "XMP ") {
            xmp(chunk);
        } else if (name == "EXIF") {
            exif(std::string_view(chunk).starts_with(exif_mark) ? std::string_view(chunk).substr(exif_mark.size())
                                                                : std::string_view(chunk));
        }
        if (!whole || !m_in.skip(padded - take)) {
            return;
        }
    }
}

// A TIFF file is read by offset: in place when it is a file of the run, else held up to
// k_max_chunk (a member's directories past that are not reached).
void metadata_reader::tiff() {
    if (m_whole != nullptr && m_whole->seek(0, SEEK_SET) == 0) {
        seekable_tiff bytes(*m_whole);
        tiff_fields(bytes);
        return;
    }
    std::string held;
    m_in.read(k_max_chunk, held);
    memory_tiff bytes(held);
    tiff_fields(bytes);
}

void metadata_reader::tiff_fields(tiff_bytes& bytes) {
    constexpr std::uint16_t ascii = 2;
    const auto wanted = [](std::uint16_t tag, std::uint16_t type) {
        return type == ascii || tag == k_user_comment || tag == k_xml_packet || (tag >= k_xp_first && tag <= k_xp_last);
    };
    walk_tiff(bytes, wanted, [this](const tiff_field& field) {
        field_text(field);
        return m_going;
    });
}

void metadata_reader::field_text(const tiff_field& field) {
    const std::string_view value = field.value;
    if (field.tag == k_xml_packet) {
        xmp(value);
    } else if (field.tag == k_user_comment) {
        // Eight bytes name the comment's encoding.
        if (value.size() < 8) {
            return;
        }
        const std::string_view code = value.substr(0, 8);
        const std::string_view comment = value.substr(8);
        if (code == std::string_view("UNICODE\0", 8)) {
            line(utf16_to_utf8(comment, field.little_endian));
        } else {
            line(comment);
        }
    } else if (field.tag >= k_xp_first && field.tag <= k_xp_last) {
        line(utf16_to_utf8(value, true)); // XPTitle, XPComment, XPAuthor, XPKeywords, XPSubject
    } else {
        line(value); // Artist, Copyright, ImageDescription and the other ASCII fields
    }
}

} // namespace

bool looks_like_picture_with_metadata(std::string_view head) {
    return head.starts_with(k_png) || head.starts_with(k_jpeg) || head.starts_with(k_gif87) ||
           head.starts_with(k_gif89) || is_webp(head) || is_tiff(head);
}

bool read_picture_metadata(byte_source& in, text_sink& out, const reading_limits& limits, seekable_source* whole) {
    metadata_reader reader(in, whole, out, limits);
    return reader.run();
}
