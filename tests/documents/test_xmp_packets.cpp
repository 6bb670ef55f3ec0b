/*
 * Checks that addresses in XMP metadata are read out of raw bytes, and that look-alike bytes
 * around the packets are not. Small builders make a packet, a big-endian number and a whole TIFF;
 * the data slots combine them into rows of input and expected addresses. Two tests hand
 * read_xmp_packets to check_reading, which repeats each row with chunks of 1, 7 and 65536 bytes
 * and wants the same text each time. The last test writes a row's bytes to a temporary file and
 * runs inside_reader over it. Addresses are compared as ordered lists, so a repeated or misplaced
 * one fails the row.
 */
#include "documents/inside_reader.h"
#include "documents/picture_metadata.h"
#include "documents/xmp_packets.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/text_reader_util.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <string>

using namespace text_reader_test;

// Test columns and QFETCH carry their values by Qt metatype, and these two are not built-in ones.
// The declarations have to stay at global scope.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)

namespace {

// The creator goes in unescaped, so a caller may pass character references or even markup that
// closes one rdf:li and opens the next. The 200 spaces are the padding before the end marker; the
// row that cuts a packet short relies on them.
std::string packet(const std::string& creator) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>" +
           creator + "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>\n" +
           std::string(200, ' ') + "\n<?xpacket end=\"w\"?>";
}
// Bytes around packets that look like an address when scanned as they are: never read.
const std::string k_junk = "\x93\x01G@WT.com\x8A\x02 x@y.zz\x11\x7F";

// Most significant byte first: be(315, 2) gives 01 3B. Higher bytes that do not fit are dropped,
// and bytes must be at most 4, since a larger shift is undefined for a 32-bit value.
QByteArray be(quint32 v, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<char>((v >> (8 * (bytes - 1 - i))) & 0xFF);
    }
    return out;
}

// A big-endian TIFF as scanners write one: the header, its pixels (junk), then the
// directory, after them, with Artist and the XMP packet (XMLPacket) past it.
QByteArray tiff_file(const QByteArray& artist, const QByteArray& xmp) {
    // The junk is 21 bytes, so the pixels take 86016 and the directory starts at 8 + 86016 =
    // 86024. If the pixels were scanned as text, their look-alike addresses would spoil the
    // expected list.
    const QByteArray pixels = QByteArray::fromStdString(k_junk).repeated(4096);
    const quint32 ifd = 8 + static_cast<quint32>(pixels.size());
    // The directory is a 2-byte entry count, three 12-byte entries and a 4-byte offset of the next
    // directory. With it at 86024, the values start at 86066. Adding an entry means changing both
    // the 3 here and the count written after the pixels.
    const quint32 values = ifd + 2 + 3 * 12 + 4;
    QByteArray out = "MM" + be(42, 2) + be(ifd, 4) + pixels + be(3, 2);
    // Each entry is tag, type, count, then value or offset, and TIFF wants the tags in ascending
    // order. The strip offset is 8 because the pixels follow the 8-byte header directly.
    out += be(273, 2) + be(4, 2) + be(1, 4) + be(8, 4); // StripOffsets
    // An offset is right only for values longer than 4 bytes; TIFF keeps shorter ones in the entry
    // itself. Both arguments must therefore be longer than that.
    out += be(315, 2) + be(2, 2) + be(static_cast<quint32>(artist.size()), 4) + be(values, 4);
    out += be(700, 2) + be(1, 2) + be(static_cast<quint32>(xmp.size()), 4) +
           be(values + static_cast<quint32>(artist.size()), 4);
    // The zero says that no further directory follows. Artist must come before the packet, as the
    // offsets above assume.
    return out + be(0, 4) + artist + xmp;
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus _data and runs it once per row, so
// the two must be renamed together.
class test_xmp_packets : public QObject {
    Q_OBJECT

private slots:
    void finds_packets_data();
    void finds_packets();
    void passes_over_the_packet_read_already_data();
    void passes_over_the_packet_read_already();
    void reads_files_data();
    void reads_files();
};

void test_xmp_packets::finds_packets_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_lacks");

    QTest::newRow("packet among bytes, a character reference in it")
        << k_junk + packet("ann&#64;example.com") + k_junk << strings{"ann@example.com"}
        << strings{"xmpmeta", "&#64;", "x@y"};
    QTest::newRow("unwrapped x:xmpmeta")
        << k_junk + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>bo@example.com</a></x:xmpmeta>after@not.read"
        << strings{"bo@example.com"} << strings{"after@"};
    // The cut at 420 bytes falls inside the padding: the creator and closing tags are whole and
    // only the end marker is missing, so the third address still counts.
    QTest::newRow("two packets, a third cut by the end")
        << packet("one@example.com") + k_junk + packet("two@example.com") + packet("three@example.com").substr(0, 420)
        << strings{"one@example.com", "two@example.com", "three@example.com"} << strings{"x@y"};
    // The filler alone is as long as the limit, which puts late@ beyond it whatever the limit is.
    // The packet after it shows that the search goes on past a cut one.
    QTest::newRow("packet cut at the limit, the next one read")
        << packet("early@example.com</rdf:li><rdf:li>" + std::string(k_max_xmp_packet, ' ') + "late@example.com") +
               packet("next@example.com")
        << strings{"early@example.com", "next@example.com"} << strings{"late@"};
    std::string many;
    strings first;
    // Runs one past the limit: k_max_xmp_packets + 1 packets are written, but the last address is
    // left out of the expected list.
    for (int i = 0; i <= k_max_xmp_packets; ++i) {
        const std::string address = "p" + std::to_string(i) + "@example.com";
        many += packet(address);
        if (i < k_max_xmp_packets) {
            first.push_back(address);
        }
    }
    QTest::newRow("packets past the most read") << many << first << strings{};
    QTest::newRow("no packet: the bytes are not read")
        << k_junk + "plain@example.com" << strings{} << strings{"plain@"};
    // The explicit std::string matters: Qt Test would store a bare literal as a QString, which
    // does not match the column's type.
    QTest::newRow("only an end marker") << std::string("<?xpacket end=\"w\"?>end@example.com") << strings{}
                                        << strings{"end@"};
}

