/*
 * Runs inside_reader over files built on the spot and checks what text it hands over. A row's
 * bytes are written under m_dir and read from there into a sink, and the addresses, bytes, pieces
 * or member names gathered by the sink are compared with what the row expects. The rows take in
 * nested archives, documents, mails, pictures and compression bombs; other tests cover chunk
 * sizes, early stops, paths that cannot be read and the naming of members. The builders in the
 * unnamed namespace make the same bytes for the same arguments where they use random data, so the
 * expected values hold from run to run.
 */
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "core/module1.h"
#include "documents/inside_reader.h"
#include "pipeline/file_scan.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/member_sink.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

using namespace archive_fixture;
using strings = std::vector<std::string>;

// Needed for these types to be columns of a test table and to be fetched from it; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(strings)
Q_DECLARE_METATYPE(reading_limits)

namespace {

// Scans what the reader hands over as the run does, and keeps account of it.
class scanning_sink final : public text_sink {
public:
    // The count goes up before it is compared, so the first piece is number 1 and a stop_at of 0
    // never matches. Only the piece numbered stop_at gets false: a reader that went on regardless
    // would be told true for the next one, and pieces would show it.
    bool text(std::string_view piece) override {
        ++pieces;
        bytes += piece.size();
        if (keep) {
            kept.append(piece);
        }
        // One scanner runs through all the pieces, so an address cut between two of them is still
        // found. The other side of this is that the text of two members would join too, unless
        // something in the pieces parts them.
        m_scanner.feed(piece, m_batch);
        return pieces != stop_at;
    }
    // Call this once, after the reading has ended: finish settles an address that runs up to the
    // very last byte, which the scanner cannot know to be complete before. Repeated addresses stay
    // repeated, in the order found.
    strings addresses() {
        m_scanner.finish(m_batch);
        strings out;
        for (std::size_t i = 0; i < m_batch.size(); ++i) {
            out.emplace_back(m_batch[i]);
        }
        return out;
    }

