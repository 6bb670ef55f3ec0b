/*
 * Checks how an address scanner picks email addresses out of text under switchable rules, and how
 * its helper functions judge domains, comparison keys, wildcard patterns and single addresses.
 * Most tests are table-driven: a data slot fills rows, and the slot it belongs to fetches them and
 * compares the outcome. The helpers at the top turn a rule name into a rule set and run the same
 * text either in one piece or cut into chunks, so that the two results can be held against each
 * other. Two tests feed random text from fixed seeds, comparing with the plain scanner or with the
 * validity check, and the last ones probe the side limit and the scanner's memory.
 */
#include "core/address_rules.h"
#include "core/domain_check.h"
#include "core/module1.h"
#include "core/rule_scanner.h"
#include "tests/core/core_test_util.h"

#include <QTest>

#include <random>

using core_test::describe;

namespace {

// Copies by size rather than up to a terminator, so a NUL or malformed UTF-8 in the row reaches
// the scanner unchanged.
std::string bytes(const QByteArray& a) {
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// One rule on by its name, or all of them with "all"; the empty name turns none on.
address_rules rules_named(const QString& name) {
    // Only the flags are set here; exclusions keep their default, and a test that needs them fills
    // them in afterwards.
    address_rules r;
    // A name that matches none of the strings below also leaves every flag off, so a misspelled
    // rule in a row would quietly test the scan without rules.
    const bool all = name == QLatin1String("all");
    r.modern_local_parts = all || name == QLatin1String("modern");
    r.international = all || name == QLatin1String("international");
    r.real_domains = all || name == QLatin1String("real");
    r.trim = all || name == QLatin1String("trim");
    r.ignore_case = all || name == QLatin1String("ignore case");
    r.written_out = all || name == QLatin1String("written");
    return r;
}

// Runs the scan over the whole text at once. Its result serves as the reference for the chunked
// runs, so both helpers must be given the same rules and the same max_side.
std::vector<std::string> scan(std::string_view text, const address_rules& r,
                              std::size_t max_side = module1::k_max_address_side) {
    email_batch out;
    rule_scan::extract(text, r, out, max_side);
    return core_test::to_vector(out);
}

// Feeds text in the given chunk sizes (cycled), then finishes.
std::vector<std::string> scan_in_chunks(std::string_view text, const address_rules& r, std::vector<std::size_t> sizes,
                                        std::size_t max_side = module1::k_max_address_side) {
    // One scanner lives through all chunks, since an address may begin in one and end in a later
    // one. The sizes must not be empty, because the index is taken modulo their count, and at
    // least one must be above zero or pos would never advance.
    rule_chunk_scanner scanner(r, max_side);
    email_batch out;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < text.size(); ++i) {
        // The last piece is cut to what is left. With sizes {1, 7, 300} and 100 bytes of text the
        // pieces are 1, 7 and 92 bytes long.
        const std::size_t n = std::min(sizes[i % sizes.size()], text.size() - pos);
        scanner.feed(text.substr(pos, n), out);
        pos += n;
    }
    // The end of the last chunk does not tell the scanner that the text is over, so the result is
    // read only after this call. An empty text skips the loop and goes straight here.
    scanner.finish(out);
    return core_test::to_vector(out);
}

// Stops at the first NUL, which suits plain literals. Rows with deliberately malformed bytes build
// their QByteArray directly instead.
QByteArray u8(const char* s) {
    return QByteArray(s);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named with the suffix _data beforehand
// to supply the rows of its partner. Renaming one of a pair without the other therefore cuts the
// test off from its rows. As the class sits in a source file, its moc output has to be included at
// the bottom.
class test_rules : public QObject {
    Q_OBJECT

private slots:
    void each_rule_data();
    void each_rule();
    void all_rules_together_data();
    void all_rules_together();
    void real_domain_data();
    void real_domain();
    void comparison_key_data();
    void comparison_key();
    void parse_exclusions();
    void wildcard_match_data();
    void wildcard_match();
    void exclusions_data();
    void exclusions();
    void satisfies_data();
    void satisfies();
    void rules_off_is_the_plain_scanner();
    void every_chunk_size_gives_the_whole_result();
    void random_texts_chunked_and_satisfied();
    void sides_longer_than_the_limit_are_dropped();
    void carry_stays_bounded();
};

// Each row is real text: with the row's rule off the scan finds `without`, with it on `with`.
// Rows where both agree are the traps a rule must not fall into.
void test_rules::each_rule_data() {
    // Column names and types must agree with the QFETCH lines of the test slot; a mismatch shows
    // up when the test runs, not when it is compiled.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("without");
    QTest::addColumn<QStringList>("with");

    const QString modern = QStringLiteral("modern");
    QTest::newRow("modern: plus tag kept") << modern << u8("Write to mkt+promo@company.com today")
                                           << QStringList{"promo@company.com"} << QStringList{"mkt+promo@company.com"};
    // The final dot stays in both results, because cutting it is the work of the trim rule and
    // this row turns on modern alone.
    QTest::newRow("modern: apostrophe of a name")
        << modern << u8("Contact o'brien@example.org.") << QStringList{"brien@example.org."}
        << QStringList{"o'brien@example.org."};
    // An apostrophe counts only between local-part characters. The first one here has nothing
    // before it and is left out, while the one after the o is kept.
    QTest::newRow("modern: quoted name keeps its inner apostrophe only")
        << modern << u8("'o'brien@example.org'") << QStringList{"brien@example.org"}
        << QStringList{"o'brien@example.org"};
    // An '=' belongs to the local part only when a '+' came earlier in it. That keeps
    // news+ann=example.com whole but still cuts a query such as email=ann.
    QTest::newRow("modern: list bounce with = after +")
        << modern << u8("Return-Path: <news+ann=example.com@lists.example.org>")
        << QStringList{"example.com@lists.example.org"} << QStringList{"news+ann=example.com@lists.example.org"};
    // Here the '=' stands before the '+', so the local part begins after it and comes out as
    // ann+news, not email=ann+news.
    QTest::newRow("modern: query value with a plus tag")
        << modern << u8("https://shop.example/unsub?email=ann+news@example.com&x=1") << QStringList{"news@example.com"}
        << QStringList{"ann+news@example.com"};
    QTest::newRow("modern trap: quoted string in code")
        << modern << u8("send_to('ann@example.com');") << QStringList{"ann@example.com"}
        << QStringList{"ann@example.com"};
    QTest::newRow("modern trap: query string before the address")
        << modern << u8("https://x.example/unsubscribe?email=ann@example.com&list=news")
        << QStringList{"ann@example.com"} << QStringList{"ann@example.com"};
    QTest::newRow("modern trap: assignment in a config file")
        << modern << u8("MAILTO=root@example.com\nEMAIL=ann@example.com")
        << QStringList{"root@example.com", "ann@example.com"} << QStringList{"root@example.com", "ann@example.com"};
    QTest::newRow("modern trap: apostrophe ending a word before it")
        << modern << u8("the users' ann@example.com") << QStringList{"ann@example.com"}
        << QStringList{"ann@example.com"};
    QTest::newRow("modern trap: plus as arithmetic in code")
        << modern << u8("name + @example.com; a+@example.com") << QStringList{} << QStringList{};
    // The '%' stays outside the local part even with the rule on, but 3A consists of ordinary
    // characters and sticks to the name. Removing that remnant is left to trim.
    QTest::newRow("modern trap: percent-encoded mailto")
        << modern << u8("mailto%3Aann@example.com") << QStringList{"3Aann@example.com"}
        << QStringList{"3Aann@example.com"};
    // The third form gives no address either way: the closing brace touches the '@', so there is
    // no local part in front of it.
    QTest::newRow("modern trap: markdown emphasis and code")
        << modern << u8("**ann@example.com** `bob@example.com` {user}@example.com")
        << QStringList{"ann@example.com", "bob@example.com"} << QStringList{"ann@example.com", "bob@example.com"};
    QTest::newRow("modern trap: entity and path before it")
        << modern << u8("&amp;ann@example.com /home/~bob@example.com")
        << QStringList{"ann@example.com", "bob@example.com"} << QStringList{"ann@example.com", "bob@example.com"};

    const QString intl = QStringLiteral("international");
    // Without the rule the bytes of the ü break the local part, and what follows them, rgen, is
    // taken for the whole name.
    QTest::newRow("international: umlaut in the local part")
        << intl << QStringLiteral("Jürgen@example.de").toUtf8() << QStringList{"rgen@example.de"}
        << QStringList{QStringLiteral("Jürgen@example.de")};
    // On the domain side the same break cuts the end instead of the start: the plain result stops
    // before the ü and leaves ann@b.
    QTest::newRow("international: domain beyond ASCII")
        << intl << QStringLiteral("ann@bücher.de").toUtf8() << QStringList{"ann@b"}
        << QStringList{QStringLiteral("ann@bücher.de")};
    QTest::newRow("international: Cyrillic on both sides")
        << intl << QStringLiteral("пишите: иван@пример.рф").toUtf8() << QStringList{}
        << QStringList{QStringLiteral("иван@пример.рф")};
    QTest::newRow("international: CJK local part") << intl << QStringLiteral("电子邮件 用户@例子.广告").toUtf8()
                                                   << QStringList{} << QStringList{QStringLiteral("用户@例子.广告")};
    // These quotes lie beyond ASCII just as letters such as ü do, so accepting every high byte
    // would glue them to the addresses. The rule has to tell letters from punctuation.
    QTest::newRow("international trap: typographic quotes around")
        << intl << QStringLiteral("“ann@example.com” ‘bob@example.org’").toUtf8()
        << QStringList{"ann@example.com", "bob@example.org"} << QStringList{"ann@example.com", "bob@example.org"};
    QTest::newRow("international trap: no-break space, dash and emoji beside")
        << intl << QStringLiteral("\u00A0ann@example.com\u2014bob@example.org😀").toUtf8()
        << QStringList{"ann@example.com", "bob@example.org"} << QStringList{"ann@example.com", "bob@example.org"};
    // Covers a lead byte with no continuation, an overlong form, an encoded surrogate and a byte
    // that UTF-8 never uses. The literal is split before ann and bob because a hex escape swallows
    // all hex digits after it, and a and b are such digits.
    QTest::newRow("international trap: invalid UTF-8 beside")
        << intl
        << QByteArray("\xC3"
                      "ann@example.com\xC0\xAF \xED\xA0\x80"
                      "bob@example.org\xFF")
        << QStringList{"ann@example.com", "bob@example.org"} << QStringList{"ann@example.com", "bob@example.org"};

    const QString real = QStringLiteral("real");
    // Both names have the shape of an address and pass the plain scan; they fall only because png
    // and webp are not top-level domains.
    QTest::newRow("real: image names at a density")
        << real << u8("<img src=\"logo@2x.png\"> <img src=\"icon@3x.webp\">")
        << QStringList{"logo@2x.png", "icon@3x.webp"} << QStringList{};
    QTest::newRow("real: no dot and local names") << real << u8("a@b user@localhost root@mail")
                                                  << QStringList{"a@b", "user@localhost", "root@mail"} << QStringList{};
    QTest::newRow("real: unknown last label")
        << real << u8("ann@example.notarealtld") << QStringList{"ann@example.notarealtld"} << QStringList{};
    // The suffix co.uk is known, but a real domain needs at least one label in front of it.
    QTest::newRow("real: public suffix with nothing before it")
        << real << u8("ann@co.uk") << QStringList{"ann@co.uk"} << QStringList{};
    // This rule also adds results: the plain scan does not accept a domain in square brackets,
    // while the real rule takes a valid IPv4 or IPv6 literal as one.
    QTest::newRow("real: address literal kept")
        << real << u8("user@[192.0.2.1] and admin@[IPv6:2001:db8::1]") << QStringList{}
        << QStringList{"user@[192.0.2.1]", "admin@[IPv6:2001:db8::1]"};
    // The last labels are fine here; the addresses are refused for an underscore or for a hyphen
    // at the edge of a label, all of which the plain scan lets through.
    QTest::newRow("real: underscore and outer hyphen in labels")
        << real << u8("a@my_host.example.com b@-example.com c@example-.com")
        << QStringList{"a@my_host.example.com", "b@-example.com", "c@example-.com"} << QStringList{};
    QTest::newRow("real trap: real domains stay") << real << u8("ann@example.co.uk, bob@mail.example.com")
                                                  << QStringList{"ann@example.co.uk", "bob@mail.example.com"}
                                                  << QStringList{"ann@example.co.uk", "bob@mail.example.com"};
    // An octet of 999 is out of range and 192.0.2 has three octets instead of four, so neither is
    // reported, not even in part.
    QTest::newRow("real trap: bad literal is no address")
        << real << u8("user@[999.1.1.1] user@[192.0.2]") << QStringList{} << QStringList{};

    const QString trim = QStringLiteral("trim");
    QTest::newRow("trim: dot ending the sentence")
        << trim << u8("Write to support@company.com.") << QStringList{"support@company.com."}
        << QStringList{"support@company.com"};
    QTest::newRow("trim: hyphens and dots after it")
        << trim << u8("ann@example.com-- bob@example.org...") << QStringList{"ann@example.com--", "bob@example.org..."}
        << QStringList{"ann@example.com", "bob@example.org"};
    QTest::newRow("trim: remnant of a percent-encoded mailto")
        << trim << u8("href=\"mailto%3Aann@example.com\"") << QStringList{"3Aann@example.com"}
        << QStringList{"ann@example.com"};
    QTest::newRow("trim: ellipsis before it")
        << trim << u8("see ...ann@example.com") << QStringList{"...ann@example.com"} << QStringList{"ann@example.com"};
    QTest::newRow("trim trap: inner dots and hyphens stay")
        << trim << u8("ann.lee-smith@mail.example-shop.com") << QStringList{"ann.lee-smith@mail.example-shop.com"}
        << QStringList{"ann.lee-smith@mail.example-shop.com"};
    // Trimming can use up a side completely. For -@- both sides become empty, and the candidate
    // must then be dropped rather than reported as a lone '@'.
    QTest::newRow("trim trap: nothing left after trimming")
        << trim << u8("x @... -@-") << QStringList{"-@-"} << QStringList{};

    const QString written = QStringLiteral("written");
    // Words set apart by blanks are common in prose, so this form is accepted only when the domain
    // it spells is a real one; the trap rows further down show what that keeps out.
    QTest::newRow("written: spaced words")
        << written << u8("mail dave at example dot com please") << QStringList{} << QStringList{"dave@example.com"};
    // The words for '@' and dot are recognised in any case, while the letters of the address come
    // out as they were written.
    QTest::newRow("written: upper-case words")
        << written << u8("DAVE AT EXAMPLE DOT COM") << QStringList{} << QStringList{"DAVE@EXAMPLE.COM"};
    QTest::newRow("written: spaced dots in the local part too")
        << written << u8("john dot smith at example dot co dot uk") << QStringList{}
        << QStringList{"john.smith@example.co.uk"};
    QTest::newRow("written: square brackets")
        << written << u8("x[at]example[dot]org") << QStringList{} << QStringList{"x@example.org"};
    QTest::newRow("written: round brackets and a plain dot")
        << written << u8("ann(at)example.net") << QStringList{} << QStringList{"ann@example.net"};
    QTest::newRow("written: braces with blanks")
        << written << u8("ann { at } example {dot} org") << QStringList{} << QStringList{"ann@example.org"};
    // A bracketed at is a clear enough sign by itself, so localhost passes here although the
    // spaced form would need a real domain.
    QTest::newRow("written: brackets need no real domain")
        << written << u8("root[at]localhost") << QStringList{} << QStringList{"root@localhost"};
    // All four spell '@', which is code 64 or hex 40: decimal, hex, hex with a capital X and
    // leading zeros, and by name.
    QTest::newRow("written: character references")
        << written << u8("ann&#64;example.com bob&#x40;example.org cy&#X0040;example.net dee&commat;example.de")
        << QStringList{} << QStringList{"ann@example.com", "bob@example.org", "cy@example.net", "dee@example.de"};
    QTest::newRow("written: percent-encoded in a link")
        << written << u8("<a href=\"mailto:ann%40example.com\">") << QStringList{} << QStringList{"ann@example.com"};
    // The plain scan ends at the bracket with ann@example. With the rule on, the longer address
    // must replace that shorter one and not appear beside it.
    QTest::newRow("written: plain @ with a bracketed dot")
        << written << u8("ann@example[dot]com") << QStringList{"ann@example"} << QStringList{"ann@example.com"};
    QTest::newRow("written trap: meet at noon")
        << written << u8("Let us meet at noon.") << QStringList{} << QStringList{};
    QTest::newRow("written trap: look at this dot")
        << written << u8("look at this dot, and that dot com") << QStringList{} << QStringList{};
    QTest::newRow("written trap: at before a web site")
        << written << u8("Find us at example.com or at www.example.org") << QStringList{} << QStringList{};
    // The shape is right in both phrases, but neither 99 nor notarealtld is a top-level domain, so
    // the demand for a real domain rejects them.
    QTest::newRow("written trap: spaced words with no real domain")
        << written << u8("prices at 5 dot 99 and tea at home dot notarealtld") << QStringList{} << QStringList{};
    // A bracketed at needs an address part directly on both sides. Here a dot, a semicolon or the
    // end of the text follows it.
    QTest::newRow("written trap: index in code")
        << written << u8("items[at].name = values(at); {at}") << QStringList{} << QStringList{};
    // Code 65 and %41 stand for the letter A, and the reference to 64 lacks its closing semicolon,
    // so none of them is read as '@'.
    QTest::newRow("written trap: other references")
        << written << u8("ann&#65;example.com ann&#64example.com %41b") << QStringList{} << QStringList{};
}

void test_rules::each_rule() {
    QFETCH(QString, rule);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, without);
    QFETCH(QStringList, with);
    const std::string t = bytes(text);
    // Checks the result without the rule first, which proves that any difference further down
    // comes from the rule of this row.
    QCOMPARE(describe(scan(t, address_rules{})), describe(core_test::to_vector(without)));
    const address_rules on = rules_named(rule);
    const std::vector<std::string> found = scan(t, on);
    QCOMPARE(describe(found), describe(core_test::to_vector(with)));
    for (const std::string& a : found) {
        // Scanner and validity check have to agree: whatever the scan reports under a rule set
        // must pass satisfies under the same set.
        QVERIFY2(rules::satisfies(a, on), a.c_str());
    }
    // Chunks of one byte put an edge at every possible place, including the middle of a UTF-8
    // letter, of a character reference and of a written-out word.
    QCOMPARE(describe(scan_in_chunks(t, on, {1})), describe(found));
}

void test_rules::all_rules_together_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a harvest of a web page")
        << QStringLiteral("Sales: mkt+promo@company.com. Jürgen@bücher.de, logo@2x.png a@b "
                          "dave at example dot com x[at]example[dot]org ann&#64;example.com "
                          "mailto%3Abob@example.org user@[192.0.2.1] meet at noon")
               .toUtf8()
        << QStringList{"mkt+promo@company.com", QStringLiteral("Jürgen@bücher.de"),
                       "dave@example.com",      "x@example.org",
                       "ann@example.com",       "bob@example.org",
                       "user@[192.0.2.1]"};
    // The bracketed forms must obey the other rules too: the apostrophe and the '=' after a '+'
    // survive in the local part, and the dot ending the sentence is cut from the second address.
    QTest::newRow("written-out forms with every rule")
        << u8("o'brien [at] example [dot] co [dot] uk; list+ann=example.com (at) lists.example.org.")
        << QStringList{"o'brien@example.co.uk", "list+ann=example.com@lists.example.org"};
}

