/*
 * Checks the reading of HTML pages as text and the function that tells a page from other content.
 * Each reading row gives a page, the charset the caller knows, the addresses to find, and pieces
 * of text that the result must hold or lack; read_html_text is run on it through check_reading.
 * The rows cover references, links, element breaks, charsets and pages that are cut or nested very
 * deep. The last test calls read_html_text itself with a low max_html_bytes, past which the page
 * is handed on as it is written.
 */
#include "documents/html_text.h"
#include "tests/documents/text_reader_util.h"

#include <QTest>

#include <string>

using namespace text_reader_test;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)

namespace {

// Every page built here has the title "Page", which is part of the text read; head goes after the
// title, and both arguments are put in without escaping.
std::string page(const std::string& body, const std::string& head = {}) {
    return "<!DOCTYPE html>\n<html><head><title>Page</title>" + head + "</head><body>" + body + "</body></html>\n";
}

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

} // namespace

class test_html_text : public QObject {
    Q_OBJECT

private slots:
    void reads_pages_data();
    void reads_pages();
    void recognises_pages_data();
    void recognises_pages();
    void parses_only_the_first_bytes_of_a_large_page();
};

void test_html_text::reads_pages_data() {
    QTest::addColumn<std::string>("html");
    QTest::addColumn<std::string>("charset"); // as the caller knows it; empty when the page says
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_has");
    QTest::addColumn<strings>("text_lacks");

    QTest::newRow("plain paragraph") << page("<p>Write to ann@example.com</p>") << std::string()
                                     << strings{"ann@example.com"} << strings{"Page\n"} << strings{"<p>"};
    QTest::newRow("decimal reference") << page("<p>ann&#64;example.com</p>") << std::string()
                                       << strings{"ann@example.com"} << strings{} << strings{"&#"};
    // 0x40 is @ and 0x2E is the dot; the capital X has to work as the small one does.
    QTest::newRow("hexadecimal reference") << page("<p>ann&#x40;example&#X2E;com</p>") << std::string()
                                           << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("named reference") << page("<p>ann&commat;example&period;com</p>") << std::string()
                                     << strings{"ann@example.com"} << strings{} << strings{"&commat;"};
    // %40 is @ once the link is percent-decoded, and the reference before subject is a plain
    // ampersand that ends the cc field. Both addresses are wanted, while the subject field must
    // stay out of the text.
    QTest::newRow("mailto link percent-encoded")
        << page("<p>Write to <a href=\"mailto:bob%40example.org?cc=carl%40example.net&amp;subject=hi\">Bob</a>.</p>")
        << std::string() << strings{"bob@example.org", "carl@example.net"} << strings{"Write to Bob.\n"}
        << strings{"subject"};
    QTest::newRow("mailto link with references, in capitals")
        << page("<a href=' MAILTO:dan&#64;example.com'>x</a>") << std::string() << strings{"dan@example.com"}
        << strings{} << strings{};
    // Inline tags add nothing between letters: were one to give a blank or a line end, the address
    // would fall apart.
    QTest::newRow("inline elements inside an address")
        << page("<p>ann<b>@</b><span class=x>exa</span><i>mp</i><em>le</em><strong>.</strong><font "
                "color=red>com</font></p>")
        << std::string() << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("link inside an address") << page("<p>ann@<a href=\"/x\">example</a>.com</p>") << std::string()
                                            << strings{"ann@example.com"} << strings{} << strings{};
    // Block elements end a line, so the name and the part from the @ on stay on separate lines and
    // make no address.
    QTest::newRow("block elements break words")
        << page("<div>ann</div><div>@example.com</div><p>bob</p>@x.org") << std::string() << strings{}
        << strings{"ann\n@example.com\nbob\n@x.org"} << strings{};
    // Without a break between cells, the end of one address and the start of the next would become
    // a single word.
    QTest::newRow("table cells and br break words")
        << page("<table><tr><td>ann@example.com</td><td>bob@example.org</td></tr></table>carl@example.net<br>dan@"
                "example.com")
        << std::string() << strings{"ann@example.com", "bob@example.org", "carl@example.net", "dan@example.com"}
        << strings{"carl@example.net\ndan@"} << strings{};
    QTest::newRow("script and style left out")
        << page("<script>var a = 'hidden@example.com';</script><p>shown@example.com</p>",
                "<style>/* styled@example.com */</style>")
        << std::string() << strings{"shown@example.com"} << strings{} << strings{"hidden", "styled"};
    QTest::newRow("comments left out") << page("<!-- hidden@example.com --><p>shown@example.com</p>") << std::string()
                                       << strings{"shown@example.com"} << strings{} << strings{"hidden"};
    // E9 is é in windows-1252 and becomes C3 A9 in UTF-8.
    QTest::newRow("charset named by meta")
        << page("<p>caf\xE9 ann@example.com</p>", "<meta charset=\"windows-1252\">") << std::string()
        << strings{"ann@example.com"} << strings{"caf\xC3\xA9"} << strings{};
    // CF F0 E8 are three Cyrillic letters in windows-1251, each two bytes in UTF-8.
    QTest::newRow("charset named by http-equiv")
        << page("<p>\xCF\xF0\xE8 ann@example.com</p>",
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">")
        << std::string() << strings{"ann@example.com"} << strings{"\xD0\x9F\xD1\x80\xD0\xB8"} << strings{};
    // The bytes are UTF-8 already: were the page's own windows-1252 obeyed, C3 and A9 would turn
    // into two characters.
    QTest::newRow("charset given by the caller wins")
        << page("<p>caf\xC3\xA9 ann@example.com</p>", "<meta charset=\"windows-1252\">") << std::string("UTF-8")
        << strings{"ann@example.com"} << strings{"caf\xC3\xA9 "} << strings{};
    QTest::newRow("XHTML") << std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>x&#64;example.com"
                                          "</p><p><![CDATA[kept]]></p></body></html>")
                           << std::string() << strings{"x@example.com"} << strings{} << strings{};
    QTest::newRow("fragment without html or body") << std::string("<p>frag&#64;example.com<br/>") << std::string()
                                                   << strings{"frag@example.com"} << strings{} << strings{};
    QTest::newRow("cut inside a tag") << std::string("<html><body><p>ann@example.com</p><p class=\"x") << std::string()
                                      << strings{"ann@example.com"} << strings{} << strings{};
    // A thousand levels are still parsed: both references, the one inside the nest and the one
    // after it, come out resolved.
    QTest::newRow("elements nested a thousand deep")
        << "<html><body>" + repeated("<div>", 1000) + "deep&#64;example.com" + repeated("</div>", 1000) +
               "<p>last&#64;example.org</p></body></html>"
        << std::string() << strings{"deep@example.com", "last@example.org"} << strings{} << strings{};
    // Past the nest the page is its bytes: the reference stays as written, the plain address is found.
    QTest::newRow("elements nested a hundred thousand deep")
        << "<html><body><p>first&#64;example.com</p>" + repeated("<div>", 100000) +
               "deep&#64;example.com plain@"
               "example.org" +
               repeated("</div>", 100000) + "</body></html>"
        << std::string() << strings{"first@example.com", "plain@example.org"} << strings{"deep&#64;example.com"}
        << strings{};
    QTest::newRow("inline elements nested deep")
        << "<html><body>ann@" + repeated("<span>", 3000) + "example.com" + repeated("</span>", 3000) + "</body></html>"
        << std::string() << strings{"ann@example.com"} << strings{} << strings{};
}