    std::size_t stop_at = 0; // the piece after which the sink asks to end; 0 for never
    bool keep = false;
    std::string kept;
    std::size_t pieces = 0;
    std::uint64_t bytes = 0;

private:
    chunk_scanner m_scanner;
    email_batch m_batch;
};

// Limits small enough that a bomb costs little to make and to read.
reading_limits small_limits() {
    // The rows are sized against these numbers. A text of 2 MiB passes the member limit of 1 MiB
    // but not the total of 4 MiB, a nest of 8 zips passes the depth of 5, and a bomb of 32 MiB
    // passes both byte limits. Changing a value here means checking those rows again.
    reading_limits limits;
    limits.max_depth = 5;
    limits.max_member_bytes = std::uint64_t{1} << 20;
    limits.max_total_bytes = std::uint64_t{4} << 20;
    limits.max_ratio = 100;
    limits.max_ratio_floor = std::uint64_t{64} << 10;
    limits.max_parts = 1000;
    return limits;
}

// The measure for bytes that the reader should pass on untouched: the same bytes scanned in one
// go, with no reader between.
strings plain_scan(const QByteArray& bytes) {
    return module1::extract_emails(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Bytes that hardly compress; never an "@", so that they hold no address of their own.
QByteArray random_bytes(qsizetype size, quint32 seed) {
    // A fixed seed gives the same bytes on every run, so a row that fails can be run again with
    // the same input.
    QRandomGenerator random(seed);
    QByteArray out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random.bounded(256));
        if (c == '@') {
            c = ' ';
        }
    }
    return out;
}

// lines of a mail log, each naming one recipient, and those recipients in order.
std::pair<QByteArray, strings> mail_log(int lines) {
    QByteArray log;
    strings to;
    for (int i = 0; i < lines; ++i) {
        const std::string address = "user" + std::to_string(i) + "@mail" + std::to_string(i % 7) + ".example";
        log += "2024-05-0" + QByteArray::number(i % 9 + 1) + " delivered to=<" + QByteArray::fromStdString(address) +
               "> status=sent\n";
        to.push_back(address);
    }
    return {log, to};
}

// A zip nested depth deep: level n holds a text naming level n, then the zip of level n + 1.
QByteArray nest(int depth) {
    QByteArray inner;
    // Built from the inside out: each round wraps the zip of the round before. For a depth of 2,
    // the first round makes a zip with only level.txt, and the second puts its own level.txt and
    // that zip into another.
    for (int level = depth; level >= 1; --level) {
        QList<member> members{
            {"level.txt", "level " + QByteArray::number(level) + ": level" + QByteArray::number(level) + "@nest.org"}};
        // The innermost level has nothing to wrap, so it gets no next.zip. In the others the text
        // stands before the nested zip, which puts the addresses in order of level.
        if (!inner.isEmpty()) {
            members.append({"next.zip", inner});
        }
        inner = zip(members);
    }
    return inner;
}

strings nest_levels(int levels) {
    strings out;
    for (int level = 1; level <= levels; ++level) {
        out.push_back("level" + std::to_string(level) + "@nest.org");
    }
    return out;
}

QByteArray zeros(qsizetype size) {
    return QByteArray(size, '\0');
}

// head, then words of random letters up to size bytes: text that compresses as text does,
// not as a bomb.
QByteArray padded_text(const QByteArray& head, qsizetype size) {
    // The size is the seed, so two texts of the same size get the same letters behind heads of
    // equal length.
    QRandomGenerator random(static_cast<quint32>(size));
    QByteArray text = head;
    while (text.size() < size) {
        // One character in eight is a blank on average, the rest are a to z. With no @ among them,
        // the addresses come only from head or from what the caller adds behind.
        text += static_cast<char>(random.bounded(8) == 0 ? ' ' : 'a' + random.bounded(26));
    }
    return text;
}

// The body of a docx whose one address is split over two runs, as Word splits a word whose
// parts were typed or formatted apart: only the text of the paragraph holds it whole.
const QByteArray k_document_xml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
    "<w:p><w:r><w:t xml:space=\"preserve\">write to office@</w:t></w:r><w:r><w:t>docx.org</w:t></w:r></w:p>"
    "</w:body></w:document>";

// A docx, odt or epub whose text holds one address, with extra members after its text.
QByteArray docx(const QList<member>& extra = {}) {
    // The document's text goes in before the extra members, so in the rows its address is expected
    // ahead of theirs.
    return package_fixture::office_package(QList<member>{{"word/document.xml", k_document_xml}} + extra);
}

// The way LibreOffice and some libraries write it: the content types after the parts.
QByteArray docx_content_types_last() {
    return zip(
        {{"word/document.xml", k_document_xml},
         {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"}});
}

// The span ends right after the @, so the address is whole only once the markup is taken out; a
// scan of the XML as bytes would not find it.
QByteArray odt(const QList<member>& extra = {}) {
    return package_fixture::mimetype_package(
        "application/vnd.oasis.opendocument.text",
        QList<member>{{"content.xml",
                       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                       "<text:p>odt: <text:span>writer@</text:span>odt.org</text:p></office:text></office:body>"
                       "</office:document-content>"}} +
            extra);
}

// As in the odt, an inline element ends after the @, so the chapter has to be read as a page for
// the address to come out.
QByteArray epub(const QList<member>& extra = {}) {
    return package_fixture::mimetype_package(
        "application/epub+zip",
        QList<member>{{"OEBPS/chapter1.xhtml",
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>epub: <b>reader@</b>epub.org"
                       "</p></body></html>"}} +
            extra);
}

// A mail with a text part and a zip attached (or bytes of another kind, named and typed as a
// zip still), in base64 lines as mailers wrap them.
QByteArray mail_with_zip(const QByteArray& attached) {
    QByteArray base64 = attached.toBase64();
    QByteArray wrapped;
    // mid gives what is left when fewer than 76 characters remain, so the last line may be
    // shorter. Each line ends in CRLF, which the closing boundary needs since it has to begin a
    // line.
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        wrapped += base64.mid(at, 76) + "\r\n";
    }
    return "From: Sender <sender@mail.org>\r\n"
           "To: rcpt@mail.org\r\n"
           "Subject: the files\r\n"
           "Date: Mon, 6 May 2024 10:00:00 +0000\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
           "\r\n"
           "--b1\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n"
           "\r\n"
           "see the attachment, body@mail.org\r\n"
           "--b1\r\n"
           "Content-Type: application/zip\r\n"
           "Content-Disposition: attachment; filename=\"files.zip\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n" +
           wrapped + "--b1--\r\n";
}

// A tar whose member names are written as the bytes they are, whatever they hold.
QByteArray gnu_tar(const QList<member>& members) {
    return written_archive(ARCHIVE_FORMAT_TAR_GNUTAR, ARCHIVE_FILTER_NONE, members);
}

// A mail whose text comes before and after its attachments: a zip named by its
// Content-Disposition, and bytes named by nothing at all.
QByteArray mail_around_attachments(const QByteArray& zipped) {
    // The last attachment is the fourth part, after text, zip and text, which is why the row that
    // uses this mail expects it under "part 4". The epilogue stands behind the closing boundary,
    // outside every part, and its address is expected as the mail's own text.
    return "From: Sender <sender@mail.org>\r\n"
           "Subject: the files\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
           "\r\n"
           "--b1\r\n"
           "Content-Type: text/plain\r\n"
           "\r\n"
           "before, body@mail.org\r\n"
           "--b1\r\n"
           "Content-Type: application/zip\r\n"
           "Content-Disposition: attachment; filename=\"files.zip\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n" +
           zipped.toBase64() +
           "\r\n"
           "--b1\r\n"
           "Content-Type: text/plain\r\n"
           "\r\n"
           "after, after@mail.org\r\n"
           "--b1\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n" +
           QByteArray("nameless@part.org").toBase64() +
           "\r\n"
           "--b1--\r\n"
           "epilogue, epilogue@mail.org\r\n";
}

} // namespace

// Qt Test runs initTestCase first and then the other private slots in the order declared, calling
// a slot's _data method before it to fill its rows. All tests share one temporary directory and
// the file counter, while readers and sinks are made anew inside the tests.
class test_inside_reader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_the_text_inside_data();
    void reads_the_text_inside();
    void other_files_are_their_bytes_data();
    void other_files_are_their_bytes();
    void pictures_give_nothing_data();
    void pictures_give_nothing();
    void pictures_unticked_are_their_bytes_data();
    void pictures_unticked_are_their_bytes();
    void bombs_end_at_the_limits_data();
    void bombs_end_at_the_limits();
    void same_text_whatever_the_chunks_data();
    void same_text_whatever_the_chunks();
    void stops_when_the_sink_asks_data();
    void stops_when_the_sink_asks();
    void unreadable_paths_give_nothing();
    void names_the_member_of_each_text_data();
    void names_the_member_of_each_text();

private:
    std::string write(const QByteArray& bytes);
    // Must live as long as the tests do: its destructor removes the directory with the files
    // written into it.
    QTemporaryDir m_dir;
    int m_files = 0;
};

// A failure here keeps Qt Test from running the other slots, none of which could write its files
// without the directory.
void test_inside_reader::initTestCase() {
    QVERIFY(m_dir.isValid());
}

std::string test_inside_reader::write(const QByteArray& bytes) {
    return fixture_files::written(m_dir, m_files, bytes);
}

void test_inside_reader::reads_the_text_inside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<reading_limits>("limits");
    QTest::addColumn<strings>("expected");
    const reading_limits small = small_limits();