void test_rules::all_rules_together() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(scan(bytes(text), rules_named(QStringLiteral("all")))), describe(core_test::to_vector(expected)));
}

void test_rules::real_domain_data() {
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("real");
    QTest::newRow("com") << QStringLiteral("example.com") << true;
    QTest::newRow("two-label suffix") << QStringLiteral("example.co.uk") << true;
    QTest::newRow("suffix alone") << QStringLiteral("co.uk") << false;
    QTest::newRow("top-level alone") << QStringLiteral("com") << false;
    QTest::newRow("upper case") << QStringLiteral("Example.COM") << true;
    QTest::newRow("wildcard suffix alone") << QStringLiteral("anything.ck") << false;
    QTest::newRow("under a wildcard suffix") << QStringLiteral("shop.anything.ck") << true;
    QTest::newRow("exception to a wildcard") << QStringLiteral("www.ck") << true;
    QTest::newRow("private suffix is a host of its own") << QStringLiteral("blogspot.com") << true;
    QTest::newRow("image extension") << QStringLiteral("2x.png") << false;
    QTest::newRow("localhost") << QStringLiteral("localhost") << false;
    QTest::newRow("IDN in Unicode") << QStringLiteral("bücher.de") << true;
    QTest::newRow("IDN in ASCII") << QStringLiteral("xn--bcher-kva.de") << true;
    QTest::newRow("IDN top-level domain") << QStringLiteral("пример.рф") << true;
    QTest::newRow("refused by IDNA") << QStringLiteral("a\u2024b.de") << false;
    QTest::newRow("empty label") << QStringLiteral("example..com") << false;
    QTest::newRow("trailing dot") << QStringLiteral("example.com.") << false;
    // DNS allows 63 octets in a label, so this row and the next sit on either side of that limit.
    QTest::newRow("63-octet label") << QString(63, QLatin1Char('a')) + QStringLiteral(".com") << true;
    QTest::newRow("64-octet label") << QString(64, QLatin1Char('a')) + QStringLiteral(".com") << false;
    QString long_name;
    // Builds 62 labels of four octets with their dots, 248 in all. Adding com gives 251 and adding
    // ab.co.uk gives 256, which fall below and above the 253 octets a domain name may have.
    for (int i = 0; i < 62; ++i) {
        long_name += QStringLiteral("abc.");
    }
    QTest::newRow("249 octets") << long_name + QStringLiteral("com") << true;
    QTest::newRow("254 octets") << long_name + QStringLiteral("ab.co.uk") << false;
}

