/*
 * Builds small PNG, JPEG, GIF, TIFF, BigTIFF and WebP pictures byte by byte and checks which
 * addresses and text read_picture_metadata takes out of them. The builders nest: a list of entries
 * becomes a TIFF, which goes into a chunk or segment, which goes into a whole picture. PNG, JPEG,
 * GIF and WebP pictures also carry an address in their pixel data, so a reader that strays out of
 * the metadata shows itself by "pixel". Each row is read as a stream, then with a seekable copy,
 * then once more to measure the pieces. Rows that cut a picture count bytes from these layouts, so
 * a changed header moves their cuts.
 */
#include "documents/picture_metadata.h"
#include "tests/documents/text_reader_util.h"

#include <QByteArray>
#include <QTest>
#include <QtEndian>

#include <string>

using namespace text_reader_test;

// Qt Test holds row values in a type-erased table, so column types that Qt does not know have to
// be declared before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)

namespace {

std::string be32(quint32 v) {
    std::string s(4, '\0');
    qToBigEndian(v, s.data());
    return s;
}
std::string be16(quint16 v) {
    std::string s(2, '\0');
    qToBigEndian(v, s.data());
    return s;
}
std::string le16(quint16 v) {
    std::string s(2, '\0');
    qToLittleEndian(v, s.data());
    return s;
}
std::string le32(quint32 v) {
    std::string s(4, '\0');
    qToLittleEndian(v, s.data());
    return s;
}
// Right for ASCII only: each character becomes its own byte and a zero, so "xp" gives 'x', 0, 'p',
// 0. No terminator is added; a caller that needs one appends two zero bytes.
std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
// A zlib stream, as PNG holds it: qCompress puts a length of four bytes before one.
std::string zlib(const std::string& bytes) {
    return qCompress(QByteArray::fromStdString(bytes)).mid(4).toStdString();
}

// The creator goes in unescaped, so a row can pass a character reference, or close the list item
// and open another as long_xmp does.
std::string xmp(const std::string& creator) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>" +
           creator + "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// ---- PNG: chunks as written; CRCs are not checked, so zeros stand in for them. ----
std::string png_chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, not the type or the CRC, so a chunk takes 12 bytes more
    // than its data.
    return be32(static_cast<quint32>(data.size())) + type + data + be32(0);
}
std::string png(const std::string& chunks) {
    // The signature (8 bytes) and the IHDR chunk (12 + 13) put the first of the given chunks at
    // offset 33, which the cut row below counts on.
    return "\x89PNG\r\n\x1A\n" + png_chunk("IHDR", std::string(13, '\1')) + chunks +
           png_chunk("IDAT", "pixel@example.com") + png_chunk("IEND", "");
}

