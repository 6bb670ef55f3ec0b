/*
 * Checks the merging of scanned addresses into the global list g_emails with its count g_total,
 * and the text this sends to a list box. A merge adds to the caller's found and added counters,
 * skips addresses the list already holds and appends the new ones to the box in one call. Sorting,
 * starting over, a direct write to g_emails and a change of rules are then followed by further
 * merges or listings, which show whether membership and origins kept up. List, total and rules are
 * globals, so they have to be reset before a test starts. A random run compares the whole with the
 * slow oracle.
 */
#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/module1.h"
#include "tests/core/core_test_util.h"
#include "tests/core/oracle.h"
#include "tests/support/fake_list_box.h"

#include <QTest>

#include <limits>
#include <random>

using core_test::describe;

namespace {

// Both counters must start at 0, because add_emails adds to the values it is handed and does not
// set them.
struct run_counts {
    std::int32_t found = 0;
    std::int32_t added = 0;
};

} // namespace

class test_address_list : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it, addresses or
    // rules left by one test would turn the next one's new addresses into duplicates.
    void init();

    void typical_clipboard_event();
    void repeats_counted_as_duplicates();
    void counts_add_up_over_a_run();
    void first_address_takes_slot_0();
    void case_variants_are_different();
    void nothing_added_writes_nothing();
    void new_list_starts_over();
    void reordering_keeps_membership();
    void direct_write_of_the_list_is_noticed();
    void counters_stop_at_their_limit();
    void summary_text_data();
    void summary_text();
    void total_status_text();
    void list_texts_data();
    void list_texts();
    void list_text_forms_data();
    void list_text_forms();
    void matches_oracle_on_random_runs();
    void origins_follow_the_list_data();
    void origins_follow_the_list();

private:
    // One merge into m_box, with counters of its own.
    run_counts merge(const std::vector<std::string>& scanned) {
        // Fresh counters make the result that of this merge alone, while g_emails, g_total and
        // m_box carry on from the merges before.
        run_counts c;
        add_emails(m_box, scanned, c.found, c.added);
        return c;
    }

    // One test object serves the whole run, so the recorded calls and the text pile up until
    // clear() is called.
    fake_list_box m_box;
};

void test_address_list::init() {
    set_address_rules(address_rules{});
    reset_list();
    m_box.clear();
}

void test_address_list::typical_clipboard_event() {
    const std::string page = "Write to ann@x.org or bob@y.net; sales: cy@z.com, dee@x.org,\r\n"
                             "ed@y.net. Again: ann@x.org and (cy@z.com)";
    email_batch scanned;
    module1::extract_emails(std::string_view(page), scanned);

    std::int32_t found = 0;
    std::int32_t added = 0;
    add_emails(m_box, scanned, found, added);
    QCOMPARE(found, 7);
    QCOMPARE(added, 5);
    QCOMPARE(g_total, 5);
    QCOMPARE(status_summary(found, added, g_total),
             std::string("7 Email Address found, 5 added, 2 duplicated.        Total: 5"));
    const std::string listed = "ann@x.org\r\nbob@y.net\r\ncy@z.com\r\ndee@x.org\r\ned@y.net.\r\n";
    QCOMPARE(m_box.text(), listed);
    // Five new addresses still make a single append, so the box is written once per merge and not
    // once per address.
    QCOMPARE(m_box.calls().size(), std::size_t{1});
    QVERIFY(m_box.calls()[0].append);

    // The counters go back to 0 for a second event with the same text. All 7 addresses are now
    // known, so 0 are added and the box must not be called again: the number of calls stays at 1.
    found = 0;
    added = 0;
    add_emails(m_box, scanned, found, added);
    QCOMPARE(status_summary(found, added, g_total),
             std::string("7 Email Address found, 0 added, 7 duplicated.        Total: 5"));
    QCOMPARE(m_box.calls().size(), std::size_t{1});
    QCOMPARE(m_box.text(), listed);
}

