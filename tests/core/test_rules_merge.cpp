// The merge under the address rules in force: repeats told by comparison key with the first
// spelling listed, verdicts that leave addresses out and how they are counted, the scanners
// picking the rule-aware scan by themselves, and Apply to the List Now on a list harvested.

#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/chunk_scanner.h"
#include "core/module1.h"

#include <QTest>

#include <string>
#include <vector>

// Lets address_rules sit in a data column: addColumn and QFETCH carry cells as QVariant, which
// needs the type declared as a metatype. It has to stand outside any namespace and ahead of its
// first use in a column.
Q_DECLARE_METATYPE(address_rules)

namespace {

// Keeps in memory what the merge writes to the list box, so a test can compare the text exactly.
// The two overrides must stay different, one replacing the text and the other adding to it, or a
// merge that rewrites the box would look like one that appends.
class text_box final : public list_box {
public:
    void set_text(std::string_view text) override { m_text.assign(text); }
    void append_text(std::string_view text) override { m_text.append(text); }
    std::string m_text;
};

using strings = std::vector<std::string>;

email_batch batch_of(const strings& list) {
    email_batch b;
    for (const std::string& s : list) {
        b.push(s);
    }
    return b;
}

// Sets just these four fields. The others, such as trim or written_out, keep their defaults, so
// rows that need them build their rules by hand.
address_rules make(bool ignore_case, bool real, bool intl, strings exclusions = {}) {
    address_rules r;
    r.ignore_case = ignore_case;
    r.real_domains = real;
    r.international = intl;
    r.exclusions = std::move(exclusions);
    return r;
}

// An empty list is held as one empty string, not as an empty vector. Turning {""} into {} lets a
// row state an empty result as strings{}.
strings listed() {
    return g_emails.size() == 1 && g_emails[0].empty() ? strings{} : g_emails;
}

} // namespace

class test_rules_merge : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row as well as each test. Rules and list are global, so
    // without it the addresses of one row would count as repeats in the next.
    void cleanup() {
        set_address_rules(address_rules{});
        reset_list();
    }
    void merge_under_rules_data();
    void merge_under_rules();
    void scanners_take_the_rules_in_force_data();
    void scanners_take_the_rules_in_force();
    void apply_now_data();
    void apply_now();
    void rules_changed_between_merges();
};

// The column "counted" holds accepted occurrences, repeats included, while "list" holds what ends
// up listed. Two spellings of one address under ignore case give counted 2 and one entry.
void test_rules_merge::merge_under_rules_data() {
    QTest::addColumn<address_rules>("rules");
    QTest::addColumn<strings>("found");
    QTest::addColumn<strings>("list");
    QTest::addColumn<int>("counted");
    QTest::addColumn<int>("left_out");

    const strings bobs{"bob@company.com", "BOB@Company.com", "bob@COMPANY.com"};
    QTest::newRow("no rules: every spelling its own") << address_rules{} << bobs << bobs << 3 << 0;
    QTest::newRow("any rule: domain case never counts")
        << make(false, false, false, {"nobody@*"}) << bobs << strings{"bob@company.com", "BOB@Company.com"} << 3 << 0;
    QTest::newRow("ignore case: first spelling listed")
        << make(true, false, false) << strings{"BOB@Company.com", "bob@company.com"} << strings{"BOB@Company.com"} << 2
        << 0;
    QTest::newRow("IDN: Unicode and ASCII forms one domain")
        << make(false, false, true) << strings{"ann@bücher.de", "ann@xn--bcher-kva.de", "ann@BÜCHER.de"}
        << strings{"ann@bücher.de"} << 3 << 0;
    QTest::newRow("real domains: junk left out, each occurrence counted out")
        << make(false, true, false) << strings{"a@b", "logo@2x.png", "ann@example.com", "a@b", "user@localhost"}
        << strings{"ann@example.com"} << 1 << 4;
    QTest::newRow("real domains: address literal kept")
        << make(false, true, false) << strings{"ann@[192.0.2.1]"} << strings{"ann@[192.0.2.1]"} << 1 << 0;
    QTest::newRow("exclusions: address and domain patterns")
        << make(false, false, false, {"noreply@*", "*.example.org"})
        << strings{"noreply@shop.com", "ann@mail.example.org", "ann@shop.com", "NoReply@Shop.com"}
        << strings{"ann@shop.com"} << 1 << 3;
    // xn--bcher-kva.de is the ASCII (Punycode) form of bücher.de, so the pattern must be compared
    // with the domain after both are brought to one form.
    QTest::newRow("exclusion by Unicode domain leaves out its ASCII form")
        << make(false, false, true, {"bücher.de"}) << strings{"ann@xn--bcher-kva.de", "bob@shop.de"}
        << strings{"bob@shop.de"} << 1 << 1;
}