// ---- EXIF and TIFF files: a TIFF with IFD0 and an Exif IFD it points to (its UserComment in
// UTF-16), in either byte order, classic or BigTIFF. A BigTIFF's words are eight bytes; its
// Exif pointer is an IFD8 when little-endian and a LONG (four bytes at the front of the word)
// when big-endian, as writers give both. ----
struct tiff_entry {
    quint16 tag;
    quint16 type;
    // The bytes as stored. Their number is written as the entry's count, which holds only for
    // types with elements of one byte, such as the 1, 2 and 7 used here.
    std::string value;
};
// Entries are written in the order given, not sorted by tag, and the Exif pointer comes last in
// IFD0. The pointer is there even when exif_ifd is empty; it then leads to an IFD of no entries.
std::string tiff(const std::vector<tiff_entry>& ifd0, const std::vector<tiff_entry>& exif_ifd, bool big = false,
                 bool bigtiff = false) {
    const auto u16 = [big](quint16 v) { return big ? be16(v) : le16(v); };
    const auto u32 = [big](quint32 v) { return big ? be32(v) : le32(v); };
    const auto word = [&](quint32 v) {
        if (!bigtiff) {
            return u32(v);
        }
        // The upper half of the eight bytes is zero, and it comes first in big-endian order and
        // last in little-endian order.
        return big ? be32(0) + be32(v) : le32(v) + le32(0);
    };
    // An entry is tag (2), type (2), count (w) and value or offset (w): 12 bytes in a classic
    // TIFF, 20 in a BigTIFF.
    const quint32 w = bigtiff ? 8 : 4;
    const quint32 head = bigtiff ? 16 : 8;
    const quint32 count_bytes = bigtiff ? 8 : 2;
    const quint32 entry = 4 + 2 * w;
    // Layout: header, IFD0, the Exif IFD, then the values.
    const quint32 ifd0_size = count_bytes + entry * static_cast<quint32>(ifd0.size() + 1) + w;
    // All sizes are settled before anything is written, as entries hold offsets to what comes
    // later. For sample_tiff, IFD0 has three entries and the pointer: 2 + 4 * 12 + 4 = 54 bytes,
    // so the Exif IFD is at 8 + 54 = 62, and the values start at 62 + 18 = 80.
    const quint32 exif_at = head + ifd0_size;
    const quint32 exif_size = count_bytes + entry * static_cast<quint32>(exif_ifd.size()) + w;
    quint32 values_at = exif_at + exif_size;
    std::string values;
    const auto ifd = [&](const std::vector<tiff_entry>& entries, bool with_pointer) {
        const auto n = static_cast<quint16>(entries.size() + (with_pointer ? 1 : 0));
        std::string out = bigtiff ? word(n) : u16(n);
        for (const tiff_entry& e : entries) {
            out += u16(e.tag) + u16(e.type) + word(static_cast<quint32>(e.value.size()));
            // A value that fits the word stands in the entry itself, padded with zeros at its end
            // in both byte orders; a longer one is appended to values and the entry holds its
            // offset from the start of the TIFF.
            if (e.value.size() <= w) {
                out += e.value + std::string(w - e.value.size(), '\0');
            } else {
                out += word(values_at + static_cast<quint32>(values.size()));
                values += e.value;
            }
        }
        if (with_pointer && bigtiff && big) {
            // The offset fills the front four bytes of the word. Read as one big-endian number of
            // eight bytes, the word would give the offset times 2^32, so the reader has to heed
            // the type.
            out += u16(0x8769) + u16(4) + word(1) + u32(exif_at) + u32(0);
        } else if (with_pointer) {
            out += u16(0x8769) + u16(bigtiff ? 18 : 4) + word(1) + word(exif_at);
        }
        // A next-IFD offset of zero ends the chain.
        return out + word(0);
    };
    // Both IFDs must be built before the return line joins the parts, because building them is
    // what fills values.
    const std::string first = ifd(ifd0, true);
    const std::string second = ifd(exif_ifd, false);
    const std::string header = bigtiff ? u16(43) + u16(8) + u16(0) + word(head) : u16(42) + u32(head);
    return (big ? std::string("MM") : std::string("II")) + header + first + second + values;
}
std::string sample_tiff() {
    return tiff({{0x013B, 2, std::string("Artist art@example.com", 23)},
                 {0x8298, 2, std::string("(c) copy@example.com", 21)},
                 {0x9C9D, 1, utf16le("xp@example.com") + std::string(2, '\0')}},
                {{0x9286, 7, std::string("UNICODE\0", 8) + utf16le("comment@example.com")}});
}

// ---- JPEG: segments, then the scan with its pixels. ----
std::string jpeg_segment(unsigned char marker, const std::string& data) {
    // The length counts its own two bytes but not the marker, so data may hold at most 65533 bytes
    // before the 16-bit length overflows.
    return std::string("\xFF") + static_cast<char>(marker) + be16(static_cast<quint16>(data.size() + 2)) + data;
}
std::string iptc_block(const std::string& by_line) {
    const std::string iptc = "\x1C\x02\x50" + be16(static_cast<quint16>(by_line.size())) + by_line;
    return std::string("Photoshop 3.0\0", 14) + "8BIM" + be16(0x0404) + std::string(2, '\0') +
           be32(static_cast<quint32>(iptc.size())) + iptc + (iptc.size() % 2 ? std::string(1, '\0') : "");
}
std::string jpeg(const std::string& segments) {
    // The start marker (2 bytes) and the JFIF segment (2 + 2 + 14) put the first of the given
    // segments at offset 20.
    return "\xFF\xD8" + jpeg_segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) + segments +
           jpeg_segment(0xDB, std::string(65, '\0')) + jpeg_segment(0xDA, std::string(10, '\0')) +
           "pixel@example.com \xFF\0 more@pixels.org" + "\xFF\xD9";
}