void test_address_list::repeats_counted_as_duplicates() {
    // Repeats inside one batch count as duplicates just like addresses already listed: 5 found,
    // but only a@b, c@d and e@f are added. The second merge finds 5 again and adds none.
    const std::vector<std::string> scanned{"a@b", "c@d", "a@b", "e@f", "c@d"};
    run_counts first = merge(scanned);
    QCOMPARE(first.found, 5);
    QCOMPARE(first.added, 3);
    QCOMPARE(g_total, 3);
    run_counts again = merge(scanned);
    QCOMPARE(again.found, 5);
    QCOMPARE(again.added, 0);
    QCOMPARE(g_total, 3);
    QCOMPARE(describe(g_emails), describe({"a@b", "c@d", "e@f"}));
}

// A file run merges one text per file with the same two counters.
void test_address_list::counts_add_up_over_a_run() {
    std::int32_t found = 0;
    std::int32_t added = 0;
    // Found goes 2, 2, 5 and added goes 2, 2, 3 over the three merges. The empty batch changes
    // neither and makes no call to the box, hence two calls, and the second one carries only the
    // new e@f.
    add_emails(m_box, std::vector<std::string>{"a@b", "c@d"}, found, added);
    add_emails(m_box, std::vector<std::string>{}, found, added);
    add_emails(m_box, std::vector<std::string>{"c@d", "e@f", "a@b"}, found, added);
    QCOMPARE(found, 5);
    QCOMPARE(added, 3);
    QCOMPARE(m_box.calls().size(), std::size_t{2});
    QCOMPARE(m_box.calls()[1].text, std::string("e@f\r\n"));
}

void test_address_list::first_address_takes_slot_0() {
    // An empty list is one empty string, not a vector of size 0. The first address has to replace
    // that slot; appending it would leave an empty line at the top.
    QCOMPARE(describe(g_emails), describe({""}));
    merge({"a@b"});
    QCOMPARE(describe(g_emails), describe({"a@b"}));
    merge({"c@d"});
    QCOMPARE(describe(g_emails), describe({"a@b", "c@d"}));
}

void test_address_list::case_variants_are_different() {
    // Under the default rules letter case counts on both sides of the "@", so only the second ab@c
    // is a duplicate: 4 found, 3 added.
    const run_counts c = merge({"Ab@C", "ab@c", "AB@C", "ab@c"});
    QCOMPARE(c.found, 4);
    QCOMPARE(c.added, 3);
    QCOMPARE(describe(g_emails), describe({"Ab@C", "ab@c", "AB@C"}));
}

void test_address_list::nothing_added_writes_nothing() {
    merge({});
    merge({"a@b"});
    // Drops the call that added a@b, so that the check below sees only what the last merge did.
    m_box.clear();
    const run_counts c = merge({"a@b", "a@b"});
    QCOMPARE(c.found, 2);
    QCOMPARE(c.added, 0);
    QVERIFY(m_box.calls().empty());
}

void test_address_list::new_list_starts_over() {
    merge({"a@b", "c@d"});
    m_box.clear();
    new_list(m_box);
    QCOMPARE(m_box.calls().size(), std::size_t{1});
    // Starting over replaces the text of the box, so this call must not be an append.
    QVERIFY(!m_box.calls()[0].append);
    QCOMPARE(m_box.text(), std::string());
    QCOMPARE(describe(g_emails), describe({""}));
    QCOMPARE(g_total, 0);

    // c@d was listed before the list was started over. It counts as new here, which shows that the
    // known addresses were forgotten along with the visible list.
    const run_counts c = merge({"c@d", "e@f"});
    QCOMPARE(c.added, 2);
    QCOMPARE(status_summary(c.found, c.added, g_total),
             std::string("2 Email Address found, 2 added, 0 duplicated.        Total: 2"));
    QCOMPARE(m_box.text(), std::string("c@d\r\ne@f\r\n"));
}

void test_address_list::reordering_keeps_membership() {
    merge({"c@z", "a@y", "b@x"});
    // Mode 0 puts a@y first; going by the part after the "@" would have put b@x first. Handing the
    // result to replace_emails changes the order but leaves the total at 3.
    replace_emails(module1::sort_emails(g_emails, 0));
    QCOMPARE(describe(g_emails), describe({"a@y", "b@x", "c@z"}));
    QCOMPARE(g_total, 3);
    // b@x and a@y must still be known after their slots moved. Only d@w is new, and it goes to the
    // end, not to its sorted place.
    const run_counts c = merge({"b@x", "d@w", "a@y"});
    QCOMPARE(c.added, 1);
    QCOMPARE(describe(g_emails), describe({"a@y", "b@x", "c@z", "d@w"}));

    // Sorting an empty list must keep its single empty slot, so that the next address can still
    // take slot 0.
    reset_list();
    replace_emails(module1::sort_emails(g_emails, 1));
    QCOMPARE(describe(g_emails), describe({""}));
    QCOMPARE(merge({"a@y"}).added, 1);
    QCOMPARE(describe(g_emails), describe({"a@y"}));
}

