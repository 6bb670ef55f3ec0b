#include "documents/picture_metadata.h"
#include "tests/documents/text_reader_util.h"

#include <QByteArray>
#include <QTest>
#include <QtEndian>

#include <string>

using namespace text_reader_test;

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

std::string xmp(const std::string& creator) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>" +
           creator + "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// ---- PNG: chunks as written; CRCs are not checked, so zeros stand in for them. ----
std::string png_chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<quint32>(data.size())) + type + data + be32(0);
}
std::string png(const std::string& chunks) {
    return "\x89PNG\r\n\x1A\n" + png_chunk("IHDR", std::string(13, '\1')) + chunks +
           png_chunk("IDAT", "pixel@example.com") + png_chunk("IEND", "");
}

// ---- EXIF: a little-endian TIFF with IFD0 (Artist, Copyright, XPAuthor) and an Exif IFD
// (UserComment in UTF-16). ----
struct tiff_entry {
    quint16 tag;
    quint16 type;
    std::string value;
};
std::string tiff(const std::vector<tiff_entry>& ifd0, const std::vector<tiff_entry>& exif_ifd) {
    // Layout: header (8), IFD0, the Exif IFD, then the values.
    const quint32 ifd0_at = 8;
    const quint32 ifd0_size = 2 + 12 * static_cast<quint32>(ifd0.size() + 1) + 4;
    const quint32 exif_at = ifd0_at + ifd0_size;
    const quint32 exif_size = 2 + 12 * static_cast<quint32>(exif_ifd.size()) + 4;
    quint32 values_at = exif_at + exif_size;
    std::string values;
    const auto ifd = [&](const std::vector<tiff_entry>& entries, bool with_pointer) {
        std::string out = le16(static_cast<quint16>(entries.size() + (with_pointer ? 1 : 0)));
        for (const tiff_entry& e : entries) {
            out += le16(e.tag) + le16(e.type) + le32(static_cast<quint32>(e.value.size()));
            if (e.value.size() <= 4) {
                out += e.value + std::string(4 - e.value.size(), '\0');
            } else {
                out += le32(values_at + static_cast<quint32>(values.size()));
                values += e.value;
            }
        }
        if (with_pointer) {
            out += le16(0x8769) + le16(4) + le32(1) + le32(exif_at);
        }
        return out + le32(0);
    };
    const std::string first = ifd(ifd0, true);
    const std::string second = ifd(exif_ifd, false);
    return "II" + le16(42) + le32(ifd0_at) + first + second + values;
}
std::string sample_tiff() {
    return tiff({{0x013B, 2, std::string("Artist art@example.com", 23)},
                 {0x8298, 2, std::string("(c) copy@example.com", 21)},
                 {0x9C9D, 1, utf16le("xp@example.com") + std::string(2, '\0')}},
                {{0x9286, 7, std::string("UNICODE\0", 8) + utf16le("comment@example.com")}});
}

// ---- JPEG: segments, then the scan with its pixels. ----
std::string jpeg_segment(unsigned char marker, const std::string& data) {
    return std::string("\xFF") + static_cast<char>(marker) + be16(static_cast<quint16>(data.size() + 2)) + data;
}
std::string iptc_block(const std::string& by_line) {
    const std::string iptc = "\x1C\x02\x50" + be16(static_cast<quint16>(by_line.size())) + by_line;
    return std::string("Photoshop 3.0\0", 14) + "8BIM" + be16(0x0404) + std::string(2, '\0') +
           be32(static_cast<quint32>(iptc.size())) + iptc + (iptc.size() % 2 ? std::string(1, '\0') : "");
}
std::string jpeg(const std::string& segments) {
    return "\xFF\xD8" + jpeg_segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) + segments +
           jpeg_segment(0xDB, std::string(65, '\0')) + jpeg_segment(0xDA, std::string(10, '\0')) +
           "pixel@example.com \xFF\0 more@pixels.org" + "\xFF\xD9";
}

} // namespace

class test_picture_metadata : public QObject {
    Q_OBJECT

private slots:
    void reads_metadata_data();
    void reads_metadata();
    void recognises_pictures();
};