    // The members end and begin with addresses, so that one run into the next would show.
    const QList<member> notes{
        {"notes/", {}}, {"notes/a.txt", "write to anna@alpha.org"}, {"notes/b.txt", "bob@beta.net, carl@gamma.com"}};
    // The directory entry gives no text of its own. If the first member ran into the second, the
    // first address would swallow the name of the next and neither would match.
    const strings notes_found{"anna@alpha.org", "bob@beta.net", "carl@gamma.com"};
    QTest::newRow("tar.gz of text files") << tar_gz(notes) << small << notes_found;
    QTest::newRow("tar of text files") << tar(notes) << small << notes_found;
    QTest::newRow("zip of text files") << zip(notes) << small << notes_found;
    QTest::newRow("7z of text files") << seven_zip(notes) << small << notes_found;
    // Stored members stand readable in the zip's own bytes, yet each address must come out just
    // once, and as the member's text.
    QTest::newRow("zip stored, not deflated")
        << written_archive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, notes, "zip:compression=store") << small
        << notes_found;

    const QByteArray inner = zip({{"deep.txt", "deep@inner.net"}});
    // The nested zip is read where it stands: its address is expected between those of the members
    // before and after it.
    QTest::newRow("zip in a zip") << zip({{"first.txt", "first@outer.org"},
                                          {"inner.zip", inner},
                                          {"last.txt", "last@outer.org"}})
                                  << small << strings{"first@outer.org", "deep@inner.net", "last@outer.org"};
    QTest::newRow("zip in a tar.gz in a zip")
        << zip({{"a.txt", "a@top.org"}, {"b.tar.gz", tar_gz({{"inner.zip", inner}, {"c.txt", "c@middle.org"}})}})
        << small << strings{"a@top.org", "deep@inner.net", "c@middle.org"};
    QTest::newRow("7z in a zip") << zip({{"x.7z", seven_zip(notes)}, {"y.txt", "y@after.org"}}) << small
                                 << strings{"anna@alpha.org", "bob@beta.net", "carl@gamma.com", "y@after.org"};
    // Here the compressed stream holds no plain text but another archive, which has to be
    // recognised and opened in its turn.
    QTest::newRow("gz of a zip") << compressed(ARCHIVE_FILTER_GZIP, zip(notes)) << small << notes_found;

    // Beyond ASCII, and past the basic plane (a surrogate pair in UTF-16), around the addresses.
    const QString letter = QStringLiteral("Grüße — écrire à jean@example.fr 😀 ou marie@example.be\n");
    const strings letter_found{"jean@example.fr", "marie@example.be"};
    // The first flag of encoded picks UTF-32 over UTF-16 and the second big endian over little, as
    // the row names show.
    QTest::newRow("UTF-16 BE") << encoded(letter, false, true) << small << letter_found;
    QTest::newRow("UTF-16 LE with BOM") << encoded(letter, false, false) << small << letter_found;
    QTest::newRow("UTF-32 LE") << encoded(letter, true, false) << small << letter_found;
    QTest::newRow("UTF-32 BE") << encoded(letter, true, true) << small << letter_found;
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + letter.toUtf8() << small << letter_found;
    QTest::newRow("UTF-16 LE in a zip") << zip({{"u.txt", encoded(letter, false, false)}}) << small << letter_found;

    const auto [log, recipients] = mail_log(300);
    QTest::newRow(".gz log") << compressed(ARCHIVE_FILTER_GZIP, log) << small << recipients;
    QTest::newRow(".xz log") << compressed(ARCHIVE_FILTER_XZ, log) << small << recipients;
    QTest::newRow(".bz2 log") << compressed(ARCHIVE_FILTER_BZIP2, log) << small << recipients;
    QTest::newRow(".zst log") << compressed(ARCHIVE_FILTER_ZSTD, log) << small << recipients;
    QTest::newRow(".lz log") << compressed(ARCHIVE_FILTER_LZIP, log) << small << recipients;
    QTest::newRow(".lzma log") << compressed(ARCHIVE_FILTER_LZMA, log) << small << recipients;
    QTest::newRow(".lz4 log") << compressed(ARCHIVE_FILTER_LZ4, log) << small << recipients;
    QTest::newRow(".Z log") << compressed(ARCHIVE_FILTER_COMPRESS, log) << small << recipients;
    // Two layers of compression with no archive between them: what comes out of the first has to
    // be looked at again, not taken for text.
    QTest::newRow(".gz of a .xz log") << compressed(ARCHIVE_FILTER_GZIP, compressed(ARCHIVE_FILTER_XZ, log)) << small
                                      << recipients;

    // Cut inside the deflated data of the middle member: what comes before it is still read.
    const QByteArray three = zip({{"a.txt", "alpha@one.org"},
                                  {"b.bin", random_bytes(64 << 10, 1) + " beta@two.org"},
                                  {"c.txt", "gamma@three.org"}});
    // indexOf finds the name in the member's own header, ahead of its data. The 64 KiB of random
    // bytes hardly shrink, so 2000 bytes further on is still inside them and the address at their
    // end is cut away. The zip's directory, kept at the end of the file, is lost too, so the first
    // member has to be found from the front.
    QTest::newRow("truncated zip") << three.left(three.indexOf("b.bin") + 2000) << small << strings{"alpha@one.org"};
    const QByteArray three_tgz = tar_gz({{"a.txt", "alpha@one.org"},
                                         {"b.bin", random_bytes(1 << 20, 2) + " beta@two.org"},
                                         {"c.txt", "gamma@three.org"}});
    // The random member of 1 MiB makes up nearly the whole file, so half the size falls inside it:
    // the first member is complete, and the address behind the random bytes is not reached.
    QTest::newRow("truncated tar.gz") << three_tgz.left(three_tgz.size() / 2) << small << strings{"alpha@one.org"};

    // A compressed stream that does not decompress is noise, not text, whatever it seems to hold.
    QTest::newRow("damaged gzip") << QByteArray("\x1F\x8B\x08", 3) + QByteArray(6, '\0') + "\x03 not deflate, x@y.org"
                                  << small << strings{};
    // Read with the default limits. The expected list has as many levels as the default max_depth,
    // so the row holds only while that is no more than 20.
    QTest::newRow("20-deep nest of zips") << nest(20) << reading_limits{} << nest_levels(reading_limits{}.max_depth);
    // The limit is 5, so level1 to level5 are found and the zips nested below are not opened.
    QTest::newRow("nest deeper than small limits") << nest(8) << small << nest_levels(small.max_depth);

    QList<member> six;
    strings first_three;
    for (int i = 1; i <= 6; ++i) {
        six.append({"m" + QByteArray::number(i) + ".txt", "m" + QByteArray::number(i) + "@parts.org"});
        if (i <= 3) {
            first_three.push_back("m" + std::to_string(i) + "@parts.org");
        }
    }
    // Only the number of parts is lowered, so nothing else can be what ends the reading after the
    // third member.
    reading_limits three_parts = small;
    three_parts.max_parts = 3;
    QTest::newRow("members past max_parts") << zip(six) << three_parts << first_three;

    // The text is 2 MiB and the member limit 1 MiB: the address at the head is read, the one
    // behind the padding is not. The cut ends this member alone, so the next one is still read.
    QTest::newRow("member cut at max_member_bytes")
        << zip({{"long.txt", padded_text("early@long.org\n", 2 << 20) + "late@long.org"},
                {"next.txt", "next@after.org"}})
        << small << strings{"early@long.org", "next@after.org"};
    QList<member> four;
    for (int i = 1; i <= 4; ++i) {
        // 1536 << 10 is 1.5 MiB, and each address stands at the start of its member, so it is
        // found as soon as the member is begun.
        four.append(
            {"t" + QByteArray::number(i), padded_text("t" + QByteArray::number(i) + "@total.org\n", 1536 << 10)});
    }
    reading_limits wide_members = small;
    // Raised to 2 MiB so that no member of 1.5 MiB is cut by its own limit. The first two use 3
    // MiB of the total of 4, the third begins with 1 MiB left and runs out, and the fourth is
    // never read.
    wide_members.max_member_bytes = std::uint64_t{2} << 20;
    QTest::newRow("max_total_bytes spent in the third member")
        << zip(four) << wide_members << strings{"t1@total.org", "t2@total.org", "t3@total.org"};

    // The encrypted zip is itself a member of an open one. Not being able to read it must not end
    // the reading: the member behind it is still expected.
    QTest::newRow("encrypted members passed over")
        << zip({{"open1.txt", "open1@clear.org"},
                {"locked.zip",
                 written_archive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, {{"secret.txt", "secret@hidden.org"}},
                                 "zip:encryption=zipcrypt", "password")},
                {"open2.txt", "open2@clear.org"}})
        << small << strings{"open1@clear.org", "open2@clear.org"};
    QTest::newRow("empty zip") << zip({}) << small << strings{};
    QTest::newRow("zip of an empty member")
        << zip({{"empty.txt", {}}, {"full.txt", "full@zip.org"}}) << small << strings{"full@zip.org"};

    // The address is split over two runs in the XML, so finding it shows that the text of the
    // paragraph was read and not the bytes of the markup.
    const strings office{"office@docx.org"};
    QTest::newRow("docx") << docx() << small << office;
    QTest::newRow("docx with [Content_Types].xml last") << docx_content_types_last() << small << office;
    // Markup members such as styles and settings are nobody's text; as bytes they would give
    // what looks like an address.
    QTest::newRow("docx markup members give nothing")
        << package_fixture::office_package(
               {{"word/document.xml", k_document_xml},
                {"word/styles.xml", "<w:styles xmlns:w=\"urn:x\" w:id=\"font@styles.example\"/>"},
                {"customXml/item1.xml", "<x y=\"user@item.example\"/>"},
                {"word/media/notes.txt", "media@embedded.example"}})
        << small << strings{"office@docx.org", "media@embedded.example"};
    // The content decides, never the name: text named as a picture is still text.
    QTest::newRow("docx with text named as a picture")
        << docx({{"word/media/image1.png", "typed as text by png@named.example"}}) << small
        << strings{"office@docx.org", "png@named.example"};
    QTest::newRow("docx in a zip") << zip({{"notes.txt", "a@zip.org"}, {"report.docx", docx()}}) << small
                                   << strings{"a@zip.org", "office@docx.org"};
    QTest::newRow("docx, [Content_Types].xml last, in a tar.gz")
        << tar_gz({{"report.docx", docx_content_types_last()}}) << small << office;
    QTest::newRow(".gz of a docx") << compressed(ARCHIVE_FILTER_GZIP, docx()) << small << office;
    // The same address is expected twice, once from each document: the embedded one is opened and
    // read in full, and nothing drops repeats.
    QTest::newRow("docx embedded in a docx")
        << package_fixture::office_package(
               {{"word/document.xml", k_document_xml}, {"word/embeddings/inner.docx", docx()}})
        << small << strings{"office@docx.org", "office@docx.org"};
    const QByteArray pdf = pdf_fixture::hand_made_pdf({"page one to pdf1@doc.org", "page two to pdf2@doc.org"});
    const strings pages{"pdf1@doc.org", "pdf2@doc.org"};
    QTest::newRow("PDF") << pdf << small << pages;
    QTest::newRow("PDF in a tar.gz") << tar_gz({{"doc.pdf", pdf}}) << small << pages;
    QTest::newRow("odt") << odt() << small << strings{"writer@odt.org"};
    QTest::newRow("epub in a tar") << tar({{"book.epub", epub()}}) << small << strings{"reader@epub.org"};
    // The addresses come in the order of the mail: its From and To lines, the text part, then what
    // the attached zip holds.
    QTest::newRow("mail with a zip attached")
        << mail_with_zip(zip({{"attached.txt", "attached@zip.org"}})) << small
        << strings{"sender@mail.org", "rcpt@mail.org", "body@mail.org", "attached@zip.org"};
    QTest::newRow("mail with a docx attached")
        << mail_with_zip(docx()) << small
        << strings{"sender@mail.org", "rcpt@mail.org", "body@mail.org", "office@docx.org"};
    QTest::newRow("mail in a zip") << zip({{"saved.eml", mail_with_zip(docx())}}) << small
                                   << strings{"sender@mail.org", "rcpt@mail.org", "body@mail.org", "office@docx.org"};

    // libarchive's mtree reader would read the files a listing names from this machine's disk.
    const std::string secret = temp_tree::temp_path(m_dir) + "/secret.txt";
    // The file exists and holds an address of its own. Were the listing followed, that address
    // would turn up in the result and the row would fail; expected is only the one in the
    // listing's last line.
    temp_tree::write_file(secret, "secret@local.file");
    const QByteArray listing =
        "#mtree\n./x type=file contents=" + QByteArray::fromStdString(secret) + "\n# kept by listing@mtree.org\n";
    QTest::newRow(".gz of an mtree listing, read as its text")
        << compressed(ARCHIVE_FILTER_GZIP, listing) << small << strings{"listing@mtree.org"};

    // In RTF, \'40 is the byte 0x40, an @. The second address is spread over a bold group, an
    // italic group and plain text, and formatting must not break it.
    const QByteArray rtf = "{\\rtf1\\ansi ann\\'40rtf.org {\\b bob}{\\i @}rtf.org}";
    const strings rtf_found{"ann@rtf.org", "bob@rtf.org"};
    QTest::newRow("RTF") << rtf << small << rtf_found;
    QTest::newRow("RTF in a zip") << zip({{"letter.doc", rtf}}) << small << rtf_found;
    // In the quoted-printable line, =40 is an @ and an = at the line's end joins the next line on.
    // The second address is folded: the CRLF and the one blank after it go away. Both end up at
    // vcf.org.
    const QByteArray vcard = "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL;ENCODING=QUOTED-PRINTABLE:ann=40vc=\r\nf.org\r\n"
                             "EMAIL:bob@v\r\n cf.org\r\nEND:VCARD\r\n";
    const strings vcard_found{"ann@vcf.org", "bob@vcf.org"};
    QTest::newRow("vCard") << vcard << small << vcard_found;
    QTest::newRow("vCard with a UTF-8 mark in a tar.gz")
        << tar_gz({{"card", "\xEF\xBB\xBF" + vcard}}) << small << vcard_found;
    // The line is folded inside the domain, "i" and then " cs.org", so it has to be joined before
    // it is scanned to give ics.org.
    QTest::newRow("iCalendar") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nATTENDEE;CN=Carl:mailto:carl@i\r\n"
                                             " cs.org\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                               << small << strings{"carl@ics.org"};

    const QByteArray html = "<!DOCTYPE html><html><body><p>ivy&#64;html.org <a href=\"mailto:jo%40html.org\">Jo</a>"
                            "</p><script>x='hidden@html.org'</script></body></html>";
    // One address needs the character reference resolved and the other the link percent-decoded;
    // the one in the script is not expected.
    const strings html_found{"ivy@html.org", "jo@html.org"};
    QTest::newRow("HTML page") << html << small << html_found;
    QTest::newRow("HTML page in a zip") << zip({{"saved.htm", html}}) << small << html_found;

    // A PNG with an author in a text chunk, and an address among its pixels that is not read.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x17tEXtAuthor\0lu@png.org photo", 39) +
                           QByteArray(4, '\0') + QByteArray("\0\0\0\x0BIDATpx@pixel.or", 19) + QByteArray(4, '\0');
    // The text chunk's length, 0x17, is 23: "Author", a NUL and 16 bytes of text. The pixel
    // chunk's, 0x0B, is 11. Both checksums are zeros, so the row passes only if the reader does
    // not insist on them.
    QTest::newRow("PNG, its metadata only") << png << small << strings{"lu@png.org"};
    QTest::newRow("PNG in a zip") << zip({{"photo.bin", png}}) << small << strings{"lu@png.org"};

    const QByteArray text = "plain text with one@plain.org and two@plain.org\n";
    QTest::newRow("raw text") << text << small << plain_scan(text);
    const QByteArray binary = random_bytes(300 << 10, 3) + "bin@ary.org" + random_bytes(1000, 4);
    // The random bytes beside the address may be letters that lengthen it, so the expected list is
    // computed by a scan instead of written out.
    QTest::newRow("binary file") << binary << small << plain_scan(binary);
}