// ---- GIF: a screen with a colour table, blocks, a picture, the trailer. ----
std::string sub_blocks(const std::string& data) {
    std::string out;
    // A length is one byte, so a piece holds at most 255 bytes. Empty data gives just the closing
    // zero, and data of exactly 255 bytes gets no empty piece before it.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string piece = data.substr(at, 255);
        out += static_cast<char>(piece.size()) + piece;
    }
    return out + '\0';
}
// An XMP packet as GIF holds it: written as it is, then the trailer whose lengths count down.
std::string gif_xmp(const std::string& packet) {
    std::string trailer(1, '\1');
    // A reader that takes the packet for sub-blocks lands somewhere in this trailer. From a
    // nonzero byte v it skips v bytes and comes to the final zero: from 3 it skips 2, 1 and 0. So
    // the block ends properly wherever it lands.
    for (int b = 0xFF; b >= 0; --b) {
        trailer += static_cast<char>(b);
    }
    return "\x21\xFF\x0BXMP DataXMP" + packet + trailer + '\0';
}
std::string gif_comment(const std::string& text) {
    return "\x21\xFE" + sub_blocks(text);
}
std::string gif(const std::string& blocks) {
    const std::string colours = "x@y.zz"; // two entries of the colour table: junk, never text
    const std::string picture =
        "\x2C" + le16(0) + le16(0) + le16(2) + le16(1) + std::string("\0\x02", 2) + sub_blocks("pixel@example.com");
    // One picture stands before the blocks and one after, so the reader has to pass over the
    // colour table and pixel data to reach the metadata. The blocks start at 19 + 30 = 49.
    return "GIF89a" + le16(2) + le16(1) + std::string("\x80\0\0", 3) + colours + picture + blocks + picture + "\x3B";
}

