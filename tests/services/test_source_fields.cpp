/*
 * Tests two text forms for a list of file names and patterns, and the functions that convert,
 * search and extend such lists. In the selection text each entry is followed by a comma and a
 * space; in the joined form entries are separated by !, with a backslash before a ! or a backslash
 * that belongs to an entry. An answer in joined form becomes selection text with repeats left out,
 * and the functions that turn that text back into entries drop its last two characters before
 * splitting. Letter case tells entries apart.
 */
#include "services/source_fields.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

// Test data columns store their values in a QVariant, which needs the type declared to Qt; the
// macro must stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<strings>)

class test_source_fields : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first, then runs the slot of the same name once
    // per row.
    void selection_found_data();
    void selection_found();
    void answer_to_selection_data();
    void answer_to_selection();
    void prefill_data();
    void prefill();
    void joined_round_trip_data();
    void joined_round_trip();
    void joined_found_data();
    void joined_found();
    void entries_to_add_data();
    void entries_to_add();
    void types_data();
    void types();
    void entries_of_the_selection_text_data();
    void entries_of_the_selection_text();
};

void test_source_fields::selection_found_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");
    // Empty text has no pieces at all, rather than one empty piece, so not even an empty entry is
    // found in it.
    QTest::newRow("empty text, empty entry") << ""
                                             << "" << false;
    QTest::newRow("empty text, some entry") << ""
                                            << "a.txt" << false;
    QTest::newRow("first entry") << "a.txt, *.doc, "
                                 << "a.txt" << true;
    QTest::newRow("last entry") << "a.txt, *.doc, "
                                << "*.doc" << true;
    // The search splits the text without cutting its end: "a.txt, " gives "a.txt" and an empty
    // piece after the separator.
    QTest::newRow("empty piece after the last separator") << "a.txt, "
                                                          << "" << true;
    // Whole pieces are compared, so "a.txt" is not found inside "aa.txt".
    QTest::newRow("part of a longer entry") << "aa.txt, "
                                            << "a.txt" << false;
    QTest::newRow("other letter case") << "a.txt, "
                                       << "A.txt" << false;
    QTest::newRow("entry with a trailing space") << "a.txt, "
                                                 << "a.txt " << false;
}

void test_source_fields::selection_found() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);
    // The leading :: is needed because the test slot has the same name as the function.
    QCOMPARE(::selection_found(a, b), expected);
}

void test_source_fields::answer_to_selection_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tf");
    QTest::newRow("no answer") << ""
                               << "";
    // The last entry gets its separator too; the functions that read entries back rely on it when
    // they drop two characters.
    QTest::newRow("one entry") << "*.*"
                               << "*.*, ";
    QTest::newRow("entries in order") << "b.txt!a.txt!*.doc"
                                      << "b.txt, a.txt, *.doc, ";
    QTest::newRow("item named twice is written once") << "a.txt!b.txt!a.txt"
                                                      << "a.txt, b.txt, ";
    QTest::newRow("items differing in letter case both stay") << "A.txt!a.txt"
                                                              << "A.txt, a.txt, ";
    // The doubled backslash in the literal is one character: the answer reads x\!y.txt!z.txt, and
    // its first ! is part of a name.
    QTest::newRow("name holding ! stays whole") << "x\\!y.txt!z.txt"
                                                << "x!y.txt, z.txt, ";
    // After "a" the text is "a, ", which already holds an empty piece, so the empty item counts as
    // a repeat.
    QTest::newRow("empty item after the first is dropped") << "a!!b"
                                                           << "a, b, ";
    // Nothing has been written yet and empty text holds no piece, so the empty item is new and
    // adds a bare separator.
    QTest::newRow("empty first item is kept") << "!a"
                                              << ", a, ";
    // An entry holding ", " is read back as two pieces, and each piece counts as written.
    QTest::newRow("pieces of an entry holding a separator") << "a, b!a!b!c"
                                                            << "a, b, c, ";
    // The text "a,, " splits into "a," and an empty piece, so the later "a" is not a repeat and is
    // written at the end.
    QTest::newRow("entry ending in a comma") << "a,!, !x!a"
                                             << "a,, , , x, a, ";
}