void test_rules::real_domain() {
    QFETCH(QString, domain);
    QFETCH(bool, real);
    QCOMPARE(domain_check::is_real_domain(domain.toStdString()), real);
    // The second answer comes from the cache of verdicts and must not differ.
    QCOMPARE(domain_check::is_real_domain(domain.toStdString()), real);
}

void test_rules::comparison_key_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    // With no rule on, the key is the address byte for byte, so addresses that differ only in case
    // stay distinct.
    QTest::newRow("every rule off: the address itself") << QString() << "Bob@Company.COM"
                                                        << "Bob@Company.COM";
    // As soon as a rule is on, the domain is lowered, since domain names ignore case. The local
    // part keeps its case unless ignore case is on as well.
    QTest::newRow("any rule: domain without case") << "trim"
                                                   << "Bob@Company.COM"
                                                   << "Bob@company.com";
    QTest::newRow("ignore case: local part too") << "ignore case"
                                                 << "Bob@Company.COM"
                                                 << "bob@company.com";
    // Both spellings of an international domain must lead to one key, so the Unicode form is
    // turned into ASCII and, in the next row, the upper-case ASCII form is lowered.
    QTest::newRow("IDN domain in ASCII") << "international" << QStringLiteral("ann@Bücher.de")
                                         << "ann@xn--bcher-kva.de";
    QTest::newRow("ASCII IDN stays") << "international"
                                     << "ann@XN--BCHER-KVA.de"
                                     << "ann@xn--bcher-kva.de";
    // Lowering has to know letters outside ASCII: Ü becomes ü, and the local part stays in Unicode
    // instead of being encoded like a domain.
    QTest::newRow("local part beyond ASCII lowered")
        << "ignore case" << QStringLiteral("JÜRGEN@example.de") << QStringLiteral("jürgen@example.de");
}

