/*
 * Checks the XML text reader on documents built in memory: the collected text must yield the
 * expected addresses in order, however the bytes are chunked. Builder functions wrap a fragment in
 * the root and namespaces of its format, a byte source feeds it to read_xml_text, and
 * module1::extract_emails runs over what the sink gathered. Other tests cover mimetypes, member
 * names, whole zip packages unpacked with libarchive, early stopping and endless input. Row tags
 * tie the table of parts to its expected addresses and absent text, so a tag has to be spelled the
 * same in each place.
 */
#include "core/module1.h"
#include "documents/byte_source.h"
#include "documents/xml_text.h"
#include "documents/zip_package.h"
#include "tests/documents/document_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

using strings = std::vector<std::string>;
// QTest carries column values through Qt's meta type system, so addColumn and QFETCH need both
// types declared here. The macro has to stand at global scope, which is why these lines come
// before the unnamed namespace.
Q_DECLARE_METATYPE(strings)
Q_DECLARE_METATYPE(package_kind)

namespace {

// Joins the pieces with nothing between them, so any separator a test relies on must come from the
// reader itself. That is what lets a row tell "ann" and "@x.org" joined into one address from two
// addresses kept apart.
class collecting_sink final : public text_sink {
public:
    // The piece is counted and stored before the answer is worked out, so the piece that reaches
    // the limit is still kept. With stop_after at 1, the first call makes pieces 1, and 1 < 1 is
    // false, which asks the reader to end.
    bool text(std::string_view piece) override {
        ++pieces;
        collected += piece;
        return pieces < stop_after;
    }
    std::string collected;
    std::size_t pieces = 0;
    // Minus one cast to size_t is the largest value it holds, so by default the sink does not ask
    // to end and a false result from read_xml_text can't come from it.
    std::size_t stop_after = static_cast<std::size_t>(-1);
};

// Roots of the parts, with the namespaces their writers declare.
constexpr char k_word_ns[] = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                             "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                             "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";

// The closing tags added here are 22 bytes long, 9 for </w:body> and 13 for </w:document>. The
// rows for cut parts use chopped(22) to take off just these and go on inside the body, so a change
// to this ending must change that number too.
QByteArray word_document(const QByteArray& body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document ") + k_word_ns +
           "><w:body>" + body + "</w:body></w:document>";
}

// Unlike word_document this writes no XML declaration, so headers and footers also test a part
// that starts straight at its root and is read as UTF-8 by default.
QByteArray word_part(const char* root, const QByteArray& content) {
    return QByteArray("<w:") + root + " " + k_word_ns + ">" + content + "</w:" + root + ">";
}

// The spreadsheet namespace is declared as the default one, so the content is written without
// prefixes, as in <si><t>. The root is given by name because shared strings (sst) and sheets
// (worksheet) differ in nothing else here.
QByteArray sheet_part(const char* root, const QByteArray& content) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + root +
           " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + content + "</" + root + ">";
}

// The paragraphs land inside the text body of a single shape, so a row needs to give just its a:p
// elements. Both prefixes are bound on the root, as the elements around the paragraphs use p: and
// the text uses a:.
QByteArray slide(const QByteArray& paragraphs) {
    return "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree><p:sp>"
           "<p:txBody><a:bodyPr/>" +
           paragraphs + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// Relationship parts carry addresses in the Target attribute and have no text nodes, so what the
// tests find in them must come from attributes.
QByteArray relationships(const QByteArray& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           content + "</Relationships>";
}

// The table and xlink prefixes are declared here although many rows don't use them, so that
// spreadsheet cells and links can go through the same wrapper. Table rows sit in office:text too,
// which is enough for a test of how cells are kept apart.
QByteArray odf_content(const QByteArray& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.3\">"
           "<office:body><office:text>" +
           text + "</office:text></office:body></office:document-content>";
}

// The doctype goes between the XML declaration and the root, the one place XML allows it here. The
// ending is 14 bytes, 7 each for </body> and </html>; rows that leave an element open remove it
// with chopped(14), so the two have to change together.
QByteArray xhtml(const QByteArray& body, const QByteArray& doctype = {}) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + doctype +
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>Chapter</title></head><body>" +
           body + "</body></html>";
}

// Reads the whole part in chunks of the given size and returns the text joined. The flag takes
// read_xml_text's own result; rows with cut or malformed parts also expect true, so true means the
// sink did not end the reading, not that the XML was well formed.
std::string text_of(const QByteArray& xml, std::size_t chunk, bool* finished = nullptr) {
    // The source gets a view into the array's bytes, so xml has to outlive it; both end with this
    // call. The size is passed along because a UTF-16 part has zero bytes in it, which would end a
    // C string early.
    memory_source in(std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())), chunk);
    collecting_sink sink;
    const bool going = read_xml_text(in, sink);
    if (finished != nullptr) {
        *finished = going;
    }
    return sink.collected;
}

// Hands out a chunk of an XML head, then filler without end, as a part whose one token never
// ends would: the reader has to give up on it by itself.
class endless_source final : public byte_source {
public:
    // Both strings are moved into members and not changed afterwards, so the views that next()
    // hands out stay valid as long as the source does.
    endless_source(std::string head, std::string filler) : m_head(std::move(head)), m_filler(std::move(filler)) {}
    std::optional<std::string_view> next() override {
        // The head goes out once, in a single chunk, and from then on each call gives the same
        // filler. There is no empty view and no nullopt to mark an end, so a reader without a
        // limit of its own would not return and the test would hang.
        if (!m_head_given) {
            m_head_given = true;
            return std::string_view(m_head);
        }
        return std::string_view(m_filler);
    }

private:
    std::string m_head;
    std::string m_filler;
    bool m_head_given = false;
};