void test_rules_merge::merge_under_rules() {
    QFETCH(address_rules, rules);
    QFETCH(strings, found);
    QFETCH(strings, list);
    QFETCH(int, counted);
    QFETCH(int, left_out);
    set_address_rules(rules);
    text_box box;
    // add_emails adds to both counters instead of setting them, so they start at zero once and
    // hold the sum of both merges at the end.
    std::int32_t f = 0;
    std::int32_t added = 0;
    // The check below uses the growth of this count, so it does not matter what earlier rows left
    // in it.
    const std::uint64_t before = left_out_count();
    // Two merges, so that the second meets what the first listed and left out.
    const email_batch all = batch_of(found);
    email_batch first;
    email_batch second;
    // Integer division sends the smaller half first: of 3 addresses, 1 goes to the first merge and
    // 2 to the second. A row with a single address leaves the first batch empty, which also covers
    // merging nothing.
    for (std::size_t i = 0; i < all.size(); ++i) {
        (i < all.size() / 2 ? first : second).push(all[i]);
    }
    add_emails(box, first, f, added);
    add_emails(box, second, f, added);
    QCOMPARE(listed(), list);
    QCOMPARE(f, counted);
    QCOMPARE(added, static_cast<std::int32_t>(list.size()));
    QCOMPARE(left_out_count() - before, static_cast<std::uint64_t>(left_out));
    // The box must show the listed addresses in list order, one CRLF after each, with no trace of
    // repeats or left-out addresses.
    std::string expected_box;
    for (const std::string& s : list) {
        expected_box += s + "\r\n";
    }
    QCOMPARE(box.m_text, expected_box);
}

void test_rules_merge::scanners_take_the_rules_in_force_data() {
    QTest::addColumn<address_rules>("rules");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<strings>("expected");

    address_rules plus;
    plus.modern_local_parts = true;
    address_rules written;
    written.written_out = true;
    address_rules real;
    real.real_domains = true;
    // "+" is not an address character for the plain scan, so the walk left from "@" stops there
    // and mkt+promo shrinks to promo.
    QTest::newRow("no rules: plain scan cuts at +")
        << address_rules{} << QByteArray("mail mkt+promo@company.com now") << strings{"promo@company.com"};
    QTest::newRow("modern: + kept") << plus << QByteArray("mail mkt+promo@company.com now")
                                    << strings{"mkt+promo@company.com"};
    QTest::newRow("written-out: [at] and (dot)")
        << written << QByteArray("write x[at]example(dot)org today") << strings{"x@example.org"};
    // The scan leaves the real-domain verdict to the merge.
    QTest::newRow("real domains: scan keeps junk for the merge")
        << real << QByteArray("a@b logo@2x.png") << strings{"a@b", "logo@2x.png"};
}

