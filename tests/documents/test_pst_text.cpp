/*
 * Builds small mail stores in memory, writes them to temporary files and checks which addresses
 * come out when they are read through inside_reader. Most tests go through read_file, which wraps
 * the bytes in a zip if asked, reads them into a scanning_sink and returns the addresses sorted
 * without repeats, so results compare directly with sorted lists. Functions ending in _data supply
 * the rows that the slot of the same name fetches. The cases run from whole stores through limits
 * and early stops to damaged and shortened ones. The last test records member names instead, and
 * there the order of reading counts.
 */
#include "documents/content_kind.h"
#include "documents/inside_reader.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/member_sink.h"
#include "tests/documents/pst_fixture.h"
#include "tests/documents/text_reader_util.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace pst_fixture;
using text_reader_test::scanning_sink;
using strings = std::vector<std::string>;

// Qt Test keeps column values as metatypes, so the types given to addColumn are declared here. The
// macro has to stand at global scope, before the first use of a type as a column.
Q_DECLARE_METATYPE(content_kind)
Q_DECLARE_METATYPE(strings)
Q_DECLARE_METATYPE(reading_limits)
Q_DECLARE_METATYPE(std::string)

namespace {

// PR_SUBJECT, PR_SENDER_NAME, PR_SENDER_EMAIL_ADDRESS, PR_SENT_REPRESENTING_EMAIL_ADDRESS,
// PR_TRANSPORT_MESSAGE_HEADERS, PR_BODY, PR_HTML, PR_RTF_COMPRESSED; a recipient's
// PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_SMTP_ADDRESS; an attachment's PR_ATTACH_LONG_FILENAME.
constexpr std::uint16_t subject = 0x0037, sender_name = 0x0C1A, sender_address = 0x0C1F, representing_address = 0x0065,
                        headers = 0x007D, body = 0x1000, html = 0x1013, rtf = 0x1009, display_name = 0x3001,
                        email_address = 0x3003, smtp_address = 0x39FE, long_filename = 0x3707;

// Where a test puts the one property it is about.
enum class place { message, recipient, attachment };

// The RTF body in its stored, uncompressed form: sizes, "MELA", a CRC the form leaves zero.
std::string stored_rtf(const std::string& rtf_text) {
    std::string b;
    // Shifting writes the low byte first whatever the byte order of the machine: 258 becomes 02 01
    // 00 00.
    const auto le32 = [&b](std::size_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    // The first size counts what follows it: three fields of four bytes (text size, mark, CRC) and
    // the text. A text of 10 bytes gives 22, then 10.
    le32(rtf_text.size() + 12);
    le32(rtf_text.size());
    b += "MELA";
    le32(0);
    return b + rtf_text;
}

// A store of one message whose only text with an address is p, placed where asked.
std::string one_property_store(bool unicode, place where, const property& p,
                               const std::string& attachment_data = "no address here") {
    // The subject, the name "Rita", the file name and the default attachment text hold no at sign.
    // An address that turns up must therefore come from p or from attachment_data.
    message m;
    m.props = {text(unicode, subject, "plain subject")};
    m.recipients = {{text(unicode, display_name, "Rita")}};
    m.attachments = {{{text(unicode, long_filename, "notes.txt")}, attachment_data}};
    switch (where) {
    case place::message:
        m.props.push_back(p);
        break;
    case place::recipient:
        // In place of its name when p is a name: a row holds one value per column.
        m.recipients.front() = {p};
        break;
    case place::attachment:
        m.attachments.front().props.push_back(p);
        break;
    }
    // The store is written from a finished copy of m, so p has to be in place before this line.
    return write_store({unicode, {m}});
}

// Three messages, each with its own sender, recipient and attachment addresses.
std::string three_messages(bool unicode) {
    store s{unicode, {}};
    for (const std::string n : {"one", "two", "three"}) {
        message m;
        m.props = {text(unicode, subject, "message " + n), text(unicode, sender_address, n + "@sender.org")};
        m.recipients = {{text(unicode, display_name, n), text(unicode, smtp_address, n + "@recipient.org")}};
        // The attachment has no properties, not even a file name, so its address can come from
        // nowhere but its data.
        m.attachments = {{{}, "attached " + n + "@attachment.org"}};
        s.messages.push_back(m);
    }
    return write_store(s);
}

// The three are listed in sorted order, but lists for several names joined together are not sorted
// and need distinct before a comparison.
strings addresses_of(const std::string& n) {
    return {n + "@attachment.org", n + "@recipient.org", n + "@sender.org"};
}

// Sets 1 MiB for one member and 8 MiB for the whole reading. Fields not set here, max_store_items
// among them, keep their defaults, and the limit tests change single fields of a copy.
reading_limits small_limits() {
    reading_limits limits;
    limits.max_depth = 5;
    limits.max_member_bytes = std::uint64_t{1} << 20;
    limits.max_total_bytes = std::uint64_t{8} << 20;
    return limits;
}

// Distinct and sorted: a file name is both in the attachment and in the table listing it.
strings distinct(strings s) {
    // The sort has to come first, because std::unique drops equal values only when they are
    // neighbours. The cut test also relies on this order for std::includes.
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

// The size is passed explicitly because a store holds zero bytes, at which a conversion from a C
// string would end.
QByteArray bytes_of(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

class test_pst_text : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recognised_by_content_data();
    void recognised_by_content();
    void every_property_yields_its_address_data();
    void every_property_yields_its_address();
    void limits_bound_the_store_data();
    void limits_bound_the_store();
    void a_sink_that_asks_to_end_ends_the_store();
    void damaged_stores_give_nothing_data();
    void damaged_stores_give_nothing();
    void cut_stores_give_part_of_it_data();
    void cut_stores_give_part_of_it();
    void names_each_message_and_attachment_data();
    void names_each_message_and_attachment();

private:
    // Reads bytes as a file of the run, and as a member of a zip.
    strings read_file(const std::string& bytes, const reading_limits& limits, bool in_zip = false);
    // The directory and what is in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Numbers the files, so that readings within one test, or in different tests, do not write
    // over each other's file.
    int m_files = 0;
};

void test_pst_text::initTestCase() {
    // When initTestCase fails, Qt Test runs none of the test functions, so the others can use
    // m_dir without checking it.
    QVERIFY(m_dir.isValid());
}

strings test_pst_text::read_file(const std::string& bytes, const reading_limits& limits, bool in_zip) {
    // The file gets no extension, so its name does not give away that it holds a store. In the zip
    // the member is called saved.pst.
    const std::string path = temp_tree::temp_path(m_dir) + "/file" + std::to_string(m_files++);
    const QByteArray file = in_zip ? archive_fixture::zip({{"saved.pst", bytes_of(bytes)}}) : bytes_of(bytes);
    // The view points into file, which must stay alive and unchanged until the call returns. The
    // length is explicit because of the zero bytes.
    temp_tree::write_file(path, std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    // Zipped readings leave no seed, and neither do tests without data rows, where the tag is
    // null.
    if (!in_zip && QTest::currentDataTag() != nullptr) {
        text_reader_test::leave_seed("pst_", bytes);
    }
    inside_reader reader(limits);
    scanning_sink sink;
    // Damaged and cut stores must end with outcome::read too; they differ only in what is found.
    // QVERIFY does not fit here, since it returns without a value, so qFail records the failure
    // and the function goes on to return what it has.
    if (reader.read(path, sink) != document_reader::outcome::read) {
        QTest::qFail("the store was not read", __FILE__, __LINE__);
    }
    return distinct(sink.addresses());
}

void test_pst_text::recognised_by_content_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<content_kind>("kind");
    std::string ost = write_store({true, {}});
    // The client mark takes bytes 8 and 9, so changing byte 9 turns "SM" into "SO" and leaves the
    // rest of the store as it was.
    ost[9] = 'O';
    QTest::newRow("a Unicode store") << write_store({true, {}}) << content_kind::pst;
    QTest::newRow("an ANSI store") << write_store({false, {}}) << content_kind::pst;
    QTest::newRow("an offline store (SO)") << ost << content_kind::pst;
    // The length is given because the literal contains zero bytes; without it the string would end
    // after "!BDN". Bytes 0 to 3 and 8 to 9 hold the marks.
    QTest::newRow("just the two marks") << std::string("!BDN\0\0\0\0SM", 10) << content_kind::pst;
    QTest::newRow("!BDN with another client mark") << std::string("!BDN\0\0\0\0SX", 10) << content_kind::bytes;
    QTest::newRow("!BDN too short for a client mark") << std::string("!BDN\0\0\0\0S", 9) << content_kind::bytes;
    QTest::newRow("a client mark without !BDN") << std::string("!BDM\0\0\0\0SM", 10) << content_kind::bytes;
    // Here bytes 8 and 9 are "wh", so the first mark alone must not make a text a store.
    QTest::newRow("!BDN as the start of a text")
        << std::string("!BDN is what a store starts with") << content_kind::bytes;
}

void test_pst_text::recognised_by_content() {
    QFETCH(std::string, head);
    QFETCH(content_kind, kind);
    QCOMPARE(content_kind_of(head), kind);
}

void test_pst_text::every_property_yields_its_address_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<strings>("expected");
    for (const bool unicode : {true, false}) {
        const std::string store = unicode ? "Unicode: " : "ANSI: ";
        // Expects exactly one address, so text picked up from a wrong place fails the row just as
        // a missed property does.
        const auto row = [&](const char* what, place where, const pst_fixture::property& p,
                             const std::string& address) {
            QTest::newRow((store + what).c_str()) << one_property_store(unicode, where, p) << strings{address};
        };
        row("subject", place::message, text(unicode, subject, "Re: sub@subject.org"), "sub@subject.org");
        row("sender name", place::message, text(unicode, sender_name, "Bob <bob@name.org>"), "bob@name.org");
        row("sender address", place::message, text(unicode, sender_address, "bob@sender.org"), "bob@sender.org");
        row("sent representing address", place::message, text(unicode, representing_address, "rep@behalf.org"),
            "rep@behalf.org");
        row("transport headers", place::message,
            text(unicode, headers, "Received: by x\r\nReply-To: hdr@headers.org\r\n\r\n"), "hdr@headers.org");
        row("plain body", place::message, text(unicode, body, "Write to body@plain.org today"), "body@plain.org");
        // A character reference only the HTML reader decodes, a \' escape only the RTF reader does.
        row("HTML body", place::message, binary(html, "<p>Write to html&#64;page.org</p>"), "html@page.org");
        // The reference is hexadecimal here: 0x40 is 64, the at sign that the row before writes in
        // decimal.
        row("HTML body as a string", place::message, text(unicode, html, "<p>str&#x40;page.org</p>"), "str@page.org");
        row("RTF body", place::message, binary(rtf, stored_rtf("{\\rtf1\\ansi rtf\\'40body.org\\par}")),
            "rtf@body.org");
        row("recipient display name", place::recipient, text(unicode, display_name, "rita@display.org"),
            "rita@display.org");
        row("recipient address", place::recipient, text(unicode, email_address, "rita@email.org"), "rita@email.org");
        row("recipient SMTP address", place::recipient, text(unicode, smtp_address, "rita@smtp.org"), "rita@smtp.org");
        // The extension reads as one more part of the domain, so the expected address ends in
        // .txt.
        row("attachment file name", place::attachment, text(unicode, long_filename, "for file@name.org.txt"),
            "file@name.org.txt");
        // The property passed in is a subject without an address, which leaves the attachment data
        // as the one source.
        QTest::newRow((store + "attachment data").c_str())
            << one_property_store(unicode, place::message, text(unicode, subject, "no"), "data: att@data.org")
            << strings{"att@data.org"};
        // Store and zip are two layers, which the max_depth of 5 in small_limits leaves room for,
        // also when the store itself is wrapped in a zip.
        const QByteArray zipped = archive_fixture::zip({{"inner.txt", "zipped@zip.org"}});
        QTest::newRow((store + "an attached zip, read inside").c_str())
            << one_property_store(unicode, place::message, text(unicode, subject, "no"), zipped.toStdString())
            << strings{"zipped@zip.org"};
        // The addresses are gathered message by message, whereas read_file returns them sorted
        // across messages, hence distinct at the end.
        strings all;
        for (const std::string n : {"one", "two", "three"}) {
            const strings a = addresses_of(n);
            all.insert(all.end(), a.begin(), a.end());
        }
        QTest::newRow((store + "three messages").c_str()) << three_messages(unicode) << distinct(all);
    }
}

void test_pst_text::every_property_yields_its_address() {
    QFETCH(std::string, bytes);
    QFETCH(strings, expected);
    QCOMPARE(read_file(bytes, small_limits()), expected);
    // As a member, the store is read from an anonymous file.
    QCOMPARE(read_file(bytes, small_limits(), true), expected);
}

void test_pst_text::limits_bound_the_store_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<bool>("in_zip");
    QTest::addColumn<reading_limits>("limits");
    QTest::addColumn<strings>("expected");
    // Items are counted more finely than messages. With a limit of 1 the first message gives its
    // sender, with 2 its recipient as well, and its attachment is still not reached.
    reading_limits one_item = small_limits();
    one_item.max_store_items = 1;
    reading_limits two_items = small_limits();
    two_items.max_store_items = 2;
    reading_limits depth_one = small_limits();
    depth_one.max_depth = 1;
    reading_limits small_members = small_limits();
    // Far below the size of the store, whose header and pages alone take more than 17,000 bytes,
    // so the member gets cut.
    small_members.max_member_bytes = 1000;
    const std::string three = three_messages(true);
    const QByteArray zipped = archive_fixture::zip({{"inner.txt", "zipped@zip.org"}});
    const std::string with_zip =
        one_property_store(true, place::message, text(true, sender_address, "a@sender.org"), zipped.toStdString());
    QTest::newRow("one item: the first message's own properties")
        << three << false << one_item << strings{"one@sender.org"};
    QTest::newRow("two items: its recipients too")
        << three << false << two_items << strings{"one@recipient.org", "one@sender.org"};
    QTest::newRow("max_depth 1: a store in a zip is passed over") << three << true << depth_one << strings{};
    QTest::newRow("max_depth 1: an attached zip is passed over")
        << with_zip << false << depth_one << strings{"a@sender.org"};
    QTest::newRow("a store bigger than max_member_bytes in a zip: cut, and nothing read")
        << three << true << small_members << strings{};
}

void test_pst_text::limits_bound_the_store() {
    QFETCH(std::string, bytes);
    QFETCH(bool, in_zip);
    QFETCH(reading_limits, limits);
    QFETCH(strings, expected);
    // read_file also demands outcome::read, so reaching one of these limits must not turn the
    // reading into a failure or a stop.
    QCOMPARE(read_file(bytes, limits, in_zip), expected);
}

void test_pst_text::a_sink_that_asks_to_end_ends_the_store() {
    const std::string path = temp_tree::temp_path(m_dir) + "/stop";
    const std::string bytes = three_messages(true);
    temp_tree::write_file(path, bytes);
    inside_reader reader(small_limits());
    scanning_sink sink;
    // The sink asks to end after ten bytes, which must be reported as stopped and not as read. The
    // bound of 100 below leaves some room, so the test does not depend on how the text is split
    // into pieces.
    sink.bytes_left = 10;
    QCOMPARE(reader.read(path, sink), document_reader::outcome::stopped);
    QVERIFY(sink.all.size() < 100);
}

void test_pst_text::damaged_stores_give_nothing_data() {
    QTest::addColumn<std::string>("bytes");
    const std::string good = three_messages(true);
    std::string bad_crc = good;
    // Byte 20 lies behind both marks, so the bytes are still recognised as a store and the damage
    // is left for the reader to notice.
    bad_crc[20] = '\x7F';
    std::string garbage("!BDN\0\0\0\0SM\x17\0", 12);
    // The noise follows from i alone, starting 13, 151, so each run tests the same bytes.
    for (int i = 0; i < 3000; ++i) {
        garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    // Ends at 0x4400, where the two pages of the B-trees begin, so the header is whole but what it
    // points to is gone.
    std::string no_pages = good.substr(0, 0x4400);
    QTest::newRow("the two marks and nothing more") << std::string("!BDN\0\0\0\0SM", 10);
    QTest::newRow("a header with a wrong CRC") << bad_crc;
    QTest::newRow("the marks, then noise") << garbage;
    QTest::newRow("the header without its pages") << no_pages;
}

void test_pst_text::damaged_stores_give_nothing() {
    QFETCH(std::string, bytes);
    // Checked first, so that an empty result below comes from the store reader and not from the
    // bytes being taken for another kind.
    QCOMPARE(content_kind_of(bytes), content_kind::pst);
    QCOMPARE(read_file(bytes, small_limits()), strings{});
    QCOMPARE(read_file(bytes, small_limits(), true), strings{});
}

void test_pst_text::cut_stores_give_part_of_it_data() {
    QTest::addColumn<bool>("unicode");
    QTest::newRow("Unicode") << true;
    QTest::newRow("ANSI") << false;
}

void test_pst_text::cut_stores_give_part_of_it() {
    QFETCH(bool, unicode);
    const std::string whole = three_messages(unicode);
    const strings all = read_file(whole, small_limits());
    // Three messages with three addresses each. Without this check an empty list would let the
    // subset test below pass for the wrong reason.
    QCOMPARE(all.size(), std::size_t{9});
    std::set<std::size_t> lengths;
    // A step of 61 samples the whole store without reading it at each length. As the step is odd,
    // the sampled lengths alternate between odd and even, which decides below whether a zip is
    // used.
    for (std::size_t n = 0; n < whole.size(); n += 61) {
        lengths.insert(n);
    }
    // Takes each of the 1024 lengths in this range; the set drops those already sampled. The store
    // must be at least 0x47FF bytes long, or substr would throw.
    for (std::size_t n = 0x4400; n < 0x4800; ++n) {
        lengths.insert(n); // through the two pages of the B-trees
    }
    bool some_but_not_all = false;
    for (const std::size_t n : lengths) {
        // Even lengths are read as a member of a zip and odd ones as a plain file, so both ways
        // are covered without doubling the readings.
        const strings found = read_file(whole.substr(0, n), small_limits(), n % 2 == 0);
        // A cut may lose addresses but must not produce new ones, such as one shortened by the
        // cut. Both lists have to be sorted for std::includes, and an empty result passes.
        QVERIFY2(std::includes(all.begin(), all.end(), found.begin(), found.end()),
                 qPrintable(QStringLiteral("cut at %1").arg(n)));
        some_but_not_all = some_but_not_all || (!found.empty() && found.size() < all.size());
    }
    // The trees come before the blocks, so a store cut among its blocks still has messages.
    QVERIFY(some_but_not_all);
}

// Makes a main with a QCoreApplication, so no display is needed. The moc output is included after
// it because the class is declared in this source file; slots defined further down are still run.
QTEST_GUILESS_MAIN(test_pst_text)
#include "test_pst_text.moc"

void test_pst_text::names_each_message_and_attachment_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<strings>("expected");
    for (const bool unicode : {true, false}) {
        const std::string store = unicode ? "Unicode store: " : "ANSI store: ";
        message named;
        named.props = {text(unicode, subject, "Report"), text(unicode, sender_address, "ann@sender.org")};
        // The first attachment has a file name and holds a zip, the second has no properties at
        // all. The second is expected as "attachment 2", so the number counts from one and
        // includes attachments that have names.
        named.attachments = {{{text(unicode, long_filename, "files.zip")},
                              archive_fixture::zip({{"in.txt", "zipped@zip.org"}}).toStdString()},
                             {{}, "plain nameless@attachment.org"}};
        // Has no subject, so it is named by its place in the store, "message 2".
        message untitled;
        untitled.props = {text(unicode, sender_address, "bob@sender.org")};
        // The expected list is in reading order, with "!" between the levels of a name. The last
        // entry, "end: ", has no member name, which shows that the reader left the last member
        // before it finished.
        QTest::newRow((store + "by subject, else place; attachments behind their message").c_str())
            << write_store({unicode, {named, untitled}})
            << strings{"Report: ann@sender.org", "Report!files.zip!in.txt: zipped@zip.org",
                       "Report!attachment 2: nameless@attachment.org", "message 2: bob@sender.org", "end: "};
    }
}

// Each message of a store is a member named by its subject, its attachments behind it, and the
// reading ends outside them all.
void test_pst_text::names_each_message_and_attachment() {
    QFETCH(std::string, bytes);
    QFETCH(strings, expected);
    // Does not use read_file, which would sort the results and drop the member names that this
    // test compares.
    const std::string path = temp_tree::temp_path(m_dir) + "/file" + std::to_string(m_files++);
    temp_tree::write_file(path, bytes);
    inside_reader reader(small_limits());
    member_recording_sink sink;
    QCOMPARE(reader.read(path, sink), document_reader::outcome::read);
    QCOMPARE(sink.attributed(), expected);
}