// The bytes of the member libarchive is reading, as they are unpacked.
class entry_source final : public byte_source {
public:
    // The archive is borrowed: package_text opens it, moves it to the right member before building
    // this source, and frees it afterwards.
    explicit entry_source(struct archive* a) : m_archive(a) {}
    std::optional<std::string_view> next() override {
        // libarchive returns the number of bytes unpacked, 0 at the end of the member and a
        // negative value on an error. So the end goes out as an empty view and a failure as
        // nullopt, and the two stay distinct for the reader.
        const la_ssize_t n = archive_read_data(m_archive, m_buffer, sizeof m_buffer);
        if (n < 0) {
            return std::nullopt;
        }
        // The view points into m_buffer, which the next call overwrites. A caller has to be done
        // with one chunk, or have copied what it needs, before asking for another.
        return std::string_view(m_buffer, static_cast<std::size_t>(n));
    }

private:
    struct archive* m_archive;
    // A small buffer makes a member longer than 512 bytes arrive in several chunks, so tags and
    // words get cut at places the XML does not choose. A part of 1200 bytes, say, needs at least
    // three reads.
    char m_buffer[512];
};

// The text of a package's text parts, as the archive reader hands them over: the kind from
// its first member, then each member that is_text_part picks read with read_xml_text.
std::string package_text(const QByteArray& zip, package_kind& kind) {
    struct archive* a = archive_read_new();
    // Zip is the one format enabled, so bytes of another kind fail to open or give no header, and
    // the caller gets kind none with an empty text.
    archive_read_support_format_zip(a);
    std::string text;
    kind = package_kind::none;
    // libarchive reads straight from the memory it is given here and makes no copy, so zip must
    // stay unchanged until the archive is freed.
    if (archive_read_open_memory(a, zip.constData(), static_cast<size_t>(zip.size())) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        // The flag is cleared in the loop's step, which continue also runs, so it holds for the
        // very first member only. A [Content_Types].xml or mimetype found later does not set the
        // kind; it goes on to is_text_part like any other name.
        for (bool first = true; archive_read_next_header(a, &entry) == ARCHIVE_OK; first = false) {
            const std::string name = archive_entry_pathname(entry);
            if (first && name == "[Content_Types].xml") {
                kind = package_kind::office_open_xml;
                continue;
            }
            if (first && name == "mimetype") {
                // The declared type is read into a fixed buffer, so at most its first 128 bytes
                // count. A failed or empty read gives an empty view, for which package_of_mimetype
                // answers none, as its own table checks.
                char content[128];
                const la_ssize_t n = archive_read_data(a, content, sizeof content);
                kind = package_of_mimetype(std::string_view(content, n > 0 ? static_cast<std::size_t>(n) : 0));
                continue;
            }
            // The kind must be settled before this question, since the same name can be text in
            // one package and not in another: styles.xml is picked in OpenDocument,
            // word/styles.xml is not in Office Open XML. Members not picked are left unread, and
            // the next header call skips over their data.
            if (is_text_part(kind, name)) {
                entry_source in(a);
                collecting_sink sink;
                // The result is not needed: this sink does not ask to end, and a part with a fault
                // still gives the text before it.
                read_xml_text(in, sink);
                text += sink.collected + "\n";
            }
        }
    }
    // Freeing also closes the archive, whether or not it opened, so one call serves both paths.
    archive_read_free(a);
    return text;
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data fills the table for
// the slot named before that ending. initTestCase runs ahead of them all. The static helpers
// further down are plain private functions, not slots, so they are not taken for tests.
class test_xml_text : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // With OZRA_FUZZ_SEEDS set, the parts of the table are left there as seeds for fuzz_xml,
        // but for the long ones, which would only slow it down.
        const QByteArray seeds = qgetenv("OZRA_FUZZ_SEEDS");
        // An unset variable and one set to nothing both give an empty array, and in either case no
        // files are written and the tests simply go on.
        if (seeds.isEmpty()) {
            return;
        }
        QDir().mkpath(QString::fromLocal8Bit(seeds));
        for (const auto& [tag, xml] : part_rows()) {
            // The limit is 16384 bytes. The row with the long text node alone passes 1.6 million
            // (60000 times 12 bytes, 60000 times 10 and 300000 spaces), so it is left out, while
            // the short parts stay in.
            if (xml.size() > (1 << 14)) {
                continue;
            }
            // The row tag becomes the file name, with spaces turned to underscores: "word header"
            // is written as word_header.xml. Tags therefore have to be unique and free of slashes,
            // or seeds would overwrite each other or fail to open.
            QFile file(QString::fromLocal8Bit(seeds) + "/" + QString::fromLatin1(tag).replace(' ', '_') + ".xml");
            // QVERIFY returns from the function on failure, so the first file that can't be opened
            // ends the export. QTest then runs none of the tests, as a failed initTestCase stops
            // the whole class.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xml);
        }
    }

    // One table supplies the parts, and the tag looks up the other two columns. A new row in
    // part_rows needs an entry in expected_addresses or it is reported as a failure; absent_text
    // needs one only where some text must not show up.
    void reads_what_a_person_sees_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<strings>("addresses");
        QTest::addColumn<QByteArrayList>("absent");
        for (const auto& [tag, xml] : part_rows()) {
            QTest::newRow(tag) << xml << expected_addresses(tag) << absent_text(tag);
        }
    }

    // The addresses in the order of the text, whether the part comes in one chunk, a byte at
    // a time or in odd chunks; what must not be taken for text is not in it.
    void reads_what_a_person_sees() {
        QFETCH(QByteArray, xml);
        QFETCH(strings, addresses);
        QFETCH(QByteArrayList, absent);
        bool finished = false;
        // A chunk one byte larger than the part lets all of it arrive at once. This text is the
        // yardstick for the other chunk sizes, so the addresses and the absent text need checking
        // on it alone.
        const std::string whole = text_of(xml, static_cast<std::size_t>(xml.size()) + 1, &finished);
        QVERIFY(finished);
        QCOMPARE(module1::extract_emails(whole), addresses);
        for (const QByteArray& junk : absent) {
            // The whole text is passed as the failure message, which shows where the unwanted text
            // turned up.
            QVERIFY2(whole.find(junk.toStdString()) == std::string::npos, whole.c_str());
        }
        // A byte at a time puts a chunk border inside every tag, reference, multi-byte character
        // and UTF-16 unit. The full text is compared and not just its addresses, so a lost space
        // or a doubled separator fails as well.
        QCOMPARE(text_of(xml, 1), whole);
        // The odd sizes 3, 7 and 4093 make borders drift against two-byte units, so UTF-16 parts
        // are cut now between units and now inside one. A part shorter than 4093 bytes arrives
        // whole at that size; it is there for the long rows, where a border falls deep inside a
        // text node.
        for (const std::size_t chunk : {2, 3, 7, 4093}) {
            QCOMPARE(text_of(xml, chunk), whole);
        }
    }

    // The rows fix how loose the match may be. Case and a trailing line end are forgiven, and any
    // type under the OpenDocument prefix counts, templates included. The bare prefix with nothing
    // after it does not count, nor does a longer name that merely starts with
    // application/epub+zip.
    void tells_packages_by_mimetype_data() {
        QTest::addColumn<QByteArray>("mimetype");
        QTest::addColumn<package_kind>("kind");
        QTest::newRow("odt") << QByteArray("application/vnd.oasis.opendocument.text") << package_kind::open_document;
        QTest::newRow("ods template") << QByteArray("application/vnd.oasis.opendocument.spreadsheet-template")
                                      << package_kind::open_document;
        QTest::newRow("odp with a line end")
            << QByteArray("application/vnd.oasis.opendocument.presentation\r\n") << package_kind::open_document;
        QTest::newRow("epub") << QByteArray("application/epub+zip") << package_kind::epub;
        QTest::newRow("epub in capitals") << QByteArray("Application/EPUB+ZIP") << package_kind::epub;
        QTest::newRow("family without a type")
            << QByteArray("application/vnd.oasis.opendocument.") << package_kind::none;
        QTest::newRow("zip") << QByteArray("application/zip") << package_kind::none;
        QTest::newRow("epub with more after it") << QByteArray("application/epub+zipx") << package_kind::none;
        QTest::newRow("empty") << QByteArray() << package_kind::none;
    }

    void tells_packages_by_mimetype() {
        QFETCH(QByteArray, mimetype);
        QFETCH(package_kind, kind);
        QCOMPARE(package_of_mimetype(std::string_view(mimetype.constData(), static_cast<std::size_t>(mimetype.size()))),
                 kind);
    }

    // Names are matched without regard to case, and the kind decides first: word/document.xml is
    // text in an Office package but not in an epub or in no package. A .rels member counts only if
    // the part it belongs to does, so the links of a footer are read while those of the settings
    // are not. An embedded OpenDocument object counts in its own folder too.
    void picks_text_parts_data() {
        QTest::addColumn<package_kind>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("text");
        const auto ooxml = package_kind::office_open_xml;
        const auto odf = package_kind::open_document;
        const auto epub = package_kind::epub;
        QTest::newRow("word body") << ooxml << QByteArray("word/document.xml") << true;
        QTest::newRow("word body, other case") << ooxml << QByteArray("Word/Document.xml") << true;
        QTest::newRow("word second header") << ooxml << QByteArray("word/header2.xml") << true;
        QTest::newRow("word footer") << ooxml << QByteArray("word/footer1.xml") << true;
        QTest::newRow("word comments") << ooxml << QByteArray("word/comments.xml") << true;
        QTest::newRow("word styles") << ooxml << QByteArray("word/styles.xml") << false;
        QTest::newRow("word glossary body") << ooxml << QByteArray("word/glossary/document.xml") << false;
        QTest::newRow("links of word body") << ooxml << QByteArray("word/_rels/document.xml.rels") << true;
        QTest::newRow("links of word footer") << ooxml << QByteArray("word/_rels/footer3.xml.rels") << true;
        QTest::newRow("links of word settings") << ooxml << QByteArray("word/_rels/settings.xml.rels") << false;
        QTest::newRow("package links") << ooxml << QByteArray("_rels/.rels") << false;
        QTest::newRow("content types") << ooxml << QByteArray("[Content_Types].xml") << false;
        QTest::newRow("shared strings") << ooxml << QByteArray("xl/sharedStrings.xml") << true;
        QTest::newRow("sheet") << ooxml << QByteArray("xl/worksheets/sheet12.xml") << true;
        QTest::newRow("links of sheet") << ooxml << QByteArray("xl/worksheets/_rels/sheet1.xml.rels") << true;
        QTest::newRow("sheet styles") << ooxml << QByteArray("xl/styles.xml") << false;
        QTest::newRow("slide") << ooxml << QByteArray("ppt/slides/slide3.xml") << true;
        QTest::newRow("links of slide") << ooxml << QByteArray("ppt/slides/_rels/slide3.xml.rels") << true;
        QTest::newRow("notes") << ooxml << QByteArray("ppt/notesSlides/notesSlide1.xml") << true;
        QTest::newRow("slide picture") << ooxml << QByteArray("ppt/media/image1.png") << false;
        QTest::newRow("document properties") << ooxml << QByteArray("docProps/core.xml") << true;
        QTest::newRow("odf content") << odf << QByteArray("content.xml") << true;
        QTest::newRow("odf styles") << odf << QByteArray("styles.xml") << true;
        QTest::newRow("odf meta") << odf << QByteArray("meta.xml") << true;
        QTest::newRow("odf embedded object") << odf << QByteArray("Object 1/content.xml") << true;
        QTest::newRow("odf settings") << odf << QByteArray("settings.xml") << false;
        QTest::newRow("odf manifest") << odf << QByteArray("META-INF/manifest.xml") << false;
        QTest::newRow("epub chapter") << epub << QByteArray("OEBPS/Text/ch01.xhtml") << true;
        QTest::newRow("epub chapter, html in capitals") << epub << QByteArray("OEBPS/CH02.HTML") << true;
        QTest::newRow("epub package document") << epub << QByteArray("OEBPS/content.opf") << true;
        QTest::newRow("epub ncx") << epub << QByteArray("OEBPS/toc.ncx") << false;
        QTest::newRow("epub style sheet") << epub << QByteArray("OEBPS/style.css") << false;
        QTest::newRow("epub container") << epub << QByteArray("META-INF/container.xml") << false;
        QTest::newRow("word body of no package") << package_kind::none << QByteArray("word/document.xml") << false;
        QTest::newRow("word body in an epub") << epub << QByteArray("word/document.xml") << false;
    }

    void picks_text_parts() {
        QFETCH(package_kind, kind);
        QFETCH(QByteArray, name);
        QFETCH(bool, text);
        QCOMPARE(is_text_part(kind, std::string_view(name.constData(), static_cast<std::size_t>(name.size()))), text);
    }

    void reads_packages_data() {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<package_kind>("kind");
        QTest::addColumn<strings>("addresses");
        QTest::newRow("docx with header, footer and link")
            << package_fixture::office_package(
                   {{"_rels/.rels",
                     relationships("<Relationship Id=\"rId1\" Type=\"x\" Target=\"word/document.xml\"/>")},
                    {"word/document.xml",
                     word_document("<w:p><w:r><w:t>body@x.org</w:t></w:r></w:p><w:p><w:hyperlink r:id=\"rId9\">"
                                   "<w:r><w:t>write</w:t></w:r></w:hyperlink></w:p>")
                         .replace("<w:document ", "<w:document xmlns:r=\"http://schemas.openxmlformats.org/"
                                                  "officeDocument/2006/relationships\" ")},
                    {"word/_rels/document.xml.rels",
                     relationships("<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                                   "officeDocument/2006/relationships/hyperlink\" Target=\"mailto:link@x.org\" "
                                   "TargetMode=\"External\"/>")},
                    {"word/header1.xml", word_part("hdr", "<w:p><w:r><w:t>head@x.org</w:t></w:r></w:p>")},
                    {"word/footer1.xml", word_part("ftr", "<w:p><w:r><w:t>foot@x.org</w:t></w:r></w:p>")},
                    {"word/media/image1.png", "\x89PNG not@text.org"}})
            << package_kind::office_open_xml << strings{"body@x.org", "link@x.org", "head@x.org", "foot@x.org"};
        QTest::newRow("xlsx with shared strings and a sheet")
            << package_fixture::office_package(
                   {{"xl/sharedStrings.xml",
                     sheet_part("sst", "<si><t>shared@x.org</t></si><si><r><t>ri</t></r><r><t>ch@x.org</t></r></si>")},
                    {"xl/worksheets/sheet1.xml",
                     sheet_part("worksheet", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                             "<c r=\"B1\" t=\"inlineStr\"><is><t>inline@x.org</t></is></c>"
                                             "</row></sheetData>")}})
            << package_kind::office_open_xml << strings{"shared@x.org", "rich@x.org", "inline@x.org"};
        QTest::newRow("odt with styles and meta")
            << package_fixture::mimetype_package(
                   "application/vnd.oasis.opendocument.text",
                   {{"content.xml", odf_content("<text:p>content@x.org</text:p>")},
                    {"styles.xml",
                     "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:master-styles>"
                     "<style:master-page><style:header><text:p>header@x.org</text:p></style:header>"
                     "</style:master-page></office:master-styles></office:document-styles>"},
                    {"meta.xml",
                     "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:meta>"
                     "<dc:creator>author@x.org</dc:creator><dc:date>2024-01-01</dc:date>"
                     "</office:meta></office:document-meta>"},
                    {"settings.xml", "<office:document-settings>not@text.org</office:document-settings>"}})
            << package_kind::open_document << strings{"content@x.org", "header@x.org", "author@x.org"};
        // The package document comes before the chapter in the archive, so its rights line gives
        // the first address. In the chapter &#64; is the character reference for @, since 64 is
        // its code point.
        QTest::newRow("epub with chapter and package document")
            << package_fixture::mimetype_package(
                   "application/epub+zip",
                   {{"META-INF/container.xml", "<container>not@text.org</container>"},
                    {"OEBPS/content.opf", "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
                                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:rights>rights@x.org"
                                          "</dc:rights></metadata></package>"},
                    {"OEBPS/ch1.xhtml", xhtml("<p>chapter&#64;x.org</p>")},
                    {"OEBPS/style.css", "p { not@text.org }"}})
            << package_kind::epub << strings{"rights@x.org", "chapter@x.org"};
    }

    // The parts a package's reader picks are read as they are unpacked, and give their text.
    void reads_packages() {
        QFETCH(QByteArray, zip);
        QFETCH(package_kind, kind);
        QFETCH(strings, addresses);
        package_kind found = package_kind::none;
        const std::string text = package_text(zip, found);
        QCOMPARE(found, kind);
        QCOMPARE(module1::extract_emails(text), addresses);
    }

    // Once the sink asks to end, nothing more is handed to it and the reader says so.
    void stops_when_the_sink_asks() {
        const QByteArray xml = word_document("<w:p><w:r><w:t>ann@x.org</w:t></w:r></w:p>"
                                             "<w:p><w:r><w:t>bob@y.org</w:t></w:r></w:p>");
        for (const std::size_t chunk : {std::size_t{1}, static_cast<std::size_t>(xml.size())}) {
            memory_source in(std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())), chunk);
            collecting_sink sink;
            sink.stop_after = 1;
            // False is the answer kept for a sink that asked to end. The faulty and endless parts
            // in the other tests give true, so a caller can tell the two cases apart.
            QVERIFY(!read_xml_text(in, sink));
            QCOMPARE(sink.pieces, std::size_t{1});
            QCOMPARE(sink.collected, std::string("ann@x.org"));
        }
    }

    // Each head holds one finished paragraph, then opens something the filler keeps feeding: a
    // token that grows by 65536 bytes a chunk, or 4096 more open elements a chunk. The two grow
    // different things in the reader, the token it holds and the list of open names, so a limit on
    // one does not cover the other.
    void ends_on_hostile_parts_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("filler");
        QTest::addColumn<strings>("addresses");
        // The reader holds a token whole; one that never ends is given up on.
        QTest::newRow("attribute without end")
            << QByteArray("<p>ann@x.org</p><p title=\"") << QByteArray(65536, 'a') << strings{"ann@x.org"};
        QTest::newRow("comment without end")
            << QByteArray("<p>ann@x.org</p><!--") << QByteArray(65536, 'c') << strings{"ann@x.org"};
        // Elements nested without end: the reader keeps each open one's name.
        QTest::newRow("nesting without end")
            << QByteArray("<p>ann@x.org</p><p>") << QByteArray("<a>").repeated(4096) << strings{"ann@x.org"};
        // Taking off the 14 bytes of </body></html> leaves the script element open, so the nesting
        // goes on inside content that is not text. The limit has to count elements there as well,
        // not only where text is being collected.
        QTest::newRow("nesting without end in a script") << xhtml("<p>ann@x.org</p><script>").chopped(14)
                                                         << QByteArray("<a>").repeated(4096) << strings{"ann@x.org"};
        QTest::newRow("names without end")
            << QByteArray("<p>ann@x.org<") << QByteArray(65536, 'n') << strings{"ann@x.org"};
    }

    // A part that would keep the reader taking bytes for ever ends all the same, with the text
    // before the fault read.
    void ends_on_hostile_parts() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, filler);
        QFETCH(strings, addresses);
        endless_source in(head.toStdString(), filler.toStdString());
        collecting_sink sink;
        // Giving up on a part still counts as a normal end, so the result is true. The real check
        // is that the call returns at all, as the source behind it has no end.
        QVERIFY(read_xml_text(in, sink));
        QCOMPARE(module1::extract_emails(sink.collected), addresses);
    }