// Every row is read from a file through inside_reader, into a sink that scans as the run does.
void test_inside_reader::reads_the_text_inside() {
    QFETCH(QByteArray, bytes);
    QFETCH(reading_limits, limits);
    QFETCH(strings, expected);
    inside_reader reader(limits);
    scanning_sink sink;
    // The outcome is read for every row, the cut, damaged and encrypted ones too: a container that
    // breaks off ends its own text, and is not reported as a failure.
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    QCOMPARE(sink.addresses(), expected);
}

void test_inside_reader::other_files_are_their_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("mail x@y.org or z@w.org\r\n");
    QTest::newRow("3 MiB text, an address across chunks")
        << padded_text("a@b.org\n", (1 << 20) - 4) + "cross@chunk.org" + padded_text("\n", 2 << 20);
    QTest::newRow("binary with NULs") << random_bytes(100 << 10, 5) + QByteArray("\0bin@ary.org\0", 13);
    // With no mark in front, this is not taken for UTF-16: the NULs stay between the letters, and
    // the result is whatever a plain scan makes of that.
    QTest::newRow("UTF-16 without BOM") << QByteArray("a\0@\0b\0.\0o\0r\0g\0", 14);
    QTest::newRow("%PDF- later in the file") << QByteArray("files begin with %PDF- there, ask pdf@doc.org");
    // The first bytes of an archive, then none: it is no archive, so it is read as it is,
    // whole, however far past the limits of a member it goes.
    QTest::newRow("zip mark then text") << QByteArray("PK\3\4 and then plain text to pk@zip.org");
    QTest::newRow("7z mark then text") << QByteArray("7z\xBC\xAF\x27\x1C then text to seven@zip.org");
    // At over 2 MiB, this is twice the member limit, and the last address stands at the very end:
    // it is found only if the limits are not applied to a file read as its bytes.
    QTest::newRow("bzip2 mark then 2 MiB of text")
        << padded_text("BZh9 not bzip2 at all, bz@two.org", 2 << 20) + " end@bz.org";
    // Offset 257 is where a tar header holds its magic, so the first part is made exactly 257
    // bytes long. What surrounds the magic is letters, not a header.
    QTest::newRow("ustar at 257, 3 MiB without a tar header")
        << padded_text("tar@like.org ", 257).left(257) + padded_text("ustar and not a tar, x@tar.org", 3 << 20) +
               " end@tar.org";
}