void test_xmp_packets::finds_packets() {
    QFETCH(std::string, bytes);
    QFETCH(strings, addresses);
    QFETCH(strings, text_lacks);
    leave_seed("xmp_", bytes);
    check_reading([](byte_source& in, text_sink& out) { return read_xmp_packets(in, out); }, bytes, addresses, {},
                  text_lacks);
}

// A PDF's reader gives its catalog's XMP itself; the search of its bytes must not give it again.
void test_xmp_packets::passes_over_the_packet_read_already_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("read_already");
    QTest::addColumn<strings>("addresses");

    const std::string a = packet("a@example.com");
    // Only one of the two equal packets is passed over, so the address is expected once, not zero
    // times. The line breaks and space around the packet read already must not stop the match.
    QTest::newRow("the one read already, of two alike, the stream's own bytes around it")
        << a + k_junk + a << "\n " + a + "\r\n"
        << strings{"a@example.com"};
    QTest::newRow("another packet than the one read already")
        << packet("b@example.com") << a << strings{"b@example.com"};
    // The match is on packets, not addresses: with no packet in what was read already, nothing is
    // passed over, though the address is the same.
    QTest::newRow("read already without a packet in it")
        << a << std::string("<rdf:RDF><rdf:li>a@example.com</rdf:li></rdf:RDF>") << strings{"a@example.com"};
    const std::string long_one =
        packet("early@example.com</rdf:li><rdf:li>" + std::string(k_max_xmp_packet, ' ') + "late@example.com");
    // Both copies exceed the limit, and they must still be recognised as the same packet, so not
    // even early@ is expected.
    QTest::newRow("the one read already cut at the limit")
        << long_one + packet("next@example.com") << long_one << strings{"next@example.com"};
}

void test_xmp_packets::passes_over_the_packet_read_already() {
    QFETCH(std::string, bytes);
    QFETCH(std::string, read_already);
    QFETCH(strings, addresses);
    check_reading([&](byte_source& in, text_sink& out) { return read_xmp_packets(in, out, read_already); }, bytes,
                  addresses, {}, {});
}

