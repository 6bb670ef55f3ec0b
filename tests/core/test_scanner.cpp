/*
 * Checks how addresses are pulled out of text: whole 8-bit text, whole 16-bit text and text fed in
 * chunks must give the same addresses in the same order. Fixed rows pin known answers, and random
 * texts are compared with the literal algorithm in the oracle. Results collect in an email_batch
 * and are turned into a vector of strings for comparison. A chunk_scanner takes its chunks in text
 * order and then finish, because an address that touches the end of the text is not complete
 * before that. The generators have fixed seeds, so a failing round comes back on the next run.
 */
#include "core/chunk_scanner.h"
#include "core/module1.h"
#include "tests/core/core_test_util.h"
#include "tests/core/oracle.h"

#include <QTest>

#include <random>

using core_test::describe;

namespace {

// Feeds text in the given chunk sizes (cycled), then finishes.
std::vector<std::string> scan_in_chunks(std::string_view text, const std::vector<std::size_t>& sizes,
                                        std::size_t max_side = module1::k_max_address_side) {
    chunk_scanner scanner(max_side);
    email_batch out;
    std::size_t pos = 0;
    // Sizes are taken in turn: {5, 2} over nine characters gives chunks of 5, 2 and 2. The list
    // must not be empty, and its sizes must be above zero, since a zero does not move pos forward.
    // Empty text skips the loop and goes straight to finish.
    for (std::size_t i = 0; pos < text.size(); ++i) {
        const std::size_t n = std::min(sizes[i % sizes.size()], text.size() - pos);
        scanner.feed(text.substr(pos, n), out);
        pos += n;
    }
    scanner.finish(out);
    return core_test::to_vector(out);
}

// The yardstick for the chunked scans: same text and same limit, but with no cuts.
std::vector<std::string> scan_whole(std::string_view text, std::size_t max_side = module1::k_max_address_side) {
    email_batch out;
    module1::extract_emails(text, out, max_side);
    return core_test::to_vector(out);
}

// Units that make addresses, break them and stand next to them; the ones beyond ASCII
// carry an address character or "@" in one of their bytes, to catch a truncating test.
constexpr char16_t k_units16[] = u"aab.-_09ZZ@@@@!  \t\n,;(\u0161\uFF41\u00E9\u0140\u4000\u0261";
// Without their top bit these bytes would pass for ASCII: 0xC0 becomes 0x40 "@", 0xE1 becomes 0x61
// "a" and 0xAE becomes 0x2E ".". A scanner that masks or looks up only seven bits would report
// addresses that are not there.
constexpr char k_units8[] = "aab.-_09ZZ@@@@!  \t\n,;(\x80\xC0\xE1\xFF\xAE";
// Mostly address characters: long runs holding many "@".
constexpr char16_t k_dense16[] = u"aaaab..-_@@@@ \u00E1";
// The space and 0xE1 are the only characters here that end a run; everything else is an address
// character or "@".
constexpr char k_dense8[] = "aaaab..-_@@@@ \xE1";
// Rare boundaries: runs longer than the scanner's sixteen-character steps.
constexpr char16_t k_long16[] = u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZz09._-@@ \u0161\uFF41\u8040";
constexpr char k_long8[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZz09._-@@ \xE1\xC0";

} // namespace

class test_scanner : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by the _data ending of the name, so the two must be
    // renamed together.
    void is_email_char_data();
    void is_email_char();
    void exactly_65_address_chars();
    void edge_cases_data();
    void edge_cases();
    void default_views_scan_as_empty();
    void matches_oracle_on_random_texts();
    void chunks_match_whole_at_every_split_data();
    void chunks_match_whole_at_every_split();
    void chunks_match_whole_on_random_texts();
    void chunk_scanner_starts_afresh();
    void many_at_signs_in_one_run();
    void address_side_limit_data();
    void address_side_limit();
    void limit_matches_on_random_texts();
    void carry_stays_bounded_data();
    void carry_stays_bounded();
};