void test_address_list::direct_write_of_the_list_is_noticed() {
    merge({"a@b", "c@d"});
    // Writes the global directly, past the list's own functions. A merge relying on what it knew
    // before would call a@b a duplicate and report 0 added.
    g_emails.assign(1, std::string());
    QCOMPARE(merge({"a@b"}).added, 1);
    QCOMPARE(describe(g_emails), describe({"a@b"}));
}

// A run over gigabytes of text can find more than 2^31 addresses.
void test_address_list::counters_stop_at_their_limit() {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // One below the limit, so three more addresses would overflow. The counter has to stop at
    // 2147483647, while added still counts its 2 normally.
    std::int32_t found = max - 1;
    std::int32_t added = 0;
    add_emails(m_box, std::vector<std::string>{"a@b", "c@d", "a@b"}, found, added);
    QCOMPARE(found, max);
    QCOMPARE(added, 2);
    // The total stops at the limit as well, yet e@f is still merged and raises added from 2 to 3.
    g_total = max;
    add_emails(m_box, std::vector<std::string>{"e@f"}, found, added);
    QCOMPARE(g_total, max);
    QCOMPARE(added, 3);
}

void test_address_list::summary_text_data() {
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("expected");
    QTest::newRow("run that merged nothing")
        << 0 << 0 << 0 << "0 Email Address found, 0 added, 0 duplicated.        Total: 0";
    QTest::newRow("first run") << 7 << 5 << 5 << "7 Email Address found, 5 added, 2 duplicated.        Total: 5";
    // Duplicates are found minus added, here 2147483647 - 1 = 2147483646, so the largest counts
    // still fit in 32 bits.
    QTest::newRow("largest counts") << 2147483647 << 1 << 2147483647
                                    << "2147483647 Email Address found, 1 added, 2147483646 duplicated.        "
                                       "Total: 2147483647";
}

void test_address_list::summary_text() {
    QFETCH(int, found);
    QFETCH(int, added);
    QFETCH(int, total);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(status_summary(found, added, total)), expected);
}

void test_address_list::total_status_text() {
    QCOMPARE(total_text(0), std::string("Total: 0"));
    QCOMPARE(total_text(1), std::string("Total: 1"));
    // The number is written plainly, with no grouping of digits.
    QCOMPARE(total_text(3000000), std::string("Total: 3000000"));
}

void test_address_list::list_texts_data() {
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QString>("text");
    // The number of empty slots, which is also the number of pieces beyond the first: a list of
    // one empty slot gives 2 pieces, a list without any gives 1.
    QTest::addColumn<int>("empty_slots");
    // The single empty slot of an empty list still gets its line end, so the text is not empty.
    QTest::newRow("empty list") << QStringList{""} << "\r\n" << 1;
    QTest::newRow("two addresses") << QStringList{"a@b", "c@d"} << "a@b\r\nc@d\r\n" << 0;
}

void test_address_list::list_texts() {
    QFETCH(QStringList, emails);
    QFETCH(QString, text);
    QFETCH(int, empty_slots);
    const std::vector<std::string> list = core_test::to_vector(emails);
    // With its default arguments list_text must agree with copy_text: CR LF ends, empty slots kept
    // as lines.
    QCOMPARE(QString::fromStdString(copy_text(list)), text);
    QCOMPARE(QString::fromStdString(list_text(list)), text);
    // display_all_emails announces each empty slot between two of these pieces.
    QCOMPARE(display_pieces(list).size() - 1, static_cast<std::size_t>(empty_slots));
}