void test_source_fields::answer_to_selection() {
    QFETCH(QString, answer);
    QFETCH(QString, tf);
    QCOMPARE(file_selection_from_answer(answer), tf);
}

void test_source_fields::prefill_data() {
    QTest::addColumn<QString>("patterns_text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty text") << "" << QStringList{};
    // Dropping two characters leaves nothing, and that gives no entries rather than one empty
    // entry.
    QTest::newRow("exactly 2 characters") << ", " << QStringList{};
    QTest::newRow("two entries") << "a.txt, *.doc, " << QStringList{"a.txt", "*.doc"};
    // The cut is made without looking at what is cut: "a.txt" loses "xt" and becomes "a.t".
    QTest::newRow("no final separator still loses 2 characters") << "a.txt" << QStringList{"a.t"};
    QTest::newRow("3 characters") << "abc" << QStringList{"a"};
    // The cut leaves "a, , a", which splits into three pieces; unlike the conversion from an
    // answer, this one removes no repeats.
    QTest::newRow("empty and repeated pieces kept") << "a, , a, " << QStringList{"a", "", "a"};
}

void test_source_fields::prefill() {
    QFETCH(QString, patterns_text);
    QFETCH(QStringList, entries);
    QCOMPARE(prefill_entries(patterns_text), entries);
}

void test_source_fields::joined_round_trip_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("joined");
    // Empty joined text is read as no entries, not as one empty entry.
    QTest::newRow("no entries") << QStringList{} << "";
    QTest::newRow("one entry") << QStringList{"a.txt"} << "a.txt";
    QTest::newRow("plain entries") << QStringList{"a.txt", "*.*", "*.doc"} << "a.txt!*.*!*.doc";
    QTest::newRow("empty first entry") << QStringList{"", "a"} << "!a";
    QTest::newRow("empty last entry") << QStringList{"a", ""} << "a!";
    // The ! inside the name gets a backslash, so only the second ! separates entries.
    QTest::newRow("entry holding !") << QStringList{"x!y.txt", "z"} << "x\\!y.txt!z";
    // Backslashes are doubled because an entry may end in one: "c\" followed by "z" would
    // otherwise join to c\!z and be read as the single entry "c!z".
    QTest::newRow("entry holding a backslash") << QStringList{"a\\b", "c\\"} << "a\\\\b!c\\\\";
    QTest::newRow("extension holding !") << QStringList{"*.a!b"} << "*.a\\!b";
}

void test_source_fields::joined_round_trip() {
    QFETCH(QStringList, entries);
    QFETCH(QString, joined);
    // Both directions are checked against the same row, so the two functions cannot drift apart
    // together unnoticed.
    QCOMPARE(join_entries(entries), joined);
    QCOMPARE(split_joined(joined), entries);
}

void test_source_fields::joined_found_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty list has no pieces") << ""
                                              << "" << false;
    // Here the list is not empty, so the nothing before the leading ! counts as a piece, unlike in
    // the row above.
    QTest::newRow("leading ! gives an empty piece") << "!a"
                                                    << "" << true;
    QTest::newRow("last piece") << "a!b"
                                << "b" << true;
    QTest::newRow("part of a piece") << "ab!c"
                                     << "a" << false;
    QTest::newRow("other letter case") << "txt!doc"
                                       << "TXT" << false;
    // Pieces are compared after their backslashes are resolved, so the caller searches for the
    // plain name.
    QTest::newRow("piece holding !") << "x\\!y"
                                     << "x!y" << true;
}

void test_source_fields::joined_found() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);
    QCOMPARE(::joined_found(a, b), expected);
}

void test_source_fields::entries_to_add_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("items in their order")
        << QStringList{} << QStringList{"b.txt", "a.txt"} << QStringList{"b.txt", "a.txt"};
    // Only the new items are returned, not the merged list: "*.*" is already held, so "c.txt"
    // comes back alone.
    QTest::newRow("item already held") << QStringList{"a.txt", "*.*"} << QStringList{"*.*", "c.txt"}
                                       << QStringList{"c.txt"};
    QTest::newRow("item named twice added once")
        << QStringList{} << QStringList{"a", "b", "a"} << QStringList{"a", "b"};
    // An empty item is left out even when no empty entry is held, whereas an answer that begins
    // with an empty item keeps it.
    QTest::newRow("empty item never added") << QStringList{} << QStringList{"", "x"} << QStringList{"x"};
    QTest::newRow("letter case tells items apart")
        << QStringList{"a.txt"} << QStringList{"A.txt"} << QStringList{"A.txt"};
    QTest::newRow("nothing to add") << QStringList{"a"} << QStringList{} << QStringList{};
}