// The rows take the first and last character of each accepted range and its neighbours just
// outside, where a wrong comparison would show.
void test_scanner::is_email_char_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("expected");
    QTest::newRow("backquote before a") << 96 << false;
    QTest::newRow("a") << 97 << true;
    QTest::newRow("z") << 122 << true;
    QTest::newRow("brace after z") << 123 << false;
    QTest::newRow("@ before A") << 64 << false;
    QTest::newRow("A") << 65 << true;
    QTest::newRow("Z") << 90 << true;
    QTest::newRow("bracket after Z") << 91 << false;
    QTest::newRow("slash before 0") << 47 << false;
    QTest::newRow("0") << 48 << true;
    QTest::newRow("9") << 57 << true;
    QTest::newRow("colon after 9") << 58 << false;
    QTest::newRow("underscore") << 95 << true;
    QTest::newRow("hyphen") << 45 << true;
    QTest::newRow("dot") << 46 << true;
    QTest::newRow("comma") << 44 << false;
    QTest::newRow("exclamation mark") << 33 << false;
    QTest::newRow("space") << 32 << false;
    QTest::newRow("tab") << 9 << false;
    QTest::newRow("nul") << 0 << false;
    QTest::newRow("del") << 127 << false;
    // 0xE1 is 0x61 plus the top bit. As a signed char it is negative, so a test that indexes a
    // table or compares ranges has to cope with that too.
    QTest::newRow("byte 0xE1, low bits of a") << 0xE1 << false;
    QTest::newRow("byte 0xC1, low bits of A") << 0xC1 << false;
    QTest::newRow("byte 0xFF") << 0xFF << false;
    QTest::newRow("e acute") << 0x00E9 << false;
    // Cut to eight bits, 0x0161 becomes 0x61, the letter a. The test must look at the whole 16-bit
    // unit.
    QTest::newRow("s caron, low byte a") << 0x0161 << false;
    QTest::newRow("fullwidth a") << 0xFF41 << false;
    QTest::newRow("high byte A") << 0x4100 << false;
}

void test_scanner::is_email_char() {
    QFETCH(int, code);
    QFETCH(bool, expected);
    QCOMPARE(module1::is_email_char(static_cast<char16_t>(code)), expected);
    // Larger codes do not fit a byte: 0x0161 would be cast to "a" and come back true where the row
    // expects false.
    if (code < 256) {
        QCOMPARE(module1::is_email_char(static_cast<char>(code)), expected);
    }
}

// 26 capitals, 26 small letters, 10 digits and the three signs dot, hyphen and underscore make 65.
// Going through every code catches a stray character that no row above names.
void test_scanner::exactly_65_address_chars() {
    int count16 = 0;
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not
    // end.
    for (int c = 0; c <= 0xFFFF; ++c) {
        count16 += module1::is_email_char(static_cast<char16_t>(c)) ? 1 : 0;
    }
    int count8 = 0;
    for (int c = 0; c <= 0xFF; ++c) {
        count8 += module1::is_email_char(static_cast<char>(c)) ? 1 : 0;
    }
    QCOMPARE(count16, 65);
    QCOMPARE(count8, 65);
}