void test_address_list::list_text_forms_data() {
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<bool>("lf");
    QTest::addColumn<bool>("drop_empty");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty list, CR LF, empty slot kept") << QStringList{""} << false << false << "\r\n";
    QTest::newRow("empty list, empty slot dropped") << QStringList{""} << false << true << "";
    QTest::newRow("LF ends") << QStringList{"a@b", "c@d"} << true << false << "a@b\nc@d\n";
    // Four slots but two lines: a dropped slot takes its line end with it.
    QTest::newRow("empty slots dropped between addresses")
        << QStringList{"", "a@b", "", "c@d"} << false << true << "a@b\r\nc@d\r\n";
    QTest::newRow("empty slots kept as lines, LF") << QStringList{"a@b", "", "c@d"} << true << false << "a@b\n\nc@d\n";
}

// Whatever the line end and the empty slots, the pieces of the box join to the same list text
// as the clipboard's, and every line is built by the one line form.
void test_address_list::list_text_forms() {
    QFETCH(QStringList, emails);
    QFETCH(bool, lf);
    QFETCH(bool, drop_empty);
    QFETCH(QString, text);
    const std::vector<std::string> list = core_test::to_vector(emails);
    const std::string got =
        list_text(list, lf ? line_end::lf : line_end::crlf, drop_empty ? empty_slots::dropped : empty_slots::kept);
    QCOMPARE(QString::fromStdString(got), text);
    // The pieces are compared with copy_text and not with the row's text, because the row's line
    // end and its handling of empty slots do not apply to them.
    std::string joined;
    for (const std::string& piece : display_pieces(list)) {
        joined += piece;
    }
    QCOMPARE(joined, copy_text(list));
}

// Merges, News and sorts in random order, against the plain one-address-at-a-time merge.
void test_address_list::matches_oracle_on_random_runs() {
    // Ten addresses are few enough for repeats to be common. They differ in letter case or in a
    // character beside the "@", where a faulty comparison or sort would show.
    const std::vector<std::string> pool{"a@b", "A@b", "a@B", "ab@c.d", "Ab@c.d", "x@y", "x.y@z", "x-y@z", "_@_", "q@r"};
    // The fixed seed gives the same sequence again with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    // Sizes run from 0 to 8, so empty batches are among the merges.
    std::uniform_int_distribution<int> batch_size(0, 8);
    // Of the 20 values, 0 starts a new list, 1 and 2 sort, and the other 17 merge, which lets the
    // list grow between resets.
    std::uniform_int_distribution<int> action(0, 19);
    for (int round = 0; round < 200; ++round) {
        // init() runs once for the whole test function, so each round has to empty the list and
        // the box itself to match the new oracle.
        reset_list();
        m_box.clear();
        oracle::address_list slow;
        for (int step = 0; step < 40; ++step) {
            const int what = action(rng);
            if (what == 0) {
                new_list(m_box);
                slow.new_list();
            } else if (what <= 2) {
                // Action 1 becomes sort mode 0 and action 2 becomes mode 1.
                const std::int32_t mode = what - 1;
                replace_emails(module1::sort_emails(g_emails, mode));
                // replace_emails is not given the box, so its text is set here. An empty list puts
                // "\r\n" in the box, and the oracle's loop builds the same from its one empty
                // slot.
                m_box.set_text(list_text(g_emails));
                slow.emails = oracle::sort_emails(slow.emails, mode);
                slow.te.clear();
                for (const std::string& s : slow.emails) {
                    slow.te += s + "\r\n";
                }
            } else {
                std::vector<std::string> scanned;
                for (int n = batch_size(rng); n > 0; --n) {
                    scanned.push_back(pool[pick(rng)]);
                }
                const run_counts fast = merge(scanned);
                run_counts expected;
                slow.add_emails(scanned, expected.found, expected.added);
                QCOMPARE(fast.found, expected.found);
                QCOMPARE(fast.added, expected.added);
            }
            // List, total and box are compared after each step, so a difference shows at the step
            // that caused it and not at the end of the round.
            QCOMPARE(describe(g_emails), describe(slow.emails));
            QCOMPARE(g_total, slow.total);
            QCOMPARE(m_box.text(), slow.te);
        }
    }
}