void test_rules::comparison_key() {
    QFETCH(QString, rule);
    QFETCH(QString, address);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(rules::comparison_key(address.toStdString(), rules_named(rule))), key);
}

void test_rules::parse_exclusions() {
    // The input mixes blanks, a tab, a CRLF ending, an empty line and an indented comment. Blanks
    // are cut before the '#' is looked for, and the last pattern counts although no line break
    // follows it.
    const auto patterns =
        rules::parse_exclusions("  noreply@*  \n\n# not a pattern\n\t*@example.com\r\n  # nor this\nx");
    QCOMPARE(describe(patterns), describe({"noreply@*", "*@example.com", "x"}));
    QVERIFY(rules::parse_exclusions("").empty());
    QVERIFY(rules::parse_exclusions("\n \n#\n").empty());
}

void test_rules::wildcard_match_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");
    QTest::newRow("literal") << "a@b.c"
                             << "a@b.c" << true;
    QTest::newRow("case ignored") << "NoReply@*"
                                  << "noreply@Example.com" << true;
    QTest::newRow("star at the end") << "noreply@*"
                                     << "noreply@x" << true;
    QTest::newRow("star matches nothing") << "a*b"
                                          << "ab" << true;
    QTest::newRow("star backtracks") << "*@example.com"
                                     << "a@example.com@example.com" << true;
    QTest::newRow("question mark one character") << "a?n@x"
                                                 << "ann@x" << true;
    QTest::newRow("question mark not zero") << "a?n@x"
                                            << "an@x" << false;
    // The ü takes two bytes in UTF-8, so the question mark has to step over a whole character and
    // not over one byte.
    QTest::newRow("question mark one UTF-8 letter") << "j?rgen" << QStringLiteral("jürgen") << true;
    // A pattern must cover the whole text; without a star at the end the remaining @x makes it
    // fail.
    QTest::newRow("prefix only is no match") << "noreply"
                                             << "noreply@x" << false;
    QTest::newRow("many stars") << "*a*b*c*"
                                << "xxaxxbxxcxx" << true;
    QTest::newRow("many stars missing one") << "*a*b*c*"
                                            << "xxaxxbxx" << false;
}