// ---- WebP: RIFF chunks, padded to even. ----
std::string riff_chunk(const std::string& name, const std::string& data) {
    // The size leaves out the padding byte, so a reader has to skip one byte more after a chunk of
    // odd size.
    return name + le32(static_cast<quint32>(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string webp(const std::string& chunks) {
    // The ten VP8X bytes are zero, so no flag there announces EXIF or XMP; the rows expect both to
    // be found all the same.
    const std::string body =
        "WEBP" + riff_chunk("VP8X", std::string(10, '\0')) + riff_chunk("VP8 ", "pixel@example.com") + chunks;
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

// An XMP packet longer than the packets read: what lies past k_max_xmp_packet is not read.
std::string long_xmp() {
    // Two list items, with just over 1 MiB of spaces between their addresses, so a cut at the
    // limit keeps the early one whole and loses the late one.
    return xmp("early@example.com</rdf:li><rdf:li>" + std::string((1 << 20) + 4096, ' ') + "late@example.com");
}

} // namespace

class test_picture_metadata : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: it calls the slot with the _data suffix first, then
    // reads_metadata once for each row.
    void reads_metadata_data();
    void reads_metadata();
    void recognises_pictures();
};

void test_picture_metadata::reads_metadata_data() {
    QTest::addColumn<std::string>("picture");
    QTest::addColumn<qulonglong>("max_member_bytes");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_lacks");

    // The default limit, used by every row but the zTXt bomb, which sets its own.
    const qulonglong big = reading_limits{}.max_member_bytes;
    const strings exif_found{"art@example.com", "copy@example.com", "xp@example.com", "comment@example.com"};
    // Literals with NUL bytes inside are given a length here and below, since a plain conversion
    // to std::string would end at the first NUL.
    QTest::newRow("PNG tEXt in Latin-1") << png(png_chunk("tEXt", std::string("Author\0ann@example.com caf\xE9", 28)))
                                         << big << strings{"ann@example.com"} << strings{"pixel"};
    QTest::newRow("PNG zTXt") << png(png_chunk("zTXt", std::string("Comment\0\0", 9) + zlib("zed@example.com"))) << big
                              << strings{"zed@example.com"} << strings{};
    // The byte after the keyword's NUL is the compression flag: 0 in the first chunk, and 1 in the
    // second, whose text is a zlib stream.
    QTest::newRow("PNG iTXt, plain and compressed")
        << png(png_chunk("iTXt", std::string("Author\0\0\0en\0Autor\0", 19) + "ivy@example.com") +
               png_chunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + zlib("jo@example.com")))
        << big << strings{"ivy@example.com", "jo@example.com"} << strings{};
    QTest::newRow("PNG XMP with a character reference")
        << png(png_chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp("kim&#64;example.com"))) << big
        << strings{"kim@example.com"} << strings{"xmpmeta", "&#64;"};
    QTest::newRow("PNG eXIf") << png(png_chunk("eXIf", sample_tiff())) << big << exif_found << strings{};
    // The text inflates to 4 MiB of spaces before its address while the limit is 1 MiB, so far@ is
    // never reached. The near@ in the next chunk shows that the cut ends one text, not the
    // picture.
    QTest::newRow("PNG zTXt bomb cut at max_member_bytes")
        << png(png_chunk("zTXt", std::string("Comment\0\0", 9) + zlib(std::string(4 << 20, ' ') + "far@example.com")) +
               png_chunk("tEXt", std::string("Author\0near@example.com", 23)))
        << qulonglong{1 << 20} << strings{"near@example.com"} << strings{"far@"};
    QTest::newRow("PNG tEXt of 2 MiB, handed on in pieces")
        << png(png_chunk("tEXt", std::string("Comment\0", 8) + std::string(2 << 20, ' ') + "end@example.com")) << big
        << strings{"end@example.com"} << strings{};
    // 33 bytes come before the chunk, 8 are its length and type, and 22 its data; four fewer take
    // off ".com". What was there before the cut is still handed on.
    QTest::newRow("PNG cut inside a text chunk")
        << png(png_chunk("tEXt", std::string("Author\0ann@example.com", 22))).substr(0, 33 + 8 + 22 - 4) << big
        << strings{"ann@example"} << strings{".com"};
    QTest::newRow("PNG chunk longer than the file")
        << std::string("\x89PNG\r\n\x1A\n") + be32(0x7FFFFFFF) + "IDAT" + "pixel@example.com" << big << strings{}
        << strings{"pixel"};
    QTest::newRow("JPEG EXIF") << jpeg(jpeg_segment(0xE1, std::string("Exif\0\0", 6) + sample_tiff())) << big
                               << exif_found << strings{"pixel", "more@"};
    // The hexadecimal form of the reference, where the other rows use the decimal one.
    QTest::newRow("JPEG XMP") << jpeg(jpeg_segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                                             xmp("lee&#x40;example.com")))
                              << big << strings{"lee@example.com"} << strings{"pixel"};
    QTest::newRow("JPEG IPTC") << jpeg(jpeg_segment(0xED, iptc_block("By max@example.com"))) << big
                               << strings{"max@example.com"} << strings{"pixel"};
    // The only IFD is at 8, and both its Exif pointer and its next offset are 8. The row passes
    // only if the reader comes to an end.
    QTest::newRow("JPEG EXIF with an IFD that points to itself")
        << jpeg(jpeg_segment(0xE1, std::string("Exif\0\0", 6) + "II" + le16(42) + le32(8) + le16(1) + le16(0x8769) +
                                       le16(4) + le32(1) + le32(8) + le32(8)))
        << big << strings{} << strings{};
    // The segment starts at 20, and 30 bytes of it are left: marker and length (4), then 14 + 4 +
    // 2 + 2 + 4 up to the end of the resource size. No byte of the by-line remains.
    QTest::newRow("JPEG cut inside a segment")
        << jpeg(jpeg_segment(0xED, iptc_block("By max@example.com"))).substr(0, 20 + 30) << big << strings{}
        << strings{};

    QTest::newRow("GIF XMP and comment") << gif(gif_xmp(xmp("gil&#64;example.com")) +
                                                gif_comment("Made by cam@example.com"))
                                         << big << strings{"gil@example.com", "cam@example.com"}
                                         << strings{"pixel", "x@y", "DataXMP"};
    // The comment after the packet must still be found, so the part of the packet past the limit
    // has to be skipped, not taken for the end of the picture.
    QTest::newRow("GIF XMP cut at the limit") << gif(gif_xmp(long_xmp()) + gif_comment("after@example.com")) << big
                                              << strings{"early@example.com", "after@example.com"} << strings{"late@"};
    // The block starts at 49 and its packet at 49 + 14 = 63, so 60 bytes end within the
    // identifier, after "XMP Data".
    QTest::newRow("GIF cut inside its XMP")
        << gif(gif_xmp(xmp("gil@example.com"))).substr(0, 60) << big << strings{} << strings{};
    // The value under 0x8773 must not be handed on as text; its "pixel" is what the rows check
    // for.
    const std::vector<tiff_entry> tiff_text{{0x013B, 2, std::string("Artist tia@example.com", 23)},
                                            {0x8298, 2, std::string("(c) tic@example.com", 20)},
                                            {0x010E, 2, std::string("About tid@example.com", 22)},
                                            {0x8773, 7, "pixel@example.com"},
                                            {700, 1, xmp("tix&#64;example.com")}};
    const strings tiff_found{"tia@example.com", "tic@example.com", "tid@example.com", "tix@example.com"};
    QTest::newRow("TIFF little-endian") << tiff(tiff_text, {}) << big << tiff_found << strings{"pixel", "xmpmeta"};
    QTest::newRow("TIFF big-endian") << tiff(tiff_text, {}, true) << big << tiff_found << strings{"pixel"};
    QTest::newRow("TIFF with EXIF fields") << sample_tiff() << big << exif_found << strings{};
    // The artist's value lies behind the long packet, so it is found only if reading goes on past
    // the cut.
    QTest::newRow("TIFF XMLPacket cut at the limit")
        << tiff({{700, 7, long_xmp()}, {0x013B, 2, std::string("tia@example.com", 16)}}, {}) << big
        << strings{"early@example.com", "tia@example.com"} << strings{"late@"};
    // Six entries with the pointer make IFD0 78 bytes, the empty Exif IFD takes 6, and the values
    // start at 8 + 78 + 6 = 92. The artist's 23 bytes end at 115; of the next value only five are
    // left at 120.
    QTest::newRow("TIFF value past its end")
        << tiff(tiff_text, {}).substr(0, 120) << big << strings{"tia@example.com"} << strings{"pixel"};
    const std::vector<tiff_entry> exif_text{{0x9286, 7, std::string("ASCII\0\0\0", 8) + "bic@example.com"}};
    strings bigtiff_found = tiff_found;
    bigtiff_found.push_back("bic@example.com");
    QTest::newRow("BigTIFF little-endian, Exif pointer an IFD8")
        << tiff(tiff_text, exif_text, false, true) << big << bigtiff_found << strings{"pixel", "xmpmeta"};
    QTest::newRow("BigTIFF big-endian, Exif pointer a LONG")
        << tiff(tiff_text, exif_text, true, true) << big << bigtiff_found << strings{"pixel"};
    // Eight bytes are held in the entry of a BigTIFF, where a classic TIFF points to them.
    const std::vector<tiff_entry> short_values{{0x013B, 2, std::string("i@nl.ch", 8)},
                                               {0x8298, 2, std::string("(c) far@example.com", 20)}};
    QTest::newRow("BigTIFF value of eight bytes in its entry")
        << tiff(short_values, {}, true, true) << big << strings{"i@nl.ch", "far@example.com"} << strings{};
    // Header 16, entry count 8, three entries of 20 (the Exif pointer among them), next offset 8.
    QTest::newRow("BigTIFF cut after IFD0") << tiff(short_values, exif_text, false, true).substr(0, 92) << big
                                            << strings{"i@nl.ch"} << strings{"far@", "bic@"};
    QTest::newRow("BigTIFF with an IFD that points to itself")
        << "II" + le16(43) + le16(8) + le16(0) + le32(16) + le32(0) + le32(1) + le32(0) + le16(0x8769) + le16(18) +
               le32(1) + le32(0) + le32(16) + le32(0) + le32(16) + le32(0)
        << big << strings{} << strings{};
    // Bytes 4 and 5, after the byte order and the 43, give the size of an offset. With 4 there
    // instead of 8, nothing is read, although the rest is as in the little-endian row.
    QTest::newRow("BigTIFF with offsets of four bytes")
        << tiff(tiff_text, {}, false, true).replace(4, 2, le16(4)) << big << strings{} << strings{};
    QTest::newRow("WebP XMP and EXIF") << webp(riff_chunk("EXIF", std::string("Exif\0\0", 6) + sample_tiff()) +
                                               riff_chunk("XMP ", xmp("wes&#64;example.com")))
                                       << big
                                       << strings{"art@example.com", "copy@example.com", "xp@example.com",
                                                  "comment@example.com", "wes@example.com"}
                                       << strings{"pixel"};
    // The space at the end makes the packet's length odd, so the EXIF chunk is found only if the
    // padding byte is skipped.
    QTest::newRow("WebP EXIF without its mark, XMP of odd length")
        << webp(riff_chunk("XMP ", xmp("odd@example.com ")) + riff_chunk("EXIF", sample_tiff())) << big
        << strings{"odd@example.com", "art@example.com", "copy@example.com", "xp@example.com", "comment@example.com"}
        << strings{"pixel"};
    QTest::newRow("WebP XMP cut at the limit")
        << webp(riff_chunk("XMP ", long_xmp()) + riff_chunk("XMP ", xmp("next@example.com"))) << big
        << strings{"early@example.com", "next@example.com"} << strings{"late@"};
    // The size runs far past the end, but what is there of the XMP is still read.
    QTest::newRow("WebP chunk longer than the file") << webp("XMP " + le32(0x7FFFFFFF) + xmp("cut@example.com")) << big
                                                     << strings{"cut@example.com"} << strings{"pixel"};
}

