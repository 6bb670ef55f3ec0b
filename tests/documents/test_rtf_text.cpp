/*
 * Feeds short RTF texts to read_rtf_text and checks the addresses found and which pieces of text
 * do or do not come through. The rows of reads_rtf_data hold the input and the expectations, and
 * reads_rtf hands each row to check_reading by way of the read_rtf adapter. Two further tests
 * cover recognition by the first bytes and a sink that ends the reading early. Backslashes are
 * doubled in the C++ literals, so "\\par" there is \par in the RTF.
 */
#include "documents/rtf_text.h"
#include "tests/documents/text_reader_util.h"

#include <QTest>

#include <string>

using namespace text_reader_test;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)

namespace {

// Gives read_rtf_text the two-parameter form passed to check_reading, with the limits at their
// defaults.
bool read_rtf(byte_source& in, text_sink& out) {
    return read_rtf_text(in, out, reading_limits{});
}

// nested(2, "x") gives "{{x}}".
std::string nested(int levels, const std::string& inside) {
    return std::string(static_cast<std::size_t>(levels), '{') + inside +
           std::string(static_cast<std::size_t>(levels), '}');
}

} // namespace

class test_rtf_text : public QObject {
    Q_OBJECT

private slots:
    void reads_rtf_data();
    void reads_rtf();
    void recognises_rtf();
    void stops_when_asked();
};

void test_rtf_text::reads_rtf_data() {
    QTest::addColumn<std::string>("rtf");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_has");
    QTest::addColumn<strings>("text_lacks");

    // Leaves the outermost group open, so a row that appends to it normally closes it with its own
    // last brace. "Arial" sits in the font table and must not show up as text.
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}";
    QTest::newRow("plain paragraph") << head + "Write to ann@example.com\\par today}" << strings{"ann@example.com"}
                                     << strings{"Write to ann@example.com\ntoday"} << strings{"Arial"};
    QTest::newRow("group boundary inside an address")
        << head + "ann{\\b @}example.com}" << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("control words inside an address")
        << head + "ann\\b @\\b0 exa\\i\\fs20 mple.com}" << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("hex byte for the at sign")
        << head + "ann\\'40example.com}" << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("unicode with its fallback")
        << head + "ann\\u64?example.com}" << strings{"ann@example.com"} << strings{} << strings{"?"};
    QTest::newRow("two-character fallback")
        << head + "\\uc2 ann\\u64 xxexample.com}" << strings{"ann@example.com"} << strings{} << strings{"xx"};
    // \'3f takes four characters in the file but counts as one character of fallback.
    QTest::newRow("fallback of a hex byte")
        << head + "ann\\u64\\'3fexample.com}" << strings{"ann@example.com"} << strings{} << strings{"?"};
    QTest::newRow("no fallback") << head + "\\uc0 ann\\u64 example.com}" << strings{"ann@example.com"} << strings{}
                                 << strings{};
    QTest::newRow("fallback count back at the group's end")
        << head + "{\\uc0 x} ann\\u64?example.com}" << strings{"ann@example.com"} << strings{} << strings{"?"};
    QTest::newRow("line breaks of the file are no text")
        << head + "ann@exam\r\nple.com}" << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("code page 1252") << head + "caf\\'e9 \\'80 ann@example.com}" << strings{"ann@example.com"}
                                    << strings{"caf\xC3\xA9 \xE2\x82\xAC"} << strings{};
    QTest::newRow("code page 1251") << std::string("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8 ann@example.com}")
                                    << strings{"ann@example.com"} << strings{"\xD0\x9F\xD1\x80\xD0\xB8"} << strings{};
    // The bytes 82 and A0 form one character, U+3042. Decoding each escape on its own would give
    // replacement characters, so neighbouring bytes have to be gathered first.
    QTest::newRow("code page 932, a character of two bytes")
        << std::string("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0 ann@example.com}") << strings{"ann@example.com"}
        << strings{"\xE3\x81\x82"} << strings{"\xEF\xBF\xBD"};
    QTest::newRow("unknown code page keeps ASCII") << std::string("{\\rtf1\\ansi\\ansicpg99999 ann@example.com}")
                                                   << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("surrogate pair") << head + "\\u-10179?\\u-8704? ann@example.com}" << strings{"ann@example.com"}
                                    << strings{"\xF0\x9F\x98\x80"} << strings{"\xEF\xBF\xBD"};
    QTest::newRow("lone high surrogate") << head + "\\u-10179?x}" << strings{} << strings{"\xEF\xBF\xBDx"} << strings{};
    QTest::newRow("star destination left out") << head + "{\\*\\generator hidden@example.com;}shown@example.com}"
                                               << strings{"shown@example.com"} << strings{} << strings{"hidden"};
    // The group inside has no star of its own, so being left out has to pass down to inner groups.
    QTest::newRow("unknown star destination left out")
        << head + "{\\*\\unheardof {nested@example.com}}shown@example.com}" << strings{"shown@example.com"} << strings{}
        << strings{"nested"};
    QTest::newRow("tables left out")
        << std::string(
               "{\\rtf1{\\fonttbl{\\f0 font@example.com;}}{\\colortbl;\\red0;}{\\stylesheet{style@example.com;}}"
               "shown@example.com}")
        << strings{"shown@example.com"} << strings{} << strings{"font@", "style@"};
    QTest::newRow("picture left out") << head + "{\\pict\\pngblip hidden@example.com}shown@example.com}"
                                      << strings{"shown@example.com"} << strings{} << strings{"hidden"};
    QTest::newRow("bin data left out, braces in it too")
        << head + "{\\bin12 }{x@bad.org}shown@example.com}" << strings{"shown@example.com"} << strings{}
        << strings{"bad.org"};
    // The count goes far beyond the input, so skipping has to end with the file and keep the text
    // before it.
    QTest::newRow("bin longer than the file")
        << head + "ann@example.com \\bin2000000000 }{" << strings{"ann@example.com"} << strings{} << strings{};
    // The instruction is a star destination, yet its link target must be read, with %40 decoded to
    // the at sign.
    QTest::newRow("hyperlink field, percent-encoded")
        << head + "{\\field{\\*\\fldinst{HYPERLINK \"mailto:ann%40example.com\"}}{\\fldrslt{Write to Ann}}}}"
        << strings{"ann@example.com"} << strings{"Write to Ann"} << strings{"HYPERLINK"};
    // The inner group splits the address, so the field code has to be put together before the link
    // is taken from it. The cc part of the link gives a second address.
    QTest::newRow("hyperlink field with a group inside the address")
        << head + "{\\field{\\*\\fldinst HYPERLINK \"mailto:bob@exa{\\b mple}.com?cc=carl@example.org\"}"
                  "{\\fldrslt Bob}}}"
        << strings{"bob@example.com", "carl@example.org"} << strings{} << strings{};
    QTest::newRow("field without the star") << head + "{\\field{\\fldinst HYPERLINK \"mailto:dan@example.com\"}}}"
                                            << strings{"dan@example.com"} << strings{} << strings{};
    QTest::newRow("field code other than a hyperlink")
        << head + "{\\field{\\*\\fldinst INCLUDETEXT hidden@example.com}{\\fldrslt shown@example.com}}}"
        << strings{"shown@example.com"} << strings{} << strings{"hidden"};
    QTest::newRow("paragraph mark breaks a word")
        << head + "ann\\par @example.com}" << strings{} << strings{"ann\n@"} << strings{};
    QTest::newRow("cell and row break words") << head + "\\trowd\\cellx100 a@x.org\\cell b@y.org\\cell\\row c@z.org}"
                                              << strings{"a@x.org", "b@y.org", "c@z.org"} << strings{} << strings{};
    QTest::newRow("backslash before a line break is a paragraph")
        << head + "ann\\\n@example.com}" << strings{} << strings{"ann\n@"} << strings{};
    QTest::newRow("document properties apart")
        << head + "{\\info{\\author ann@example.com}{\\company Acme}}Body}" << strings{"ann@example.com"}
        << strings{"ann@example.com\nAcme"} << strings{};
    QTest::newRow("escaped braces and backslash") << head + "\\{ann@example.com\\}\\\\}" << strings{"ann@example.com"}
                                                  << strings{"{ann@example.com}\\"} << strings{};
    QTest::newRow("cut in the middle") << head + "ann@example.com\\par {\\b bo" << strings{"ann@example.com"}
                                       << strings{} << strings{};
    // Inner levels must still be counted when closed, or the text after them would be misplaced.
    // The space before "last" keeps the two addresses apart.
    QTest::newRow("groups nested deeper than kept")
        << head + nested(5000, "deep@example.com") + " last@example.org}"
        << strings{"deep@example.com", "last@example.org"} << strings{} << strings{};
    QTest::newRow("hidden group nested deeper than kept")
        << head + "{\\*\\hidden " + nested(3000, "deep@example.com") + "} last@example.org}"
        << strings{"last@example.org"} << strings{} << strings{"deep"};
    // The first brace closes the outer group and the next two have nothing to close, but the text
    // after them still counts.
    QTest::newRow("stray closing braces")
        << head + "}}} ann@example.com}" << strings{"ann@example.com"} << strings{} << strings{};
}