void test_scanner::edge_cases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("no @") << QStringLiteral("no address here.") << QStringList();
    // The b is the server of the first "@" and the user of the second, so the scan may not skip
    // past an address it has just reported.
    QTest::newRow("shared middle part") << QStringLiteral("a@b@c") << QStringList{"a@b", "b@c"};
    QTest::newRow("trailing @ dropped") << QStringLiteral("a@b@") << QStringList{"a@b"};
    QTest::newRow("two bare @") << QStringLiteral("@@") << QStringList();
    // An "@" needs at least one address character directly on both sides. Here each one has the
    // other "@" as a neighbour, so neither counts.
    QTest::newRow("double @") << QStringLiteral("a@@b") << QStringList();
    QTest::newRow("@ first") << QStringLiteral("@a") << QStringList();
    QTest::newRow("@ last") << QStringLiteral("a@") << QStringList();
    QTest::newRow("space before @") << QStringLiteral("a @b") << QStringList();
    // A dot is an ordinary address character, so the run goes on to the space and the full stop
    // stays.
    QTest::newRow("trailing dot kept") << QStringLiteral("mail a@b.c. now") << QStringList{"a@b.c."};
    QTest::newRow("dots on both ends") << QStringLiteral(".a@b.") << QStringList{".a@b."};
    QTest::newRow("hyphens only") << QStringLiteral("-@-") << QStringList{"-@-"};
    QTest::newRow("dots only") << QStringLiteral(".@.") << QStringList{".@."};
    QTest::newRow("brackets comma bang") << QStringLiteral("Name (a@b.c), x!y@z") << QStringList{"a@b.c", "y@z"};
    QTest::newRow("semicolon") << QStringLiteral("a@b.c;d@e.f") << QStringList{"a@b.c", "d@e.f"};
    QTest::newRow("same address twice") << QStringLiteral("a@b a@b") << QStringList{"a@b", "a@b"};
    QTest::newRow("case kept") << QStringLiteral("Ab@C ab@c") << QStringList{"Ab@C", "ab@c"};
    QTest::newRow("line breaks and tab") << QStringLiteral("a@b\r\nc@d\te@f") << QStringList{"a@b", "c@d", "e@f"};
    // In UTF-8 the é is the two bytes 0xC3 0xA9. Neither is an address character, so the 8-bit
    // scan breaks the run in the same place as the 16-bit one.
    QTest::newRow("non-ASCII ends the left run") << QStringLiteral("xy\u00E9ab@c") << QStringList{"ab@c"};
    QTest::newRow("non-ASCII ends the right run") << QStringLiteral("a@b\u0161c") << QStringList{"a@b"};
    QTest::newRow("fullwidth a is no letter") << QStringLiteral("\uFF41@b a@\uFF41") << QStringList();
}

void test_scanner::edge_cases() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const std::vector<std::string> want = core_test::to_vector(expected);
    const std::u16string text16 = core_test::to_u16(text);
    const QByteArray utf8 = text.toUtf8();
    const std::string text8(utf8.constData(), static_cast<std::size_t>(utf8.size()));

    QCOMPARE(describe(module1::extract_emails(std::u16string_view(text16))), describe(want));
    QCOMPARE(describe(module1::extract_emails(std::string_view(text8))), describe(want));
    // Chunks of one byte cut at every possible place, even inside a character of several UTF-8
    // bytes.
    QCOMPARE(describe(scan_in_chunks(text8, {1})), describe(want));
    // The oracle has to pass the same rows, because the random tests below take its answers as
    // correct.
    QCOMPARE(describe(oracle::extract_emails(text16)), describe(want));
}

// A default view has no data at all, not even a pointer: it scans as the empty text, also
// as a chunk that arrives while an address is open.
void test_scanner::default_views_scan_as_empty() {
    QVERIFY(module1::extract_emails(std::string_view()).empty());
    QVERIFY(module1::extract_emails(std::u16string_view()).empty());
    chunk_scanner scanner;
    email_batch out;
    scanner.feed(std::string_view(), out);
    scanner.feed("x a@", out);
    // An empty chunk in mid-address must neither end the run nor lose the "a@" held from the chunk
    // before.
    scanner.feed(std::string_view(), out);
    scanner.feed("b ", out);
    scanner.feed(std::string_view(), out);
    scanner.finish(out);
    QCOMPARE(describe(core_test::to_vector(out)), describe({"a@b"}));
}