void test_picture_metadata::reads_metadata_data() {
    QTest::addColumn<std::string>("picture");
    QTest::addColumn<qulonglong>("max_member_bytes");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_lacks");

    const qulonglong big = reading_limits{}.max_member_bytes;
    const strings exif_found{"art@example.com", "copy@example.com", "xp@example.com", "comment@example.com"};
    QTest::newRow("PNG tEXt in Latin-1") << png(png_chunk("tEXt", std::string("Author\0ann@example.com caf\xE9", 28)))
                                         << big << strings{"ann@example.com"} << strings{"pixel"};
    QTest::newRow("PNG zTXt") << png(png_chunk("zTXt", std::string("Comment\0\0", 9) + zlib("zed@example.com"))) << big
                              << strings{"zed@example.com"} << strings{};
    QTest::newRow("PNG iTXt, plain and compressed")
        << png(png_chunk("iTXt", std::string("Author\0\0\0en\0Autor\0", 19) + "ivy@example.com") +
               png_chunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + zlib("jo@example.com")))
        << big << strings{"ivy@example.com", "jo@example.com"} << strings{};
    QTest::newRow("PNG XMP with a character reference")
        << png(png_chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp("kim&#64;example.com"))) << big
        << strings{"kim@example.com"} << strings{"xmpmeta", "&#64;"};
    QTest::newRow("PNG eXIf") << png(png_chunk("eXIf", sample_tiff())) << big << exif_found << strings{};
    QTest::newRow("PNG zTXt bomb cut at max_member_bytes")
        << png(png_chunk("zTXt", std::string("Comment\0\0", 9) + zlib(std::string(4 << 20, ' ') + "far@example.com")) +
               png_chunk("tEXt", std::string("Author\0near@example.com", 23)))
        << qulonglong{1 << 20} << strings{"near@example.com"} << strings{"far@"};
    QTest::newRow("PNG cut inside a text chunk")
        << png(png_chunk("tEXt", std::string("Author\0ann@example.com", 22))).substr(0, 33 + 8 + 22 - 4) << big
        << strings{"ann@example"} << strings{".com"};
    QTest::newRow("PNG chunk longer than the file")
        << std::string("\x89PNG\r\n\x1A\n") + be32(0x7FFFFFFF) + "IDAT" + "pixel@example.com" << big << strings{}
        << strings{"pixel"};
    QTest::newRow("JPEG EXIF") << jpeg(jpeg_segment(0xE1, std::string("Exif\0\0", 6) + sample_tiff())) << big
                               << exif_found << strings{"pixel", "more@"};
    QTest::newRow("JPEG XMP") << jpeg(jpeg_segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                                             xmp("lee&#x40;example.com")))
                              << big << strings{"lee@example.com"} << strings{"pixel"};
    QTest::newRow("JPEG IPTC") << jpeg(jpeg_segment(0xED, iptc_block("By max@example.com"))) << big
                               << strings{"max@example.com"} << strings{"pixel"};
    QTest::newRow("JPEG EXIF with an IFD that points to itself")
        << jpeg(jpeg_segment(0xE1, std::string("Exif\0\0", 6) + "II" + le16(42) + le32(8) + le16(1) + le16(0x8769) +
                                       le16(4) + le32(1) + le32(8) + le32(8)))
        << big << strings{} << strings{};
    QTest::newRow("JPEG cut inside a segment")
        << jpeg(jpeg_segment(0xED, iptc_block("By max@example.com"))).substr(0, 20 + 30) << big << strings{}
        << strings{};
}

void test_picture_metadata::reads_metadata() {
    QFETCH(std::string, picture);
    QFETCH(qulonglong, max_member_bytes);
    QFETCH(strings, addresses);
    QFETCH(strings, text_lacks);
    leave_seed("picture_", picture);
    reading_limits limits;
    limits.max_member_bytes = max_member_bytes;
    const auto read = [&](byte_source& in, text_sink& out) { return read_picture_metadata(in, out, limits); };
    check_reading(read, picture, addresses, {}, text_lacks);
}

void test_picture_metadata::recognises_pictures() {
    QVERIFY(looks_like_picture_with_metadata("\x89PNG\r\n\x1A\nrest"));
    QVERIFY(looks_like_picture_with_metadata("\xFF\xD8\xFF\xE0"));
    QVERIFY(!looks_like_picture_with_metadata("\x89PNG\r\n"));
    QVERIFY(!looks_like_picture_with_metadata("GIF89a"));
}

QTEST_GUILESS_MAIN(test_picture_metadata)
#include "test_picture_metadata.moc"