// Files of the run and members of a zip: the PDF's pages beside its XMP, a TIFF read by
// offset (a file) or held (a member), XMP found in the bytes of the other pictures.
void test_xmp_packets::reads_files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<strings>("addresses");

    const QByteArray xmp = QByteArray::fromStdString(packet("author&#64;pdf.org"));
    const QByteArray pdf = pdf_fixture::metadata_pdf(xmp, false);
    QTest::newRow("PDF with XMP") << pdf << strings{"page@pdf.org", "author@pdf.org"};
    QTest::newRow("PDF with XMP in a zip")
        << archive_fixture::zip({{"doc.pdf", pdf}}) << strings{"page@pdf.org", "author@pdf.org"};
    // The helper gives the catalog's XMP, and the search of the bytes does not give it again.
    QTest::newRow("PDF with compressed XMP")
        << pdf_fixture::metadata_pdf(xmp, true) << strings{"page@pdf.org", "author@pdf.org"};
    QTest::newRow("PDF with compressed XMP in a zip")
        << archive_fixture::zip({{"doc.pdf", pdf_fixture::metadata_pdf(xmp, true)}})
        << strings{"page@pdf.org", "author@pdf.org"};
    QTest::newRow("PDF with compressed XMP that has no packet around it")
        << pdf_fixture::metadata_pdf(
               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description>"
               "bare&#64;pdf.org</rdf:Description></rdf:RDF>",
               true)
        << strings{"page@pdf.org", "bare@pdf.org"};
    // Metadata streams other than the catalog's are found in the bytes only.
    QTest::newRow("PDF with compressed XMP and a page's own, uncompressed")
        << pdf_fixture::metadata_pdf(xmp, true, QByteArray::fromStdString(packet("pager@pdf.org")))
        << strings{"page@pdf.org", "author@pdf.org", "pager@pdf.org"};
    // The catalog's copy is passed over once in the search; the page's equal copy is still found,
    // hence author@ twice.
    QTest::newRow("PDF with the same XMP for its page as its catalog, uncompressed")
        << pdf_fixture::metadata_pdf(xmp, false, xmp) << strings{"page@pdf.org", "author@pdf.org", "author@pdf.org"};
    // Expected in the order title, author, producer, not the order written in the dictionary, and
    // the custom field is left out.
    QTest::newRow("PDF with Info fields")
        << pdf_fixture::metadata_pdf({}, true, {},
                                     "/Producer (made by pro@pdf.org) /Author (Ann ann@pdf.org) /Title " +
                                         pdf_fixture::utf16_string(QStringLiteral("J\u00f6rg jorg@pdf.org")) +
                                         " /Custom (not@pdf.org)")
        << strings{"page@pdf.org", "jorg@pdf.org", "ann@pdf.org", "pro@pdf.org"};
    const QByteArray tiff = tiff_file("Artist art@tiff.org", QByteArray::fromStdString(packet("xmp@tiff.org")));
    QTest::newRow("TIFF, directory after the pixels") << tiff << strings{"art@tiff.org", "xmp@tiff.org"};
    QTest::newRow("TIFF in a zip") << archive_fixture::zip({{"scan.tif", tiff}})
                                   << strings{"art@tiff.org", "xmp@tiff.org"};
    for (const picture_fixture::header& h : picture_fixture::other_headers()) {
        // Pictures recognised as having metadata of their own are skipped; these rows are for the
        // headers whose XMP has to be found by searching the bytes.
        if (looks_like_picture_with_metadata(h.bytes.toStdString())) {
            continue;
        }
        QTest::newRow(h.name) << h.bytes + picture_fixture::k_junk + QByteArray::fromStdString(packet("box@pic.org")) +
                                     picture_fixture::k_junk
                              << strings{"box@pic.org"};
    }
}

void test_xmp_packets::reads_files() {
    QFETCH(QByteArray, bytes);
    QFETCH(strings, addresses);
    QTemporaryDir dir;
    // The name has no extension, so it tells the reader nothing about the format.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing flushes QFile's buffer; without it the reader could see a short file.
    file.close();
    inside_reader reader;
    scanning_sink sink;
    QCOMPARE(reader.read(QFile::encodeName(file.fileName()).toStdString(), sink), document_reader::outcome::read);
    // Asking for the addresses also finishes the scanner, so it must come after the reading.
    QCOMPARE(sink.addresses(), addresses);
}

// Runs without a GUI application, so no display is needed. The moc output is included below it
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(test_xmp_packets)
#include "test_xmp_packets.moc"