void test_scanner::matches_oracle_on_random_texts() {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        const int kind = round % 3;
        // Every tenth text is long. As 3 and 10 share no factor, all three kinds get long texts:
        // round 0 the dense one, round 10 the long-run one, round 20 the mixed one.
        const std::size_t length = round % 10 == 0 ? 2000 : 120;
        const std::u16string text16 = core_test::random_text<char16_t>(rng,
                                                                       kind == 0   ? k_dense16
                                                                       : kind == 1 ? k_long16
                                                                                   : k_units16,
                                                                       length);
        const std::string text8 = core_test::random_text<char>(rng,
                                                               kind == 0   ? k_dense8
                                                               : kind == 1 ? k_long8
                                                                           : k_units8,
                                                               length);

        const auto fast16 = module1::extract_emails(std::u16string_view(text16));
        const auto slow16 = oracle::extract_emails(text16);
        if (fast16 != slow16) {
            QFAIL(qPrintable(
                QStringLiteral("16-bit round %1: %2 against %3").arg(round).arg(describe(fast16), describe(slow16))));
        }
        const auto fast8 = module1::extract_emails(std::string_view(text8));
        // The oracle reads 16-bit text, so the bytes are widened first.
        const auto slow8 = oracle::extract_emails(oracle::widen(text8));
        if (fast8 != slow8) {
            QFAIL(qPrintable(
                QStringLiteral("8-bit round %1: %2 against %3").arg(round).arg(describe(fast8), describe(slow8))));
        }
    }
}

void test_scanner::chunks_match_whole_at_every_split_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("addresses and spaces") << QByteArray("ab@cd@ef gh@ij k@l");
    QTest::newRow("runs of @") << QByteArray("x@@y@@@z@w@");
    QTest::newRow("bare @ near edges") << QByteArray(" @b@ c@ @d ");
    QTest::newRow("bytes beyond ASCII") << QByteArray("a\xC0@b\xE1@c@d\x80");
    QTest::newRow("one long run") << QByteArray("abc.def-ghi_jkl@mno.pqr@stu");
}

// Every way to cut the text into three chunks, empty chunks included.
void test_scanner::chunks_match_whole_at_every_split() {
    QFETCH(QByteArray, text);
    const std::string_view whole(text.constData(), static_cast<std::size_t>(text.size()));
    const std::vector<std::string> want = scan_whole(whole);
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        // Starting j at i allows an empty middle chunk, and the end values allow empty outer ones.
        // A text of 18 characters is cut in 19 * 20 / 2 = 190 ways, which is why the rows are
        // short.
        for (std::size_t j = i; j <= whole.size(); ++j) {
            // A new scanner for each cut, so that nothing carried over from one split can hide or
            // cause a fault in the next.
            chunk_scanner scanner;
            email_batch out;
            scanner.feed(whole.substr(0, i), out);
            scanner.feed(whole.substr(i, j - i), out);
            scanner.feed(whole.substr(j), out);
            scanner.finish(out);
            QVERIFY2(
                core_test::to_vector(out) == want,
                qPrintable(
                    QStringLiteral("cut at %1 and %2: %3").arg(i).arg(j).arg(describe(core_test::to_vector(out)))));
        }
    }
}

void test_scanner::chunks_match_whole_on_random_texts() {
    std::mt19937 rng(77);
    for (int round = 0; round < 2000; ++round) {
        // A quarter of the rounds use long runs, the odd rounds dense text, and the remaining
        // quarter the mixed characters.
        const char* units = round % 4 == 0 ? k_long8 : round % 2 ? k_dense8 : k_units8;
        const std::string text = core_test::random_text<char>(rng, units, 400);
        std::vector<std::size_t> sizes;
        switch (round % 3) {
        case 0:
            sizes = {1};
            break;
        case 1:
            // A braced list is evaluated from left to right, so the two draws come in a fixed
            // order and the seed gives the same sizes each time.
            sizes = {std::uniform_int_distribution<std::size_t>(1, 8)(rng),
                     std::uniform_int_distribution<std::size_t>(1, 3)(rng)};
            break;
        default:
            // The upper end lies past the text length, so the whole text may also arrive as a
            // single chunk.
            sizes = {std::uniform_int_distribution<std::size_t>(1, text.size() + 1)(rng)};
            break;
        }
        const auto chunked = scan_in_chunks(text, sizes);
        const auto whole = scan_whole(text);
        if (chunked != whole) {
            QFAIL(qPrintable(
                QStringLiteral("round %1: %2 against %3").arg(round).arg(describe(chunked), describe(whole))));
        }
    }
}

