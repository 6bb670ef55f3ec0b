/*
 * Checks how an address list is ordered by user part or by server part, and how those two keys are
 * cut from an address. Fixed rows pin the order, and random lists are then compared with the
 * oracle. Addresses with equal keys come out in the reverse of their input order, so the sort is
 * not stable and sorting a sorted list can change it again. The tests hold on to that order on
 * purpose, which means a standard stable sort could not simply take its place.
 */
#include "core/module1.h"
#include "tests/core/core_test_util.h"
#include "tests/core/oracle.h"

#include <QTest>

#include <random>

using core_test::describe;

class test_sort : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void examples_data();
    void examples();
    void matches_oracle_on_random_lists();
};

void test_sort::keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("server");
    // The "@" belongs to the user key, so for a text that has one, the two keys joined give the
    // text again. Without any "@" both keys are empty.
    QTest::newRow("address") << "ab@c.d"
                             << "ab@"
                             << "c.d";
    QTest::newRow("empty text") << ""
                                << ""
                                << "";
    QTest::newRow("no @") << "abc"
                          << ""
                          << "";
    QTest::newRow("first @ splits") << "a@b@c"
                                    << "a@"
                                    << "b@c";
    QTest::newRow("@ first") << "@x"
                             << "@"
                             << "x";
    QTest::newRow("@ last") << "x@"
                            << "x@"
                            << "";
}

void test_sort::keys() {
    QFETCH(QString, text);
    QFETCH(QString, user);
    QFETCH(QString, server);
    QCOMPARE(QString::fromStdString(module1::get_user(text.toStdString())), user);
    QCOMPARE(QString::fromStdString(module1::get_server(text.toStdString())), server);
}

void test_sort::examples_data() {
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    // Follows from the "@" in the user key: its code 0x40 lies above the dot (0x2E) and the
    // digits, but below the letters. So "ab.c@" and "ab1@" come before "ab@", and "abc@" after it.
    // AB leads because capitals have lower codes than small letters.
    QTest::newRow("@ after dot and digits, before letters")
        << QStringList{"ab@y", "ab.c@y", "abc@y", "AB@y", "ab1@y"} << 0
        << QStringList{"AB@y", "ab.c@y", "ab1@y", "ab@y", "abc@y"};
    QTest::newRow("equal user keys reversed") << QStringList{"jo@b", "jo@a"} << 0 << QStringList{"jo@a", "jo@b"};
    QTest::newRow("equal server keys reversed")
        << QStringList{"a@s", "x@s", "b@r"} << 1 << QStringList{"b@r", "x@s", "a@s"};
    // The input is the result of the row before. The pair with server s is turned round once more
    // and stands as it did at first.
    QTest::newRow("second server sort restores run")
        << QStringList{"b@r", "x@s", "a@s"} << 1 << QStringList{"b@r", "a@s", "x@s"};
    QTest::newRow("by user") << QStringList{"c@z", "a@y", "b@x"} << 0 << QStringList{"a@y", "b@x", "c@z"};
    QTest::newRow("by server") << QStringList{"c@z", "a@y", "b@x"} << 1 << QStringList{"b@x", "a@y", "c@z"};
    QTest::newRow("any non-zero mode is by server")
        << QStringList{"c@z", "a@y", "b@x"} << -3 << QStringList{"b@x", "a@y", "c@z"};
    QTest::newRow("one address") << QStringList{"a@b"} << 0 << QStringList{"a@b"};
    // The empty list is a single empty string, and it must come back as that, not as an empty
    // vector.
    QTest::newRow("empty list by user") << QStringList{""} << 0 << QStringList{""};
    QTest::newRow("empty list by server") << QStringList{""} << 1 << QStringList{""};
    QTest::newRow("capital first where case differs")
        << QStringList{"ab@x", "aB@x"} << 0 << QStringList{"aB@x", "ab@x"};
    QTest::newRow("shorter server key first") << QStringList{"a@bc", "b@b"} << 1 << QStringList{"b@b", "a@bc"};
    // Sharing "abcdefgh", these keys are told apart only from the ninth character on. "abcdefghi@"
    // precedes "abcdefghij@" because "@" is below j, and the two equal "abcdefghij@" keys come out
    // reversed.
    QTest::newRow("keys alike in their first eight characters")
        << QStringList{"abcdefghij@x", "abcdefghi@x", "abcdefghik@x", "abcdefghij@y"} << 0
        << QStringList{"abcdefghi@x", "abcdefghij@y", "abcdefghij@x", "abcdefghik@x"};
}

void test_sort::examples() {
    QFETCH(QStringList, emails);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    const std::vector<std::string> input = core_test::to_vector(emails);
    const std::vector<std::string> before = input;
    QCOMPARE(describe(module1::sort_emails(input, mode)), describe(core_test::to_vector(expected)));
    QCOMPARE(describe(oracle::sort_emails(input, mode)), describe(core_test::to_vector(expected)));
    // The sort hands back a new list and must leave its input as it was.
    QVERIFY(input == before);
}

// Lists drawn from few user and server parts, so runs of equal keys are long, with
// case variants of the same address side by side.
void test_sort::matches_oracle_on_random_lists() {
    std::mt19937 rng(4711);
    // The 11 users and 8 servers give 88 addresses for lists of up to 60. The last two users share
    // their first eight characters, and the last two servers differ only in their final one.
    const std::vector<std::string> users{"a", "A", "ab", "aB", "ab.c", "ab1", "b", "b-", "_x", "abcdefgh", "abcdefghi"};
    const std::vector<std::string> servers{"x", "X", "x.y", "x-y", "y", "z9", "mail.example", "mail.examplf"};
    std::uniform_int_distribution<std::size_t> pick_user(0, users.size() - 1);
    std::uniform_int_distribution<std::size_t> pick_server(0, servers.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> list;
        const int n = length(rng);
        for (int i = 0; i < n; ++i) {
            std::string address = users[pick_user(rng)] + "@" + servers[pick_server(rng)];
            // An address already drawn is skipped, so a list may be shorter than n. It is not
            // empty, as n is at least 1 and the first draw goes in.
            if (std::find(list.begin(), list.end(), address) == list.end()) {
                list.push_back(address);
            }
        }
        const std::int32_t mode = round % 2;
        const auto fast = module1::sort_emails(list, mode);
        const auto slow = oracle::sort_emails(list, mode);
        if (fast != slow) {
            QFAIL(qPrintable(QStringLiteral("round %1: %2 against %3").arg(round).arg(describe(fast), describe(slow))));
        }
        // The second pass sorts lists that are already in order, where just the runs of equal keys
        // move. A version that left sorted input alone would pass the first comparison and fail
        // here.
        if (module1::sort_emails(fast, mode) != oracle::sort_emails(slow, mode)) {
            QFAIL(qPrintable(QStringLiteral("round %1, sorted again").arg(round)));
        }
    }
}

QTEST_APPLESS_MAIN(test_sort)
#include "test_sort.moc"