void test_rules_merge::scanners_take_the_rules_in_force() {
    QFETCH(address_rules, rules);
    QFETCH(QByteArray, text);
    QFETCH(strings, expected);
    set_address_rules(rules);
    const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
    QCOMPARE(module1::extract_emails(view), expected);
    // Copies char by char into 16-bit units, which is right here because the row texts are plain
    // ASCII.
    const std::u16string wide(view.begin(), view.end());
    QCOMPARE(module1::extract_emails(std::u16string_view(wide)), expected);
    chunk_scanner scanner;
    email_batch out;
    // Chunks of three cut inside the marks: in "write x[at]example" the pieces are "x[a" and
    // "t]e", so the scanner has to hold an unfinished "[at]" between feeds. substr shortens the
    // last piece by itself.
    for (std::size_t i = 0; i < view.size(); i += 3) {
        scanner.feed(view.substr(i, 3), out);
    }
    scanner.finish(out);
    strings chunked;
    for (std::size_t i = 0; i < out.size(); ++i) {
        chunked.emplace_back(out[i]);
    }
    QCOMPARE(chunked, expected);
}

void test_rules_merge::apply_now_data() {
    QTest::addColumn<address_rules>("rules");
    QTest::addColumn<strings>("harvested");
    QTest::addColumn<strings>("kept");

    address_rules trim_real;
    trim_real.trim = true;
    trim_real.real_domains = true;
    QTest::newRow("no rule: nothing changes") << address_rules{} << strings{"a@b", "A@b"} << strings{"a@b", "A@b"};
    QTest::newRow("ignore case merges, first spelling and order kept")
        << make(true, false, false) << strings{"x@y.com", "BOB@Company.com", "z@y.com", "bob@company.com"}
        << strings{"x@y.com", "BOB@Company.com", "z@y.com"};
    QTest::newRow("trim and real domains drop what fails")
        << trim_real << strings{"support@company.com.", "a@b", "ann@example.com", "logo@2x.png"}
        << strings{"ann@example.com"};
    QTest::newRow("everything left out") << make(false, false, false, {"*"}) << strings{"a@b.com", "c@d.com"}
                                         << strings{};
}

void test_rules_merge::apply_now() {
    QFETCH(address_rules, rules);
    QFETCH(strings, harvested);
    QFETCH(strings, kept);
    text_box box;
    std::int32_t found = 0;
    std::int32_t added = 0;
    // Harvested under the default rules that cleanup leaves, so the list can hold entries the new
    // rules refuse.
    add_emails(box, harvested, found, added);
    const std::uint64_t generation = list_generation();
    const std::size_t left = apply_rules_to_list(rules);
    QCOMPARE(listed(), kept);
    // Entries merged away as repeats count as left out too: the ignore-case row goes from 4 to 3
    // and expects 1.
    QCOMPARE(left, harvested.size() - kept.size());
    QCOMPARE(g_total, static_cast<std::int32_t>(kept.size()));
    // Even with everything dropped, the vector keeps its single empty string.
    QCOMPARE(g_emails.empty(), false);
    if (left > 0) {
        QVERIFY(list_generation() != generation);
    }
    // The next merge under those rules knows the cleaned list.
    set_address_rules(rules);
    // A fresh counter, since add_emails would add to the old one. Merging the same harvest again
    // must add nothing: kept addresses are known, the rest are refused or repeats.
    std::int32_t again = 0;
    add_emails(box, harvested, found, again);
    QCOMPARE(again, 0);
}

void test_rules_merge::rules_changed_between_merges() {
    text_box box;
    std::int32_t found = 0;
    std::int32_t added = 0;
    add_emails(box, strings{"bob@company.com"}, found, added);
    set_address_rules(make(true, false, false));
    add_emails(box, strings{"BOB@COMPANY.COM", "ann@company.com"}, found, added);
    QCOMPARE(listed(), (strings{"bob@company.com", "ann@company.com"}));
    set_address_rules(address_rules{});
    // Rules off again: exact spellings, and the index made again from the list as it stands.
    add_emails(box, strings{"BOB@COMPANY.COM", "ann@company.com"}, found, added);
    QCOMPARE(listed(), (strings{"bob@company.com", "ann@company.com", "BOB@COMPANY.COM"}));
    // One address from each of the three merges: bob, then ann, then the capital spelling once
    // case matters again.
    QCOMPARE(added, 3);
}

QTEST_APPLESS_MAIN(test_rules_merge)
#include "test_rules_merge.moc"