// Supplies a main() that creates no Qt application object, as these tests need no event loop.
QTEST_APPLESS_MAIN(test_address_list)
// How a list's operations carry what it knows of where each address came from: an address's
// occurrences, files and first source stay with it through a sort, add up when the rules fold
// two spellings into one, and go with New or a write to the list from outside.
void test_address_list::origins_follow_the_list_data() {
    // What is done to the list after the merges; an empty value leaves it as merged.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("expected"); // address occurrences/files/source; ...
    QTest::newRow("merges only") << ""
                                 << "b@x.org 3/2/one.txt; A@x.org 1/1/one.txt!m.zip; a@x.org 2/1/two.txt";
    QTest::newRow("sorted by user") << "sort"
                                    << "A@x.org 1/1/one.txt!m.zip; a@x.org 2/1/two.txt; b@x.org 3/2/one.txt";
    // Folding afterwards adds the occurrences, 1 + 2 = 3, and keeps the file count at 1. Merged
    // under the rules from the start, as in the next row, the same input counts 2 files.
    QTest::newRow("letter case folded by the rules") << "rules"
                                                     << "b@x.org 3/2/one.txt; A@x.org 3/1/one.txt!m.zip";
    QTest::newRow("merged under the rules") << "merged under rules"
                                            << "b@x.org 3/2/one.txt; A@x.org 3/2/one.txt!m.zip";
    QTest::newRow("New") << "new"
                         << "";
    // The address is the one that had 3 occurrences in 2 files, yet its origin must read 0/0 with
    // no source: the text alone does not bring the old counts back.
    QTest::newRow("written from outside") << "outside"
                                          << "b@x.org 0/0/";
}

void test_address_list::origins_follow_the_list() {
    QFETCH(QString, then);
    QFETCH(QString, expected);

    // Two files of a run, the first read in two merges, then a clipboard harvest.
    if (then == "merged under rules") {
        address_rules rules;
        rules.ignore_case = true;
        set_address_rules(rules);
    }
    const std::uint32_t one = new_file_number();
    const std::uint32_t two = new_file_number();
    QVERIFY(one != 0 && two != one);
    // Receives the slot of each batch entry. count_found needs these slots, so it can only be
    // called after the merge that filled them.
    std::vector<std::uint32_t> landed;
    std::int32_t found = 0;
    std::int32_t added = 0;
    const std::vector<std::string> sources{"one.txt", "one.txt!m.zip"};
    email_batch batch;
    batch.push("b@x.org");
    batch.push("A@x.org");
    const std::vector<std::uint32_t> of_entry{0, 1};
    add_emails(m_box, batch, 3, merge_sources{sources, of_entry}, landed, found, added);
    QCOMPARE(landed, (std::vector<std::uint32_t>{0, 1}));
    count_found(landed[0], 2, one);
    count_found(landed[1], 1, one);
    // A second file number for the same slot raises its file count to 2, and its occurrences
    // become 2 + 1 = 3.
    count_found(landed[0], 1, two);
    // An entry without a slot must be ignored; the 9 shows up in no expected count.
    count_found(k_no_slot, 9, two);
    batch.clear();
    batch.push("a@x.org");
    const std::vector<std::string> second{"two.txt"};
    const std::vector<std::uint32_t> of_second{0};
    add_emails(m_box, batch, 1, merge_sources{second, of_second}, landed, found, added);
    count_found(landed[0], 1, two);
    merge({"a@x.org"});
    QCOMPARE(found, 4);
    QCOMPARE(added, then == "merged under rules" ? 2 : 3);
    set_address_rules(address_rules{});

    if (then == "sort") {
        replace_emails(module1::sort_emails(g_emails, 0));
    } else if (then == "rules") {
        address_rules rules;
        rules.ignore_case = true;
        // Of three entries one folds into another, so the result is 1 and two addresses remain.
        QCOMPARE(apply_rules_to_list(rules), std::size_t{1});
    } else if (then == "new") {
        new_list(m_box);
    } else if (then == "outside") {
        g_emails.assign(1, "b@x.org");
    }

    QStringList listed;
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        // Skips the empty slot that a new list holds, so the "New" row lists nothing.
        if (g_emails[i].empty()) {
            continue;
        }
        const address_origin o = origin_of(i);
        listed << QString::fromStdString(g_emails[i] + " " + std::to_string(o.occurrences) + "/" +
                                         std::to_string(o.files) + "/" + std::string(source_text(o.first_source)));
    }
    QCOMPARE(listed.join("; "), expected);
    // An index just past the end gives an origin of zero occurrences and is no error.
    QCOMPARE(origin_of(g_emails.size()).occurrences, 0U);
}

#include "test_address_list.moc"