void test_rtf_text::reads_rtf() {
    QFETCH(std::string, rtf);
    QFETCH(strings, addresses);
    QFETCH(strings, text_has);
    QFETCH(strings, text_lacks);
    leave_seed("rtf_", rtf);
    check_reading(read_rtf, rtf, addresses, text_has, text_lacks);
}

void test_rtf_text::recognises_rtf() {
    // The mark has to be at the very start, complete and in lower case; a leading space is enough
    // to refuse it.
    QVERIFY(looks_like_rtf("{\\rtf1\\ansi"));
    QVERIFY(!looks_like_rtf(" {\\rtf1"));
    QVERIFY(!looks_like_rtf("{\\rt"));
    QVERIFY(!looks_like_rtf("{\\RTF1"));
}

void test_rtf_text::stops_when_asked() {
    std::string rtf = "{\\rtf1 ";
    // Each round adds 20 bytes, about 2 MB in all, of which some 16 per round are text. A full
    // reading would give about 1.6 MB, well over the quarter allowed below, so passing shows that
    // the reading ended early.
    for (int i = 0; i < 100000; ++i) {
        rtf += "ann@example.com\\par ";
    }
    memory_source in(rtf);
    scanning_sink sink;
    sink.bytes_left = 1000;
    QVERIFY(!read_rtf_text(in, sink, reading_limits{}));
    QVERIFY(sink.all.size() < rtf.size() / 4);
}

QTEST_GUILESS_MAIN(test_rtf_text)
#include "test_rtf_text.moc"