// A file of no kind the reader knows gives exactly what the plain reading of its bytes gives,
// in the chunks that reading reads.
void test_inside_reader::other_files_are_their_bytes() {
    QFETCH(QByteArray, bytes);
    // The small limits are used on purpose: rows larger than a member's 1 MiB have to come through
    // whole all the same.
    inside_reader reader(small_limits());
    scanning_sink sink;
    sink.keep = true;
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    QVERIFY(sink.kept == bytes.toStdString());
    QCOMPARE(sink.addresses(), plain_scan(bytes));
    // The size divided by 1 MiB and rounded up. An empty file gives no piece, and the row of
    // 3145739 bytes, 11 more than 3 MiB, gives 4.
    QCOMPARE(sink.pieces, static_cast<std::size_t>((bytes.size() + (1 << 20) - 1) >> 20));
}

void test_inside_reader::pictures_give_nothing_data() {
    QTest::addColumn<QByteArray>("picture");
    // One row for each picture format of the fixtures, so a format added there is tested here
    // without further work.
    for (const picture_fixture::header& h : picture_fixture::all()) {
        QTest::newRow(h.name) << h.bytes;
    }
}

// A picture gives nothing wherever it is, known by its content whatever its name: alone, in
// an archive, in a document beside the document's text, attached to a mail.
void test_inside_reader::pictures_give_nothing() {
    QFETCH(QByteArray, picture);
    const QByteArray& p = picture;
    // One place a picture may stand in: what names it when a check fails, and expected lists the
    // addresses of the text around it.
    struct place {
        const char* what;
        QByteArray bytes;
        strings expected;
    };
    const strings office{"office@docx.org"};
    const QList<place> places{
        {"the file itself", p, {}},
        {"member of a zip", zip({{"image.png", p}, {"after.txt", "after@zip.org"}}), {"after@zip.org"}},
        {"member of a zip, named as text", zip({{"notes.txt", p}}), {}},
        {"member of a stored zip",
         written_archive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, {{"a", p}}, "zip:compression=store"),
         {}},
        {"member of a tar.gz", tar_gz({{"a/b.jpg", p}, {"c.txt", "c@tar.org"}}), {"c@tar.org"}},
        {"member of a 7z", seven_zip({{"photo", p}}), {}},
        {"in a .gz", compressed(ARCHIVE_FILTER_GZIP, p), {}},
        {"media and thumbnail of a docx",
         docx({{"word/media/image1.png", p}, {"docProps/thumbnail.jpeg", p}, {"word/media/notes.txt", "m@media.org"}}),
         {"office@docx.org", "m@media.org"}},
        {"docx in a zip", zip({{"report.docx", docx({{"word/media/image1.emf", p}})}}), office},
        {"thumbnail and pictures of an odt",
         odt({{"Thumbnails/thumbnail.png", p}, {"Pictures/10000000000000.jpg", p}}),
         {"writer@odt.org"}},
        {"cover of an epub", epub({{"OEBPS/images/cover.png", p}, {"OEBPS/cover.jpg", p}}), {"reader@epub.org"}},
        {"attached to a mail", mail_with_zip(p), {"sender@mail.org", "rcpt@mail.org", "body@mail.org"}},
        {"docx attached to a mail",
         mail_with_zip(docx({{"word/media/image2.png", p}})),
         {"sender@mail.org", "rcpt@mail.org", "body@mail.org", "office@docx.org"}},
    };
    for (const place& at : places) {
        // A new reader and sink for each place, so that nothing found in one can be counted in the
        // next.
        inside_reader reader(small_limits());
        scanning_sink sink;
        QCOMPARE(reader.read(write(at.bytes), sink), document_reader::outcome::read);
        const strings found = sink.addresses();
        // The message tells which place failed; the row name tells only the picture. The first
        // failure ends the row, so the places after it are not tried.
        QVERIFY2(found == at.expected, at.what);
    }
}