void test_rules::wildcard_match() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(rules::wildcard_match(pattern.toStdString(), text.toStdString()), match);
}

void test_rules::exclusions_data() {
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // Two addresses differ from noreply only in domain and case, and one lies in a subdomain, so
    // the rows can show whether a pattern reaches too far or not far enough.
    const QString text = QStringLiteral("noreply@shop.com ann@example.com bob@sub.example.com NoReply@Other.org");
    QTest::newRow("address pattern") << "noreply@*" << QString() << text
                                     << QStringList{"ann@example.com", "bob@sub.example.com"};
    QTest::newRow("domain pattern with @")
        << "*@example.com" << QString() << text
        << QStringList{"noreply@shop.com", "bob@sub.example.com", "NoReply@Other.org"};
    QTest::newRow("bare domain means that domain")
        << "example.com"
        << "trim" << text << QStringList{"noreply@shop.com", "bob@sub.example.com", "NoReply@Other.org"};
    QTest::newRow("bare domain with a star")
        << "*example.com" << QString() << text << QStringList{"noreply@shop.com", "NoReply@Other.org"};
    QTest::newRow("two patterns") << "noreply@*\n# keep the rest\n*.example.com"
                                  << "real" << text << QStringList{"ann@example.com"};
    // Patterns are matched whichever way the domain is spelled: a Unicode pattern hits the ASCII
    // form in the text, and the row after this one tests the opposite direction.
    QTest::newRow("IDN pattern matches the ASCII form")
        << QStringLiteral("bücher.de") << "international"
        << "ann@xn--bcher-kva.de bob@example.de" << QStringList{"bob@example.de"};
    QTest::newRow("ASCII pattern matches the IDN form")
        << "*@xn--bcher-kva.de"
        << "international" << QStringLiteral("ann@bücher.de bob@example.de") << QStringList{"bob@example.de"};
}