// finish must drop the open "a@", or it would join the "b" of the next text. reset must drop "x@y"
// without reporting it, and nothing of it may serve as user for "@z". Hence no address at all.
void test_scanner::chunk_scanner_starts_afresh() {
    chunk_scanner scanner;
    email_batch out;
    scanner.feed("tail of one file a@", out);
    scanner.finish(out);
    scanner.feed("b head of the next", out);
    scanner.finish(out);
    scanner.feed("x@y", out);
    scanner.reset();
    scanner.feed("@z", out);
    scanner.finish(out);
    QCOMPARE(out.size(), std::size_t{0});
}

// Runs where the walks of neighbouring "@" overlap; each "@" must give its own address.
void test_scanner::many_at_signs_in_one_run() {
    std::string text;
    // Gives one run of 300,002 characters without a break, in which every "@" has "ab" on both
    // sides. The side limit applies between "@" signs, not to the run, so nothing is dropped.
    for (int i = 0; i < 100000; ++i) {
        text += "ab@";
    }
    text += "ab";
    const auto found = module1::extract_emails(std::string_view(text));
    QCOMPARE(found.size(), std::size_t{100000});
    QCOMPARE(std::count(found.begin(), found.end(), std::string("ab@ab")), std::ptrdiff_t{100000});
    // 4096 is one more than a multiple of 3, so the cuts shift through the pattern and fall
    // before, inside and after an "ab".
    QVERIFY(scan_in_chunks(text, {4096}) == found);
    QVERIFY(scan_in_chunks(text, {1}) == found);
}

void test_scanner::address_side_limit_data() {
    constexpr std::size_t max = module1::k_max_address_side;
    const std::string at_max(max, 'a');
    const std::string over(max + 1, 'a');
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("user at the limit") << " " + at_max + "@b " << QStringList{QString::fromStdString(at_max + "@b")};
    QTest::newRow("server at the limit") << "x@" + at_max << QStringList{QString::fromStdString("x@" + at_max)};
    QTest::newRow("both sides at the limit")
        << at_max + "@" + at_max << QStringList{QString::fromStdString(at_max + "@" + at_max)};
    // A side past the limit drops the address altogether; it is not cut down to the characters
    // that fit.
    QTest::newRow("user one past the limit") << over + "@b c@d" << QStringList{"c@d"};
    QTest::newRow("server one past the limit") << "x@" + over + " c@d" << QStringList{"c@d"};
    // Only the "@" next to the long part loses its address. The b after it is short, so it still
    // serves as user for the second "@".
    QTest::newRow("long user, next @ still counts") << over + "@b@c" << QStringList{"b@c"};
    // The long part is the server of the first "@" and the user of the second, so both addresses
    // go.
    QTest::newRow("long middle drops both neighbours") << "a@" + over + "@c e@f" << QStringList{"e@f"};
    // Passing the limit must not leave the scanner in a state that spoils what follows: after the
    // space, counting starts again.
    QTest::newRow("long run without @, then an address") << over + " a@b" << QStringList{"a@b"};
    QTest::newRow("long run ended by a bare @") << over + "@ a@b" << QStringList{"a@b"};
    QTest::newRow("huge run on both sides")
        << std::string(3 * max, 'x') + "@" + std::string(3 * max, 'y') + " ok@ok" << QStringList{"ok@ok"};
}