void test_inside_reader::pictures_unticked_are_their_bytes_data() {
    pictures_give_nothing_data();
}

// With reading inside documents off, the run reads a picture as every other file: as its
// bytes, the junk that looks like addresses included.
void test_inside_reader::pictures_unticked_are_their_bytes() {
    QFETCH(QByteArray, picture);
    // The picture is tried alone and inside a docx, as neither may be opened by a plain scan: of
    // the docx, too, only the zip's own bytes count.
    for (const QByteArray& bytes : {picture, docx({{"word/media/image1.png", picture}})}) {
        file_readers plain;
        email_batch batch;
        QVERIFY(scan_file(plain, write(bytes), batch));
        strings found;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            found.emplace_back(batch[i]);
        }
        QCOMPARE(found, plain_scan(bytes));
    }
    // Makes sure that the fixture holds something like an address. Without it, the rows that
    // expect nothing from a picture would pass even if its bytes were read.
    QVERIFY(!plain_scan(picture).empty());
}

void test_inside_reader::bombs_end_at_the_limits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<strings>("expected");
    // 32 MiB of zeros, 32 times the member limit and 8 times the total, which compress to very
    // little.
    const QByteArray bomb = zeros(32 << 20);
    // Zip members are compressed one by one, so the reader can leave the bomb and go on with the
    // member behind it.
    QTest::newRow("zip bomb between two members")
        << zip({{"a.txt", "a@before.org"}, {"bomb.bin", bomb}, {"c.txt", "c@after.org"}})
        << strings{"a@before.org", "c@after.org"};
    // Past a bomb in one compressed stream there is no way but through it: the stream ends there.
    QTest::newRow("tar.gz bomb between two members")
        << tar_gz({{"a.txt", "a@before.org"}, {"bomb.bin", bomb}, {"c.txt", "c@after.org"}}) << strings{"a@before.org"};
    // The address stands behind the zeros, so finding it would mean that the whole bomb had been
    // unpacked.
    QTest::newRow("gz bomb") << compressed(ARCHIVE_FILTER_GZIP, bomb + "end@bomb.org") << strings{};
    // The limit ends the xz stream inside the member, not the zip around it, so the last member is
    // still read.
    QTest::newRow("xz bomb in a zip") << zip({{"a.txt", "a@before.org"},
                                              {"bomb.xz", compressed(ARCHIVE_FILTER_XZ, bomb)},
                                              {"c.txt", "c@after.org"}})
                                      << strings{"a@before.org", "c@after.org"};
    QTest::newRow("bz2 bomb in a zip") << zip({{"bomb.bz2", compressed(ARCHIVE_FILTER_BZIP2, bomb)},
                                               {"c.txt", "c@after.org"}})
                                       << strings{"c@after.org"};
    // 42.zip in small: eight zips of eight bombs, each one harmless alone.
    const QByteArray one = zip({{"bomb.bin", bomb}});
    // Eight copies here and eight of the resulting zip below make 64 bombs of 32 MiB, 2 GiB if all
    // were unpacked, so the limits have to count over the whole nest and not for each zip anew.
    QList<member> eight;
    for (int i = 0; i < 8; ++i) {
        eight.append({"b" + QByteArray::number(i) + ".zip", one});
    }
    const QByteArray level = zip(eight);
    // The text comes first, so its address is read before any of the limits is used up.
    QList<member> top{{"top.txt", "top@nest.org"}};
    for (int i = 0; i < 8; ++i) {
        top.append({"l" + QByteArray::number(i) + ".zip", level});
    }
    QTest::newRow("nest of bombs") << zip(top) << strings{"top@nest.org"};
}