void test_picture_metadata::reads_metadata() {
    QFETCH(std::string, picture);
    QFETCH(qulonglong, max_member_bytes);
    QFETCH(strings, addresses);
    QFETCH(strings, text_lacks);
    // Each row's picture is also handed to leave_seed, under the prefix "picture_".
    leave_seed("picture_", picture);
    reading_limits limits;
    limits.max_member_bytes = max_member_bytes;
    const auto read = [&](byte_source& in, text_sink& out) { return read_picture_metadata(in, out, limits); };
    check_reading(read, picture, addresses, {}, text_lacks);
    // A TIFF that is a file of the run is read by offset, and gives the same.
    const auto read_by_offset = [&](byte_source& in, text_sink& out) {
        // The copy is made anew for each call, so no reading position is carried from one run to
        // the next.
        memory_seekable whole(picture, 7);
        return read_picture_metadata(in, out, limits, &whole);
    };
    check_reading(read_by_offset, picture, addresses, {}, text_lacks);
    // The run answers the window between two pieces; a long field comes in many.
    memory_source in(picture);
    scanning_sink sink;
    read(in, sink);
    // The tEXt row of 2 MiB would break this bound if its text came in one piece.
    QVERIFY(sink.largest <= std::size_t{64} << 10);
}

void test_picture_metadata::recognises_pictures() {
    QVERIFY(looks_like_picture_with_metadata("\x89PNG\r\n\x1A\nrest"));
    QVERIFY(looks_like_picture_with_metadata("\xFF\xD8\xFF\xE0"));
    // The signature has to be complete: six of its eight bytes are not enough.
    QVERIFY(!looks_like_picture_with_metadata("\x89PNG\r\n"));
    QVERIFY(looks_like_picture_with_metadata("GIF89a"));
    // '*' is 42, the classic TIFF number in big-endian order; the '+' below is 43, that of
    // BigTIFF.
    QVERIFY(looks_like_picture_with_metadata(std::string("MM\0*", 4)));
    QVERIFY(looks_like_picture_with_metadata(std::string("RIFF\x24\0\0\0WEBPVP8 ", 16)));
    // RIFF alone does not decide: the name at offset 8 has to be WEBP.
    QVERIFY(!looks_like_picture_with_metadata(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)));
    QVERIFY(looks_like_picture_with_metadata(std::string("II+\0", 4))); // BigTIFF
    QVERIFY(looks_like_picture_with_metadata(std::string("MM\0+", 4)));
    QVERIFY(!looks_like_picture_with_metadata("II\xBC\x01")); // JPEG XR
}

// Runs on a QCoreApplication, as nothing here needs a display.
QTEST_GUILESS_MAIN(test_picture_metadata)
#include "test_picture_metadata.moc"