void test_rules::exclusions() {
    QFETCH(QString, patterns);
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    address_rules r = rules_named(rule);
    // Set after rules_named, which touches the flags alone. Several rows leave all flags off, so
    // exclusions have to take effect without any other rule.
    r.exclusions = rules::parse_exclusions(patterns.toStdString());
    const std::string t = text.toStdString();
    QCOMPARE(describe(scan(t, r)), describe(core_test::to_vector(expected)));
    QCOMPARE(describe(scan_in_chunks(t, r, {3})), describe(core_test::to_vector(expected)));
}

void test_rules::satisfies_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain under no rule") << QString() << "a@b" << true;
    // These first rows hold under every rule set: an address has exactly one '@' and something on
    // both sides of it.
    QTest::newRow("two @") << QString() << "a@b@c" << false;
    QTest::newRow("empty side") << QString() << "@b" << false;
    QTest::newRow("plus without modern") << QString() << "a+b@c" << false;
    QTest::newRow("plus with modern") << "modern"
                                      << "a+b@c" << true;
    QTest::newRow("leading plus") << "modern"
                                  << "+b@c" << false;
    QTest::newRow("plus last") << "modern"
                               << "b+@c" << false;
    QTest::newRow("apostrophe between letters") << "modern"
                                                << "o'b@c" << true;
    QTest::newRow("apostrophe at the end") << "modern"
                                           << "ob'@c" << false;
    QTest::newRow("= without a plus before") << "modern"
                                             << "email=ann@c" << false;
    QTest::newRow("= after a plus") << "modern"
                                    << "l+ann=x.com@c" << true;
    QTest::newRow("umlaut without international") << QString() << QStringLiteral("jü@x") << false;
    QTest::newRow("umlaut with international") << "international" << QStringLiteral("jü@x") << true;
    QTest::newRow("right quote is no letter") << "international" << QStringLiteral("j\u2019@x") << false;
    QTest::newRow("real domain") << "real"
                                 << "a@example.com" << true;
    QTest::newRow("not a real domain") << "real"
                                       << "a@2x.png" << false;
    // The real rule also limits the local part to 64 octets. The domain is the same in this row
    // and the next, so the length alone decides.
    QTest::newRow("65-octet local part") << "real" << QString(65, QLatin1Char('a')) + "@example.com" << false;
    QTest::newRow("64-octet local part") << "real" << QString(64, QLatin1Char('a')) + "@example.com" << true;
    QTest::newRow("literal under real") << "real"
                                        << "a@[192.0.2.1]" << true;
    // Matches what the scan does: a bracketed literal is a domain only while the real rule is on.
    QTest::newRow("literal without real") << QString() << "a@[192.0.2.1]" << false;
    // An address that trim would still shorten cannot be a result of that rule, so an outer dot
    // makes it fail.
    QTest::newRow("trailing dot under trim") << "trim"
                                             << "a@b.c." << false;
    QTest::newRow("leading dot under trim") << "trim"
                                            << ".a@b.c" << false;
}