// At and around the limit, whole, 16-bit, in chunks that cut the long runs anywhere, and
// by the literal algorithm.
void test_scanner::address_side_limit() {
    QFETCH(std::string, text);
    QFETCH(QStringList, expected);
    const std::vector<std::string> want = core_test::to_vector(expected);
    const std::u16string text16 = oracle::widen(text);
    QCOMPARE(describe(scan_whole(text)), describe(want));
    QCOMPARE(describe(module1::extract_emails(std::u16string_view(text16))), describe(want));
    QCOMPARE(describe(oracle::extract_emails(text16)), describe(want));
    // Against a long run at the start of the text, the chunk one below the limit ends before the
    // run is too long, while the one two above it holds the whole run of limit + 1 and the "@"
    // behind it. The text's own size gives a single chunk.
    for (const std::size_t size : {std::size_t{1}, std::size_t{7}, module1::k_max_address_side - 1,
                                   module1::k_max_address_side + 2, text.size()}) {
        QVERIFY2(scan_in_chunks(text, {size}) == want, qPrintable(QStringLiteral("chunks of %1").arg(size)));
    }
}

// A small limit puts its edge inside short random texts, so every way a run can cross it
// (in one chunk, over several, next to other "@") meets the literal algorithm.
void test_scanner::limit_matches_on_random_texts() {
    std::mt19937 rng(4711);
    for (int round = 0; round < 3000; ++round) {
        // Limits go from 1 to 6. Since 6 is even, the odd rounds pair the long-run text with
        // limits 2, 4 and 6, and the even rounds pair the dense text with 1, 3 and 5.
        const std::size_t max_side = 1 + static_cast<std::size_t>(round % 6);
        const std::string text = core_test::random_text<char>(rng, round % 2 ? k_long8 : k_dense8, 200);
        const auto slow = oracle::extract_emails(oracle::widen(text), max_side);
        const auto whole = scan_whole(text, max_side);
        email_batch out16;
        // The widened string is a temporary. It lives until the call has returned, so the view
        // stays valid for the whole scan.
        module1::extract_emails(std::u16string_view(oracle::widen(text)), out16, max_side);
        const std::vector<std::size_t> sizes{std::uniform_int_distribution<std::size_t>(1, 9)(rng),
                                             std::uniform_int_distribution<std::size_t>(1, 3)(rng)};
        const auto chunked = scan_in_chunks(text, sizes, max_side);
        if (whole != slow || core_test::to_vector(out16) != slow || chunked != slow) {
            QFAIL(qPrintable(
                QStringLiteral("round %1, limit %2: whole %3, 16-bit %4, chunked %5, literal %6")
                    .arg(round)
                    .arg(max_side)
                    .arg(describe(whole), describe(core_test::to_vector(out16)), describe(chunked), describe(slow))));
        }
    }
}

void test_scanner::carry_stays_bounded_data() {
    QTest::addColumn<std::string>("middle"); // what stands in the middle of 16 MiB of letters
    QTest::newRow("no @ at all") << std::string();
    QTest::newRow("one @ in the middle") << std::string("@");
    // This "@" has no user, so the millions of letters after it cannot become an address.
    QTest::newRow("@ with a space before") << std::string(" @");
}

// However long a run of address characters grows, the scanner holds no more than a few
// limits' worth of it.
void test_scanner::carry_stays_bounded() {
    QFETCH(std::string, middle);
    // 65,536 letters; fed 256 times they make the 16 MiB.
    const std::string chunk(std::size_t{1} << 16, 'q');
    chunk_scanner scanner;
    email_batch out;
    std::size_t most = 0;
    for (int i = 0; i < 256; ++i) {
        scanner.feed(i == 128 ? middle + chunk : chunk, out);
        // Takes the peak after each feed instead of the size at the end, since a buffer that had
        // grown large and been freed again would go unnoticed.
        most = std::max(most, scanner.carry_capacity());
    }
    // The space closes the giant run and a short address follows. It must be the single result,
    // also in the row with "@" in the middle, where both sides are about 8 MiB long and far past
    // the limit.
    scanner.feed(" a@b", out);
    scanner.finish(out);
    QCOMPARE(describe(core_test::to_vector(out)), describe({"a@b"}));
    // Measured in limits, not in bytes fed, so the bound follows k_max_address_side if that
    // changes.
    QVERIFY2(most <= 4 * (module1::k_max_address_side + 1), qPrintable(QString::number(most)));
}

QTEST_APPLESS_MAIN(test_scanner)
#include "test_scanner.moc"