private:
    // The parts of the table of reads_what_a_person_sees, also the fuzzer's seeds.
    static std::vector<std::pair<const char*, QByteArray>> part_rows() {
        // The second half of a split address, with formatting properties ahead of its text. The
        // reader has to pass over w:rPr and its children without putting a break between "ann" and
        // "@x.org".
        const QByteArray run = "<w:r><w:rPr><w:b/><w:lang w:val=\"en-GB\"/></w:rPr><w:t>";
        // Some string literals stop right after a hex escape and start anew, because a following
        // letter such as b or c would be read as another hex digit: "\xAE" and "bob" must stay two
        // literals. In the last row each entity holds ten of the one before, so &g; stands for 10
        // to the 6th times "ha", two million characters, from a few hundred bytes.
        return {
            {"word address over two runs",
             word_document("<w:p><w:r><w:t>ann</w:t></w:r>" + run + "@x.org</w:t></w:r></w:p>")},
            {"word runs laid out on lines",
             word_document("<w:p>\n  <w:r>\n    <w:t>ann</w:t>\n  </w:r>\n  <w:proofErr w:type=\"spellStart\"/>\n"
                           "  <w:r>\n    <w:t>@x.org</w:t>\n  </w:r>\n</w:p>")},
            {"word space run between addresses",
             word_document("<w:p><w:r><w:t>ann@x.org</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
                           "<w:r><w:t>bob@y.org</w:t></w:r></w:p>")},
            {"word tab between addresses",
             word_document("<w:p><w:r><w:t>ann@x.org</w:t><w:tab/><w:t>bob@y.org</w:t></w:r></w:p>")},
            {"word line break between addresses",
             word_document("<w:p><w:r><w:t>ann@x.org</w:t><w:br/><w:t>bob@y.org</w:t></w:r></w:p>")},
            {"word paragraphs apart", word_document("<w:p><w:r><w:t>ann@x.org</w:t></w:r></w:p><w:p><w:pPr><w:tabs>"
                                                    "<w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
                                                    "<w:r><w:t>bob@y.org</w:t></w:r></w:p>")},
            {"word table cells apart",
             word_document("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>ann@x.org</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                           "<w:t>bob@y.org</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")},
            {"word header", word_part("hdr", "<w:p><w:r><w:t>head</w:t></w:r><w:r><w:t>@x.org</w:t></w:r></w:p>")},
            {"word footer", word_part("ftr", "<w:p><w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \">"
                                             "<w:r><w:t>1</w:t></w:r></w:fldSimple><w:r><w:t> foot@x.org</w:t>"
                                             "</w:r></w:p>")},
            {"word changed domain reads as changed",
             word_document(
                 "<w:p><w:r><w:t>ann@x.</w:t></w:r><w:del w:id=\"1\" w:author=\"A\"><w:r><w:tab/><w:delText>com"
                 "</w:delText></w:r></w:del><w:ins w:id=\"2\" w:author=\"A\"><w:r><w:t>org</w:t></w:r>"
                 "</w:ins></w:p>")},
            {"word hyperlink field over two code runs",
             word_document("<w:p><w:r><w:t xml:space=\"preserve\">Mail </w:t></w:r><w:r><w:fldChar "
                           "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> HYPERLINK "
                           "\"mailto:field@</w:instrText></w:r><w:r><w:instrText>x.org\" </w:instrText></w:r><w:r>"
                           "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>shown</w:t></w:r><w:r><w:fldChar "
                           "w:fldCharType=\"end\"/></w:r><w:r><w:t>@y.org</w:t></w:r></w:p>")},
            {"word simple hyperlink field",
             word_document("<w:p><w:fldSimple w:instr=\" HYPERLINK &quot;mailto:simple@x.org&quot; \"><w:r><w:t>"
                           "write</w:t></w:r></w:fldSimple></w:p>")},
            {"word math fraction",
             word_document("<w:p><m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
                           "<m:f><m:num><m:r><m:t>ann@x.org</m:t></m:r></m:num><m:den><m:r><m:t>2</m:t></m:r></m:den>"
                           "</m:f></m:oMath></w:p>")},
            {"word non-breaking hyphen",
             word_document("<w:p><w:r><w:t>ann</w:t><w:noBreakHyphen/><w:t>lee@x.org</w:t></w:r></w:p>")},
            {"word text box with its fallback",
             word_document("<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wps:txbx>"
                           "<w:txbxContent><w:p><w:r><w:t>box@x.org</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
                           "</w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent><w:p><w:r><w:t>box@x.org"
                           "</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
                           "<w:r><w:t>after</w:t></w:r></w:p>")},
            {"rels mailto target",
             relationships("<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/hyperlink\" Target=\"mailto:ann%40x.org?subject=bob@y.org\" "
                           "TargetMode=\"External\"/><Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats."
                           "org/officeDocument/2006/relationships/hyperlink\" Target=\"http://web@site.example/\" "
                           "TargetMode=\"External\"/><Relationship Id=\"rId5\" Type=\"x\" "
                           "Target=\" MAILTO:carl@z.org\"/>")},
            {"xlsx shared strings", sheet_part("sst", "<si><t>ann@x.org</t></si><si><r><t>bob</t></r><r><rPr><b/>"
                                                      "</rPr><t>@y.org</t></r></si><si><t>carl@z.org</t>"
                                                      "<rPh sb=\"0\" eb=\"1\"><t>kana</t></rPh></si>")},
            {"xlsx cells apart, formulas and indexes not text",
             sheet_part("worksheet", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ann@x.org</t></is>"
                                     "</c><c r=\"B1\" t=\"str\"><f>\"formula@\"&amp;\"x.org\"</f><v>bob@y.org</v></c>"
                                     "<c r=\"C1\" t=\"s\"><v>4711</v></c></row><row r=\"2\"><c r=\"A2\"><v>42</v>"
                                     "</c></row></sheetData>")},
            {"pptx runs and paragraphs", slide("<a:p><a:r><a:rPr lang=\"en-GB\"/><a:t>ann</a:t></a:r><a:r><a:t>"
                                               "@x.org</a:t></a:r><a:br/><a:r><a:t>bob@y.org</a:t></a:r></a:p>"
                                               "<a:p><a:r><a:t>carl@z.org</a:t></a:r></a:p>")},
            {"odt span split and mailto link",
             odf_content("<text:p>Mail <text:span text:style-name=\"T1\">ann</text:span><text:span>@x.org</text:span>"
                         " or <text:a xlink:type=\"simple\" xlink:href=\"mailto:bob%40y.org\">Bob</text:a></text:p>")},
            {"odt space, tab and line break between addresses",
             odf_content("<text:h>ann@x.org<text:s/>bob@y.org<text:tab/>carl@z.org<text:line-break/>dan@w.org"
                         "</text:h>")},
            {"odt whitespace between spans",
             odf_content("<text:p><text:span>ann</text:span> <text:span>bob@y.org</text:span></text:p>")},
            {"ods cells apart",
             odf_content("<table:table><table:table-row><table:table-cell><text:p>ann@x.org</text:p>"
                         "</table:table-cell><table:table-cell><text:p>bob@y.org</text:p></table:table-cell>"
                         "</table:table-row></table:table>")},
            {"xhtml character reference", xhtml("<p>ann&#64;x.org &amp; bob&#x40;y.org</p>")},
            {"xhtml html references without a doctype",
             xhtml("<p>ann&commat;x&period;org&nbsp;bob@y.org&hellip;carl&zwj;@z.org</p>")},
            {"xhtml html references with a doctype",
             xhtml("<p>ann&commat;x.org&nbsp;bob@y.org</p>", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                                                             "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">")},
            {"xhtml blocks apart, inline joined",
             xhtml("<ul><li>ann@x.org</li><li>bob<em>@y</em>.org</li></ul><div>carl@z.org<p>dan@w.org</p></div>"
                   "<table><tr><td>eve@v.org</td><td>fay@u.org</td></tr></table>")},
            {"xhtml mailto link with copies",
             xhtml("<p>Write to me<a href=\"mailto:ann@x.org,bob@y.org?cc=carl%40z.org&amp;subject=dan@w.org\">"
                   "here</a>.</p>")},
            {"xhtml link inside a split address",
             xhtml("<p>ann<a epub:type=\"noteref\" href=\"mailto:link@z.org\">@x.org</a></p>")},
            {"xhtml script and style", xhtml("<script>var a = \"script@x.org\";</script><style>p{}</style><p>"
                                             "ann@x.org</p>")},
            {"xhtml zero-width space inside an address", xhtml("<p>ann&#x200B;@x.org</p>")},
            {"svg text", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text><tspan>ann</tspan><tspan>@x.org</tspan>"
                         "</text><text>bob@y.org</text></svg>"},
            {"namespace uri with an at", "<x:doc xmlns:x=\"http://a@b.example/ns\" xmlns=\"urn:c@d.example\">"
                                         "<x:p>plain</x:p></x:doc>"},
            {"markup is not text", "<?xml version=\"1.0\"?><!-- c@d.example --><?target e@f.example?>"
                                   "<doc title=\"g@h.example\"><p class=\"i@j.example\">plain</p>"
                                   "<![CDATA[ann@x.org]]></doc>"},
            {"declared entity", "<!DOCTYPE doc [<!ENTITY who \"ann@x.org\">]><doc><p>&who;</p></doc>"},
            {"cut inside text",
             word_document("<w:p><w:r><w:t>ann@x.org</w:t></w:r></w:p>").chopped(22) + "<w:p><w:r><w:t>bob@y.org is"},
            {"cut inside a tag",
             word_document("<w:p><w:r><w:t>ann@x.org</w:t></w:r></w:p>").chopped(22) + "<w:p><w:r><w:t xml:sp"},
            {"cut inside a reference", xhtml("").chopped(14) + "<p>ann@x.org</p><p>bob&#6"},
            {"mismatched end tag", "<doc><p>ann@x.org</p><p>bob@y.org</b><p>carl@z.org</p></doc>"},
            // Found by fuzz_xml: Qt's reader dropped all it was handed at once when some byte
            // in it was no UTF-8, so the text before such a byte was there or not depending on
            // where the chunks ended.
            {"bytes no utf-8 after text",
             sheet_part("worksheet", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ann@x.org</t>"
                                     "</is></c><c r=\"B1\" t=\"\x01\xFF\xFF\xFF\xF8\"/></row></sheetData>")},
            {"byte no utf-8 inside text", "<doc><p>ann@x.org</p><p>caf\xE9 bob@y.org</p><p>carl@z.org</p></doc>"},
            {"overlong and surrogate forms", "<doc><p>ann@x.org\xC0\xAE"
                                             "bob@y.org\xED\xA0\x80"
                                             "carl@z.org</p></doc>"},
            {"cut inside a character", "<doc><p>ann@x.org</p><p>bob@y.org \xE2\x82"},
            {"iso-8859-1 part", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><doc><p>caf\xE9 ann@x.org\xA0"
                                "bob@y.org"
                                "</p></doc>"},
            {"utf-16 part", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><doc><p>ann@x.org</p><p>bob@y.org</p>"
                                  u"</doc>")},
            {"utf-16 part, big endian", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"
                                              u"<doc><p>ann@x.org</p></doc>",
                                              true)},
            {"long text node", "<doc><p>" + QByteArray("lorem ipsum ").repeated(60000) + "ann@x.org " +
                                   QByteArray("dolor sit ").repeated(60000) + "bob@y.org</p><p>" +
                                   QByteArray(300000, ' ') + "carl@z.org</p></doc>"},
            {"long text node in a cut part",
             "<doc><p>" + QByteArray("ann&#64;x.org ").repeated(10000) + QByteArray("caf\xC3\xA9 ").repeated(20000)},
            // Long text nodes get cut in two where the reader is given them; these put a
            // reference and a two-byte character at every offset from where a cut falls.
            {"long text nodes with references", long_paragraphs("ann&#64;x.org ", 5000)},
            {"long text nodes with two-byte characters", long_paragraphs("caf\xC3\xA9 ann@x.org ", 5000)},
            {"billion laughs",
             "<!DOCTYPE l [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;"
             "&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;"
             "&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;"
             "&f;\">]><l><p>ann@x.org</p><p>&g;</p></l>"},
        };
    }

    // A paragraph for each offset into unit, each starting that many spaces in, with unit
    // repeated times after.
    static QByteArray long_paragraphs(const QByteArray& unit, int times) {
        // Each paragraph moves the repeated unit one byte further along, which covers all its
        // alignments against a cut at a fixed distance. The unit "ann&#64;x.org " is 14 bytes, so
        // it gives 14 paragraphs of 5000 copies, about 70000 bytes each; the one with the two-byte
        // character is 16 bytes and gives 16.
        QByteArray doc = "<doc>";
        for (qsizetype offset = 0; offset < unit.size(); ++offset) {
            doc += "<p>" + QByteArray(offset, ' ') + unit.repeated(times) + "</p>";
        }
        return doc + "</doc>";
    }

    // No length is passed, so fromUtf16 reads up to the terminating zero, and the text can't hold
    // a zero of its own.
    static QByteArray utf16(const char16_t* text, bool big_endian = false) {
        return archive_fixture::encoded(QString::fromUtf16(text), false, big_endian);
    }

    static strings expected_addresses(const char* tag) {
        const std::string t = tag;
        static const std::vector<std::pair<std::string, strings>> expected{
            {"word address over two runs", {"ann@x.org"}},
            {"word runs laid out on lines", {"ann@x.org"}},
            {"word space run between addresses", {"ann@x.org", "bob@y.org"}},
            {"word tab between addresses", {"ann@x.org", "bob@y.org"}},
            {"word line break between addresses", {"ann@x.org", "bob@y.org"}},
            {"word paragraphs apart", {"ann@x.org", "bob@y.org"}},
            {"word table cells apart", {"ann@x.org", "bob@y.org"}},
            {"word header", {"head@x.org"}},
            {"word footer", {"foot@x.org"}},
            {"word changed domain reads as changed", {"ann@x.org"}},
            // The field's result runs on into the text after it, as a person sees it.
            {"word hyperlink field over two code runs", {"shown@y.org", "field@x.org"}},
            {"word simple hyperlink field", {"simple@x.org"}},
            {"word math fraction", {"ann@x.org"}},
            {"word non-breaking hyphen", {"ann-lee@x.org"}},
            {"word text box with its fallback", {"box@x.org"}},
            {"rels mailto target", {"ann@x.org", "carl@z.org"}},
            {"xlsx shared strings", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"xlsx cells apart, formulas and indexes not text", {"ann@x.org", "bob@y.org"}},
            {"pptx runs and paragraphs", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"odt span split and mailto link", {"ann@x.org", "bob@y.org"}},
            {"odt space, tab and line break between addresses", {"ann@x.org", "bob@y.org", "carl@z.org", "dan@w.org"}},
            {"odt whitespace between spans", {"bob@y.org"}},
            {"ods cells apart", {"ann@x.org", "bob@y.org"}},
            {"xhtml character reference", {"ann@x.org", "bob@y.org"}},
            {"xhtml html references without a doctype", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"xhtml html references with a doctype", {"ann@x.org", "bob@y.org"}},
            {"xhtml blocks apart, inline joined",
             {"ann@x.org", "bob@y.org", "carl@z.org", "dan@w.org", "eve@v.org", "fay@u.org"}},
            {"xhtml mailto link with copies", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"xhtml link inside a split address", {"ann@x.org", "link@z.org"}},
            {"xhtml script and style", {"ann@x.org"}},
            {"xhtml zero-width space inside an address", {"ann@x.org"}},
            {"svg text", {"ann@x.org", "bob@y.org"}},
            {"namespace uri with an at", {}},
            {"markup is not text", {"ann@x.org"}},
            {"declared entity", {"ann@x.org"}},
            {"cut inside text", {"ann@x.org", "bob@y.org"}},
            {"cut inside a tag", {"ann@x.org"}},
            {"cut inside a reference", {"ann@x.org"}},
            {"mismatched end tag", {"ann@x.org", "bob@y.org"}},
            {"bytes no utf-8 after text", {"ann@x.org"}},
            {"byte no utf-8 inside text", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"overlong and surrogate forms", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"cut inside a character", {"ann@x.org", "bob@y.org"}},
            {"iso-8859-1 part", {"ann@x.org", "bob@y.org"}},
            {"utf-16 part", {"ann@x.org", "bob@y.org"}},
            {"utf-16 part, big endian", {"ann@x.org"}},
            {"long text node", {"ann@x.org", "bob@y.org", "carl@z.org"}},
            {"long text node in a cut part", strings(10000, "ann@x.org")},
            {"long text nodes with references", strings(14 * 5000, "ann@x.org")},
            {"long text nodes with two-byte characters", strings(16 * 5000, "ann@x.org")},
            {"billion laughs", {"ann@x.org"}},
        };
        for (const auto& [name, addresses] : expected) {
            if (name == t) {
                return addresses;
            }
        }
        // qFail records the failure but does not leave the function, so the return below is still
        // needed. An empty list alone would not show a forgotten entry, because one row rightly
        // expects no addresses.
        QTest::qFail(("no addresses for row " + t).c_str(), __FILE__, __LINE__);
        return {};
    }

    // Lists text that a row's addresses alone would not show to be wrong, such as a formula or an
    // attribute that leaked in without forming an address. A tag with no entry gives an empty
    // list, and the check loop then does nothing.
    static QByteArrayList absent_text(const char* tag) {
        // The copy into a std::string makes the comparisons below work on characters; two char
        // pointers would be compared by address.
        const std::string t = tag;
        if (t == "namespace uri with an at") {
            // The part's visible text is the single word "plain", so even a lone @ would show that
            // a namespace URI had been taken for text.
            return {"example", "http", "urn", "@"};
        }
        if (t == "markup is not text") {
            // The decoy addresses in the comment, the processing instruction and the two
            // attributes all end in .example, so one word covers the four. The CDATA section is
            // real text, and its address is expected.
            return {"example", "version", "target"};
        }
        if (t == "xlsx cells apart, formulas and indexes not text") {
            // The value of a cell marked t="s" is an index into the shared strings, so 4711 must
            // not appear, while the str cell's value is a formula's result and does count.
            return {"formula", "4711"};
        }
        if (t == "xlsx shared strings") {
            return {"kana"};
        }
        if (t == "rels mailto target") {
            return {"web", "schemas", "rId"};
        }
        if (t == "xhtml mailto link with copies") {
            return {"dan@w.org", "subject"};
        }
        if (t == "xhtml script and style") {
            return {"script", "p{}"};
        }
        if (t == "word text box with its fallback") {
            // The box sits inside a run of the outer paragraph, and "after" follows it there.
            // Joined text would mean that leaving the box put no break between its paragraph and
            // the rest of the outer one.
            return {"box@x.orgafter"};
        }
        if (t == "word hyperlink field over two code runs") {
            // The field code is read for its address alone. Its keyword must not reach the text,
            // though the code is split over two runs and has to be put together before the address
            // can be found.
            return {"HYPERLINK"};
        }
        return {};
    }
};

// Builds a main with a QCoreApplication and no GUI, so the tests need no display. The moc output
// is included below it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(test_xml_text)
#include "test_xml_text.moc"