void test_rules::satisfies() {
    QFETCH(QString, rule);
    QFETCH(QString, address);
    QFETCH(bool, ok);
    QCOMPARE(rules::satisfies(address.toStdString(), rules_named(rule)), ok);
}

// With no rule that shapes addresses the scan is the plain one, whole and in chunks.
void test_rules::rules_off_is_the_plain_scanner() {
    // The fixed seed repeats the same number sequence in every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(21);
    // Mixes address characters and separators with signs that gain a meaning under some rule, such
    // as '+', '&' and '%', and with bytes that may end up as broken UTF-8. With the rules off
    // these must not change anything.
    constexpr std::string_view units = "aab.-_09ZZ@@@@!  \t\n,;(+'=[]&#%\x80\xC3\xA9\xFF";
    for (int round = 0; round < 2000; ++round) {
        const std::string text = core_test::random_text<char>(rng, units, round % 10 == 0 ? 2000 : 100);
        const std::vector<std::string> plain = module1::extract_emails(std::string_view(text));
        // Ignore case belongs here because it affects how addresses are compared, not which ones
        // the scan finds.
        for (const QString& rule : {QString(), QStringLiteral("ignore case")}) {
            const address_rules r = rules_named(rule);
            QCOMPARE(describe(scan(text, r)), describe(plain));
            QCOMPARE(describe(scan_in_chunks(text, r, {1, 7, 300})), describe(plain));
        }
    }
}

