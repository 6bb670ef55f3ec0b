/*
 * Runs small vCard and iCalendar texts through read_vcard_text and checks the addresses and text
 * that come out. The helpers card and calendar wrap the lines under test in a complete file, and
 * check_reading compares each row's result with its expectations. The rows deal with folded lines,
 * encodings, escapes, parameters and oversized lines. A second pair of functions checks which
 * openings looks_like_vcard accepts.
 */
#include "documents/vcard_text.h"
#include "tests/documents/text_reader_util.h"

#include <QTest>

#include <string>

using namespace text_reader_test;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)

namespace {

bool read_vcard(byte_source& in, text_sink& out) {
    return read_vcard_text(in, out, reading_limits{});
}

// The lines must bring their own line ends, since END:VCARD follows directly. The fixed FN line
// lets rows expect "Ann Example" in the text.
std::string card(const std::string& version, const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nFN:Ann Example\r\n" + lines + "END:VCARD\r\n";
}

std::string calendar(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ozra tests//EN\r\nBEGIN:VEVENT\r\n"
           "UID:uid-1\r\nSUMMARY:Meeting\r\n" +
           lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

class test_vcard_text : public QObject {
    Q_OBJECT

private slots:
    void reads_cards_and_calendars_data();
    void reads_cards_and_calendars();
    void recognises_cards_and_calendars_data();
    void recognises_cards_and_calendars();
};

void test_vcard_text::reads_cards_and_calendars_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_has");
    QTest::addColumn<strings>("text_lacks");

    // Property names and the BEGIN and END lines are structure, so neither "EMAIL" nor "VCARD" may
    // appear in the text.
    QTest::newRow("vCard 3.0 e-mail") << card("3.0", "EMAIL;TYPE=INTERNET,WORK:ann@example.com\r\n")
                                      << strings{"ann@example.com"} << strings{"Ann Example\n"}
                                      << strings{"EMAIL", "VCARD"};
    // The quoted parameter value contains a comma; the address starts after the colon that follows
    // the closing quote.
    QTest::newRow("vCard 4.0 e-mail with a parameter")
        << card("4.0", "EMAIL;PREF=1;TYPE=\"work,voice\":ann@example.com\r\n") << strings{"ann@example.com"}
        << strings{} << strings{};
    // A line break and the one space or tab after it are removed together, so "exam" and "ple.com"
    // join without a gap.
    QTest::newRow("fold inside an address, CRLF and a space")
        << card("3.0", "EMAIL:ann@exam\r\n ple.com\r\n") << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("fold inside an address, LF and a tab")
        << std::string("BEGIN:VCARD\nVERSION:3.0\nEMAIL:ann@\n\texample.com\nEND:VCARD\n") << strings{"ann@example.com"}
        << strings{} << strings{};
    QTest::newRow("two folds in a row") << card("4.0", "EMAIL:a\r\n n\r\n n@example.com\r\n")
                                        << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("quoted-printable at sign")
        << card("2.1", "EMAIL;INTERNET;ENCODING=QUOTED-PRINTABLE:ann=40example.com\r\n") << strings{"ann@example.com"}
        << strings{} << strings{"=40"};
    // The "=" at the line's end continues the value, although the next line does not start with a
    // space as a fold would.
    QTest::newRow("quoted-printable soft break inside an address")
        << card("2.1", "EMAIL;INTERNET;ENCODING=QUOTED-PRINTABLE:ann=40exa=\r\nmple.com\r\n")
        << strings{"ann@example.com"} << strings{} << strings{};
    // The soft break is followed by a line that starts with a space. That space must go too, or
    // the address would break after "exa".
    QTest::newRow("quoted-printable named bare, soft break then a fold")
        << card("2.1", "NOTE;QUOTED-PRINTABLE:write to bob=40exa=\r\n mple.org\r\n") << strings{"bob@example.org"}
        << strings{} << strings{};
    // E9 is first decoded from quoted-printable and then from Latin-1, which gives the UTF-8 bytes
    // C3 A9.
    QTest::newRow("quoted-printable in Latin-1")
        << card("2.1", "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:caf=E9 ann=40example.com\r\n")
        << strings{"ann@example.com"} << strings{"caf\xC3\xA9 "} << strings{};
    QTest::newRow("8-bit text in windows-1251")
        << card("2.1", "NOTE;CHARSET=windows-1251:\xCF\xF0\xE8 ann@example.com\r\n") << strings{"ann@example.com"}
        << strings{"\xD0\x9F\xD1\x80\xD0\xB8"} << strings{};
    QTest::newRow("unknown charset keeps ASCII") << card("2.1", "NOTE;CHARSET=x-none:ann@example.com\r\n")
                                                 << strings{"ann@example.com"} << strings{} << strings{};
    QTest::newRow("escaped line break between addresses")
        << card("3.0", "NOTE:mail ann@example.com\\nbob@example.org\\, or carl@example.net\\; thanks\r\n")
        << strings{"ann@example.com", "bob@example.org", "carl@example.net"}
        << strings{"ann@example.com\nbob@example.org, or carl@example.net; thanks"} << strings{"\\n"};
    // Both lines of the photo begin with "aGlk", so the row also fails if just the folded second
    // line gets through. The property after the photo must be read again.
    QTest::newRow("binary photo left out")
        << card("3.0", "PHOTO;ENCODING=b;TYPE=JPEG:aGlkZGVuQGV4YW1wbGUuY29t\r\n aGlkZGVu\r\nEMAIL:ann@example.com\r\n")
        << strings{"ann@example.com"} << strings{} << strings{"aGlk"};
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + card("3.0", "EMAIL:ann@example.com\r\n")
                                << strings{"ann@example.com"} << strings{} << strings{"\xEF\xBB\xBF"};
    QTest::newRow("two cards") << card("3.0", "EMAIL:ann@example.com\r\n") + card("3.0", "EMAIL:bob@example.org\r\n")
                               << strings{"ann@example.com", "bob@example.org"} << strings{} << strings{};
    QTest::newRow("iCalendar attendee folded inside the address")
        << calendar("ATTENDEE;CN=Ann Example;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:ann@exa\r\n mple.com\r\n")
        << strings{"ann@example.com"} << strings{"Ann Example\n"} << strings{"mailto"};
    // The fold splits the scheme itself, so lines have to be joined before mailto is looked for
    // and removed.
    QTest::newRow("iCalendar attendee folded inside mailto")
        << calendar("ATTENDEE;CN=\"Example, Ann\":mai\r\n lto:ann@example.com\r\n") << strings{"ann@example.com"}
        << strings{"Example, Ann\n"} << strings{"mailto"};
    // The scheme is matched whatever its case, and %40 is decoded.
    QTest::newRow("iCalendar organizer, scheme in capitals, percent-encoded")
        << calendar("ORGANIZER;CN=Bob:MAILTO:bob%40example.org\r\n") << strings{"bob@example.org"} << strings{}
        << strings{};
    // The value is no mail address, so the one expected comes from the EMAIL parameter.
    QTest::newRow("iCalendar e-mail parameter") << calendar("ATTENDEE;EMAIL=carl@example.net;CN=Carl:urn:uuid:1234\r\n")
                                                << strings{"carl@example.net"} << strings{} << strings{};
    QTest::newRow("iCalendar description with escapes")
        << calendar("DESCRIPTION:Call dan@example.com\\nor eve@example.org\r\n")
        << strings{"dan@example.com", "eve@example.org"} << strings{} << strings{};
    // The file ends inside a folded line without a line end or END:VCARD, so the line still held
    // has to be given out at the end of the input.
    QTest::newRow("cut inside a folded line")
        << std::string("BEGIN:VCARD\r\nEMAIL:ann@example.com\r\nNOTE:see b\r\n ob") << strings{"ann@example.com"}
        << strings{"see bob"} << strings{};
    const std::string long_line = std::string(std::size_t{3} << 20, 'x');
    QTest::newRow("line longer than held goes on as bytes")
        << card("3.0",
                "NOTE:" + long_line + " ann@example.com\r\n continued bob@example.org\r\nEMAIL:carl@example.net\r\n")
        << strings{"ann@example.com", "bob@example.org", "carl@example.net"} << strings{} << strings{};
}

void test_vcard_text::reads_cards_and_calendars() {
    QFETCH(std::string, file);
    QFETCH(strings, addresses);
    QFETCH(strings, text_has);
    QFETCH(strings, text_lacks);
    leave_seed("vcard_", file);
    check_reading(read_vcard, file, addresses, text_has, text_lacks);
}

// Case does not matter, and a UTF-8 mark and blank lines may come first. Other text before BEGIN,
// or a lone VEVENT, is refused.
void test_vcard_text::recognises_cards_and_calendars_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<bool>("recognised");
    QTest::newRow("vCard") << std::string("BEGIN:VCARD\r\nVERSION:3.0\r\n") << true;
    QTest::newRow("vCard in lower case") << std::string("begin:vcard\n") << true;
    QTest::newRow("iCalendar") << std::string("BEGIN:VCALENDAR\r\n") << true;
    QTest::newRow("blank lines and a UTF-8 mark first") << std::string("\xEF\xBB\xBF\r\n\r\nBEGIN:VCARD\r\n") << true;
    QTest::newRow("an event alone") << std::string("BEGIN:VEVENT\r\n") << false;
    QTest::newRow("text that mentions it") << std::string("see BEGIN:VCARD\r\n") << false;
}

void test_vcard_text::recognises_cards_and_calendars() {
    QFETCH(std::string, head);
    QFETCH(bool, recognised);
    QCOMPARE(looks_like_vcard(head), recognised);
}

QTEST_GUILESS_MAIN(test_vcard_text)
#include "test_vcard_text.moc"