// A bomb is read up to the limits and no further, and the file after it is read as ever.
void test_inside_reader::bombs_end_at_the_limits() {
    QFETCH(QByteArray, bytes);
    QFETCH(strings, expected);
    const reading_limits limits = small_limits();
    inside_reader reader(limits);
    scanning_sink sink;
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    QCOMPARE(sink.addresses(), expected);
    // The text handed over may pass the total by 64 KiB at most: 4194304 + 65536 = 4259840 bytes.
    QVERIFY2(sink.bytes <= limits.max_total_bytes + (64 << 10), std::to_string(sink.bytes).c_str());

    // The same reader takes the next file. What the bomb used up must not count against it, so the
    // limits have to start afresh with each call of read.
    scanning_sink next;
    QCOMPARE(reader.read(write(zip({{"n.txt", "next@file.org"}})), next), document_reader::outcome::read);
    QCOMPARE(next.addresses(), strings{"next@file.org"});

    // The ratio alone stops each bomb long before the member and total bytes would.
    reading_limits ratio_only;
    // Everything but the two ratio values stays at its default, and the same addresses are
    // expected as with the small limits.
    ratio_only.max_ratio = limits.max_ratio;
    ratio_only.max_ratio_floor = limits.max_ratio_floor;
    inside_reader by_ratio(ratio_only);
    scanning_sink judged;
    QCOMPARE(by_ratio.read(write(bytes), judged), document_reader::outcome::read);
    QCOMPARE(judged.addresses(), expected);
    // 16 MiB is half of a single bomb, so a pass means that not even one was unpacked to its end,
    // in the nest of 64 as well.
    QVERIFY2(judged.bytes <= std::uint64_t{16} << 20, std::to_string(judged.bytes).c_str());
}

void test_inside_reader::same_text_whatever_the_chunks_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Found by fuzz_archive: a mail whose first header line outgrows the head was taken for a
    // mail when its source came in large chunks and for bytes when in small ones.
    QTest::newRow("mail with a header line longer than the head")
        << "From: Sender" + QByteArray(70000, 'U') + "\r\nTo: rcpt@mail.org\r\nSubject: s\r\n\r\nbody@mail.org\r\n";
    QTest::newRow("mail") << mail_with_zip(zip({{"attached.txt", "attached@zip.org"}}));
    QTest::newRow("tar.gz") << tar_gz({{"a.txt", "anna@alpha.org"}, {"b.zip", zip({{"c", "c@c.org"}})}});
    // Each character takes two bytes here, so odd chunk sizes cut inside characters as well as
    // between them.
    QTest::newRow("UTF-16") << encoded(QStringLiteral("écrire à jean@example.fr"), false, true);
    QTest::newRow("docx") << docx();
    QTest::newRow("docx with a PNG and a JPEG") << docx(
        {{"word/media/image1.png", picture_fixture::png()}, {"word/media/image2.jpeg", picture_fixture::jpeg()}});
    QTest::newRow("PNG") << picture_fixture::png();
    QTest::newRow("7z") << seven_zip({{"a.txt", "anna@alpha.org"}});
}

// How the source cuts the bytes into chunks changes nothing, nor does reading them from a file.
void test_inside_reader::same_text_whatever_the_chunks() {
    QFETCH(QByteArray, bytes);
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // One reader does all the readings of a row, from the file and from the streams, so they also
    // show that nothing is carried over from one to the next.
    inside_reader reader(small_limits());
    scanning_sink from_file;
    from_file.keep = true;
    QCOMPARE(reader.read(write(bytes), from_file), document_reader::outcome::read);
    // 7 is less than the 8 bytes of a PNG signature, so even the marks arrive in parts; 1 MiB is
    // more than the mail with the 70000-byte header line, which then comes in one chunk.
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
        memory_source in(view, chunk);
        scanning_sink from_stream;
        from_stream.keep = true;
        QCOMPARE(reader.read_stream(in, from_stream), document_reader::outcome::read);
        // Compares the whole text and not just the addresses, so a difference that hides no
        // address is caught too.
        QVERIFY2(from_stream.kept == from_file.kept, ("chunks of " + std::to_string(chunk)).c_str());
    }
}