void test_source_fields::entries_to_add() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, items);
    QFETCH(QStringList, added);
    QCOMPARE(::entries_to_add(entries, items), added);
}

void test_source_fields::types_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("types");
    // The pattern *.* heads the result even when there are no names to take an extension from.
    QTest::newRow("folder without files") << QStringList{} << QStringList{"*.*"};
    QTest::newRow("names without a dot") << QStringList{"README", "Makefile"} << QStringList{"*.*"};
    QTest::newRow("extensions differing in letter case")
        << QStringList{"a.txt", "b.TXT"} << QStringList{"*.*", "*.txt", "*.TXT"};
    // The extension starts after the last dot, so "x.tar.gz" gives *.gz and not *.tar.gz.
    QTest::newRow("several dots: the last counts") << QStringList{"x.tar.gz"} << QStringList{"*.*", "*.gz"};
    // A final dot counts as an empty extension, which gives the pattern "*." and is not treated
    // like a name without a dot.
    QTest::newRow("name ending in a dot") << QStringList{"name."} << QStringList{"*.*", "*."};
    // "c.txt" adds nothing, since *.txt already stands where "a.txt" put it; the result is not
    // sorted.
    QTest::newRow("first occurrence order")
        << QStringList{"a.txt", "b.doc", "c.txt", "d.csv"} << QStringList{"*.*", "*.txt", "*.doc", "*.csv"};
    QTest::newRow("extension holding ! listed once") << QStringList{"p.a!b", "q.a!b"} << QStringList{"*.*", "*.a!b"};
}

void test_source_fields::types() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, types);
    QCOMPARE(file_types(names), types);
}

void test_source_fields::entries_of_the_selection_text_data() {
    QTest::addColumn<QString>("tf");
    QTest::addColumn<std::optional<strings>>("entries");
    // Text shorter than two characters cannot lose its separator, so there is no list at all;
    // prefill_entries gives an empty list for empty text instead.
    QTest::newRow("empty text") << QString() << std::optional<strings>();
    QTest::newRow("one character") << QStringLiteral("a") << std::optional<strings>();
    // Two characters are enough for a result: the list exists but is empty, which differs from the
    // missing list above.
    QTest::newRow("two characters give no entry") << QStringLiteral(", ") << std::optional<strings>(strings{});
    QTest::newRow("one entry") << QStringLiteral("*.*, ") << std::optional<strings>(strings{"*.*"});
    QTest::newRow("three entries") << QStringLiteral("*.txt, a.doc, *.*, ")
                                   << std::optional<strings>(strings{"*.txt", "a.doc", "*.*"});
    // The final "xt" is dropped as if it were a separator, which leaves "b.t" as the second entry.
    QTest::newRow("last two characters dropped whatever they are")
        << QStringLiteral("a.txt, b.txt") << std::optional<strings>(strings{"a.txt", "b.t"});
    // The cut leaves ", ", and one separator divides two empty pieces.
    QTest::newRow("empty pieces kept") << QStringLiteral(", , ") << std::optional<strings>(strings{"", ""});
    // The result holds bytes, not characters: é becomes the two UTF-8 bytes C3 A9.
    QTest::newRow("non-ASCII entry as path bytes")
        << QStringLiteral("caf\u00e9.txt, ") << std::optional<strings>(strings{"caf\xc3\xa9.txt"});
}

void test_source_fields::entries_of_the_selection_text() {
    QFETCH(QString, tf);
    QFETCH(std::optional<strings>, entries);
    QCOMPARE(file_entries(tf), entries);
}

// This macro makes no application object, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(test_source_fields)
#include "test_source_fields.moc"