void test_rules::every_chunk_size_gives_the_whole_result() {
    const std::string text = bytes(QStringLiteral("Jürgen@bücher.de, dave at example dot com; x [at] example [dot] org "
                                                  "ann&#64;example.com. o'brien@example.org- mailto%3Abob@example.org")
                                       .toUtf8());
    const address_rules all = rules_named(QStringLiteral("all"));
    const std::vector<std::string> whole = scan(text, all);
    // Pins the count before the loops, so that a scan finding nothing could not pass by agreeing
    // with an equally empty chunked run.
    QCOMPARE(whole.size(), std::size_t{6});
    // Runs from one byte per chunk up to the whole text in a single chunk.
    for (std::size_t size = 1; size <= text.size(); ++size) {
        QCOMPARE(describe(scan_in_chunks(text, all, {size})), describe(whole));
    }
    // With a small limit the window the chunks keep is small too, so chunk edges fall inside it.
    for (std::size_t size = 1; size <= text.size(); ++size) {
        // The reference is scanned anew with the limit of 24, because a smaller limit may itself
        // drop addresses; comparing with the earlier result would mix up two effects.
        QCOMPARE(describe(scan_in_chunks(text, all, {size}, 24)), describe(scan(text, all, 24)));
    }
}

void test_rules::random_texts_chunked_and_satisfied() {
    std::mt19937 rng(2121);
    // Holds the letters of at, dot, com and uk, pieces of character references, the bytes of ü and
    // those of a right single quote, so chance can form written-out addresses and real domains as
    // well as cut letters.
    constexpr std::string_view units = "aab.-_09Z@@@ \t,;+'=[]()&#x4%dotcomuk\xC3\xBC\xE2\x80\x99";
    const char* names[] = {"modern", "international", "real", "trim", "written", "all"};
    for (int round = 0; round < 3000; ++round) {
        const std::string text = core_test::random_text<char>(rng, units, round % 10 == 0 ? 1500 : 120);
        // The round number picks the rule set in turn, which gives each of the six names 500 of
        // the 3000 rounds.
        const address_rules r = rules_named(QString::fromLatin1(names[round % 6]));
        // The limit of 16 makes over-long sides likely even in short texts. It has to reach the
        // scan, the check and the chunked run alike, or they would judge by different limits.
        const std::size_t max_side = round % 3 == 0 ? 16 : module1::k_max_address_side;
        const std::vector<std::string> whole = scan(text, r, max_side);
        for (const std::string& a : whole) {
            if (!rules::satisfies(a, r, max_side)) {
                QFAIL(qPrintable(
                    QStringLiteral("%1 from %2").arg(QString::fromStdString(a), QString::fromStdString(text))));
            }
        }
        // Alternates a size from 1 to 5 with one from 1 to 97. Round 100, for example, gives 1 and
        // 4, so the chunks are 1, 4, 1, 4 and so on.
        const std::vector<std::string> chunked =
            scan_in_chunks(text, r, {std::size_t(1) + round % 5U, std::size_t(1) + round % 97U}, max_side);
        // Compares the lists directly and builds the descriptions only when they differ, which
        // spares that work in the rounds that pass.
        if (chunked != whole) {
            QCOMPARE(describe(chunked), describe(whole));
        }
    }
}

void test_rules::sides_longer_than_the_limit_are_dropped() {
    const address_rules r = rules_named(QStringLiteral("modern"));
    // The round brackets matter: with braces the 16 would be taken as a character and the string
    // would hold two characters instead of sixteen.
    const std::string local(16, 'a');
    // Sixteen octets are exactly the limit and still allowed. One more in the local part, or 17 in
    // the domain, must drop the address entirely and not cut it down to a piece that fits.
    QCOMPARE(describe(scan(local + "@example.com", r, 16)), describe({local + "@example.com"}));
    QVERIFY(scan("a" + local + "@example.com", r, 16).empty());
    QVERIFY(scan("ann@" + std::string(17, 'b'), r, 16).empty());
}

void test_rules::carry_stays_bounded() {
    rule_chunk_scanner scanner(rules_named(QStringLiteral("all")));
    email_batch out;
    // A run of letters with no '@' could always be the start of a local part, the case that tempts
    // a scanner to keep everything it has seen.
    const std::string chunk(4096, 'a');
    // Feeds 256 times 4096 bytes, one mebibyte in all, so keeping the whole input would go far
    // beyond the bound checked below.
    for (int i = 0; i < 256; ++i) {
        scanner.feed(chunk, out);
    }
    scanner.finish(out);
    QVERIFY(out.empty());
    // The bound depends on the chunk size and the side limit, not on the amount fed. The factor of
    // four leaves room for a buffer that grows in steps.
    QVERIFY2(scanner.carry_capacity() < 4 * 4096 + 4 * module1::k_max_address_side,
             qPrintable(QString::number(scanner.carry_capacity())));
}

// Starts the tests with a core application and no GUI, so they also run on a machine without a
// display.
QTEST_GUILESS_MAIN(test_rules)
#include "test_rules.moc"