void test_inside_reader::stops_when_the_sink_asks_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 3 MiB, so that after the first piece there is still much left that a reader could wrongly
    // hand over.
    const QByteArray big = padded_text("x@y.org\n", 3 << 20);
    QTest::newRow("raw bytes") << big;
    QTest::newRow("tar.gz") << tar_gz({{"a", big}, {"b", big}});
    QTest::newRow("zip in a zip") << zip({{"in.zip", zip({{"a", big}})}, {"b", big}});
    QTest::newRow("UTF-16") << encoded(QString::fromLatin1(big), false, false);
}

// Once the sink asks to end, the reading ends at once: nothing more is handed over.
void test_inside_reader::stops_when_the_sink_asks() {
    QFETCH(QByteArray, bytes);
    // The default limits are used so that the small ones cannot be what ends the reading: it has
    // to be the sink.
    reading_limits limits;
    inside_reader reader(limits);
    scanning_sink sink;
    sink.stop_at = 1;
    // stopped is an outcome of its own, apart from read, and it has to come back out through each
    // container the reader was in.
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::stopped);
    QCOMPARE(sink.pieces, std::size_t{1});
}

void test_inside_reader::unreadable_paths_give_nothing() {
    const std::string root = temp_tree::temp_path(m_dir);
    temp_tree::make_dir(root + "/folder");
    // Opening a FIFO to read waits until somebody writes to it, and nobody does here: a reader
    // that opened it the plain way would hang, not fail.
    temp_tree::make_fifo(root + "/fifo");
    for (const std::string& path : {root + "/missing", root + "/folder", root + "/fifo"}) {
        inside_reader reader;
        scanning_sink sink;
        // A folder and a FIFO count as unreadable just as a missing file does, and the sink must
        // not be called at all.
        QCOMPARE(reader.read(path, sink), document_reader::outcome::unreadable);
        QCOMPARE(sink.pieces, std::size_t{0});
    }
}

// The methods defined below this line are run too: the list of tests comes from the class
// declaration, not from where the bodies stand.
QTEST_APPLESS_MAIN(test_inside_reader)
#include "test_inside_reader.moc"

void test_inside_reader::names_the_member_of_each_text_data() {
    // Each expected string is a member's name, a colon and the text found in it. The file's own
    // text has an empty name, and "end: " closes each list, as the rows show.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<strings>("expected");
    QTest::newRow("zip of two members, then its own text again")
        << zip({{"a.txt", "alpha@one.org"}, {"docs/b.txt", "beta@two.org"}})
        << strings{"a.txt: alpha@one.org", "docs/b.txt: beta@two.org", "end: "};
    // The names of nested containers are joined with "!". The last member is named without the
    // tar's name, so that prefix has to be dropped once the tar is done.
    QTest::newRow("tar inside a zip: names joined, the zip's next member after it")
        << zip({{"top.txt", "top@zip.org"},
                {"inner.tar", tar({{"notes.txt", "deep@tar.org"}, {"more.txt", "more@tar.org"}})},
                {"last.txt", "last@zip.org"}})
        << strings{"top.txt: top@zip.org", "inner.tar!notes.txt: deep@tar.org", "inner.tar!more.txt: more@tar.org",
                   "last.txt: last@zip.org", "end: "};
    // The mail's own text comes under the empty name again after each attachment. An attachment
    // with no name is called by its place among the parts, text parts counted.
    QTest::newRow("mail: body, attachment, body, nameless attachment, epilogue")
        << mail_around_attachments(zip({{"in.txt", "zipped@files.org"}}))
        << strings{": sender@mail.org",
                   ": body@mail.org",
                   "files.zip!in.txt: zipped@files.org",
                   ": after@mail.org",
                   "part 4: nameless@part.org",
                   ": epilogue@mail.org",
                   "end: "};
    // The newline, tab, DEL, FF and the C3 with no second byte each become one question mark,
    // while the bracket after C3 is kept. The backslash in the expected string keeps two question
    // marks and a bracket from being read as a trigraph.
    QTest::newRow("member name with a newline, a tab, DEL and invalid UTF-8")
        << gnu_tar({{QByteArray("bad\nname\t\x7F\xFF\xC3(.txt"), "odd@name.org"}})
        << strings{"bad?name???\?(.txt: odd@name.org", "end: "};
    // The literals are split because the e that follows would be read as one more digit of \x9F.
    QTest::newRow("member name in UTF-8 kept") << gnu_tar({{QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                                       "e.txt"),
                                                            "utf8@name.org"}})
                                               << strings{"Gr\xC3\xBC\xC3\x9F"
                                                          "e.txt: utf8@name.org",
                                                          "end: "};
    // 1023 bytes, then a character of two: the name is cut before it, never inside it.
    const QByteArray long_name = QByteArray(1023, 'n') + "\xC3\xA9" + QByteArray(500, 'm');
    // The full name is 1023 + 2 + 500 = 1525 bytes; only the 1023 single-byte letters are expected
    // to be left.
    QTest::newRow("member name longer than its cap")
        << gnu_tar({{long_name, "long@name.org"}}) << strings{std::string(1023, 'n') + ": long@name.org", "end: "};
    // A gzip stream is no container of named members here: what it holds counts as the text of the
    // file itself.
    QTest::newRow("gz of one file: the file's own text")
        << compressed(ARCHIVE_FILTER_GZIP, "gzipped@one.org") << strings{": gzipped@one.org", "end: "};
    // The docx counts as a single document, so the zip's member is named x.txt alone, without the
    // path that the zip has inside the docx.
    QTest::newRow("docx with a zip embedded: one document, the zip's members named")
        << docx({{"word/embeddings/pack.zip", zip({{"x.txt", "embedded@zip.org"}})}})
        << strings{": office@docx.org", "x.txt: embedded@zip.org", "end: "};
}

// Every text piece is handed over in the member it comes from, and the container's own text
// after its members again in "".
void test_inside_reader::names_the_member_of_each_text() {
    QFETCH(QByteArray, bytes);
    QFETCH(strings, expected);
    inside_reader reader(small_limits());
    // Unlike scanning_sink, this one keeps the text together with the member it was handed over
    // in, which attributed gives back in order.
    member_recording_sink sink;
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    QCOMPARE(sink.attributed(), expected);
}