void test_html_text::reads_pages() {
    QFETCH(std::string, html);
    QFETCH(std::string, charset);
    QFETCH(strings, addresses);
    QFETCH(strings, text_has);
    QFETCH(strings, text_lacks);
    leave_seed("html_", html);
    // Binds the row's charset and the default limits, leaving the source and sink for
    // check_reading to pass. It captures by reference, so it is for use within this method only.
    const auto read = [&](byte_source& in, text_sink& out) {
        return read_html_text(in, out, reading_limits{}, charset);
    };
    check_reading(read, html, addresses, text_has, text_lacks);
}

void test_html_text::recognises_pages_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<bool>("recognised");
    QTest::newRow("doctype") << std::string("<!DOCTYPE html>\n<html>") << true;
    QTest::newRow("doctype in lower case") << std::string("<!doctype html>") << true;
    QTest::newRow("html tag with attributes") << std::string("<html lang=\"en\">") << true;
    QTest::newRow("XML declaration then html") << std::string("<?xml version=\"1.0\"?>\r\n<html xmlns=\"x\">") << true;
    // Blanks and a closed comment may come before the tag, and the tag's case does not count.
    QTest::newRow("comment, blanks, then body") << std::string("  <!-- saved page -->\n<BODY>") << true;
    QTest::newRow("UTF-8 mark then doctype") << std::string("\xEF\xBB\xBF<!DOCTYPE html>") << true;
    QTest::newRow("XML that is no page") << std::string("<?xml version=\"1.0\"?><note>") << false;
    // The tag name has to end after html: a longer word is another tag.
    QTest::newRow("a word that begins as a tag") << std::string("<htmlfoo>") << false;
    QTest::newRow("text that mentions a tag") << std::string("see <html>") << false;
    QTest::newRow("comment never closed") << std::string("<!-- <html>") << false;
}

void test_html_text::recognises_pages() {
    QFETCH(std::string, head);
    QFETCH(bool, recognised);
    QCOMPARE(looks_like_html(head), recognised);
}

void test_html_text::parses_only_the_first_bytes_of_a_large_page() {
    // Past max_html_bytes the page is its bytes: its references stay as they are written.
    const std::string html = "<html><body><p>first&#64;example.com</p>" + std::string(5000, ' ') +
                             "<p>second&#64;example.com plain@example.org</p></body></html>";
    reading_limits limits;
    // The first paragraph takes 40 bytes and 5000 blanks follow, so byte 1000 falls among the
    // blanks, after the first address and before the second.
    limits.max_html_bytes = 1000;
    // The cut falls at max_html_bytes whatever the chunks: inside one of 333 bytes too.
    std::string first_text;
    // Byte 1000 ends the tenth chunk of 100, lies one byte into the fourth chunk of 333 (3 * 333 =
    // 999), and falls inside the only chunk when the page comes whole.
    for (const std::size_t chunk : {std::size_t{100}, std::size_t{333}, html.size()}) {
        memory_source in(html, chunk);
        scanning_sink sink;
        QVERIFY(read_html_text(in, sink, limits));
        // The parentheses keep the comma between the braces from splitting the macro's arguments.
        QCOMPARE(sink.addresses(), (strings{"first@example.com", "plain@example.org"}));
        QVERIFY(sink.all.find("second&#64;example.com") != std::string::npos);
        // The first round's text, which the check above shows is not empty, becomes the measure
        // for the later rounds.
        if (first_text.empty()) {
            first_text = sink.all;
        }
        QCOMPARE(sink.all, first_text);
    }
}

QTEST_GUILESS_MAIN(test_html_text)
#include "test_html_text.moc"
