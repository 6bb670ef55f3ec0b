/*
 * Exercises name matching, path joining, folder listing and path probing, the first two on plain
 * strings and the rest on real entries made in a temporary folder. Where a slot has a partner
 * ending in _data, Qt Test runs the partner first to fill a table, then runs the slot once per
 * row. QFETCH finds a cell by column name and type, so both must agree in the two slots. The tests
 * share no state: each one that needs a folder makes its own, which goes away with its
 * QTemporaryDir.
 */
#include "fs/dir_listing.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <map>

using namespace temp_tree;
using strings = std::vector<std::string>;

// Makes std::string known to Qt's meta-type system, through which the test tables store their
// cells. It has to stand outside any namespace and ahead of the first addColumn<std::string>.
Q_DECLARE_METATYPE(std::string)

class test_dir_listing : public QObject {
    Q_OBJECT

private slots:
    void wildcard_match_rules_data();
    void wildcard_match_rules();
    void join_path_separator_data();
    void join_path_separator();
    void listing_hands_out_files_and_folders_only();
    void listing_of_missing_folder_is_empty();
    void one_test_for_a_file_and_a_folder_data();
    void one_test_for_a_file_and_a_folder();
};

void test_dir_listing::wildcard_match_rules_data() {
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("*.* matches a name with a dot") << std::string("a.txt") << std::string("*.*") << true;
    // A special case: read literally, *.* would demand a dot, which README lacks.
    QTest::newRow("*.* matches a name without a dot") << std::string("README") << std::string("*.*") << true;
    QTest::newRow("extension case ignored") << std::string("a.TXT") << std::string("*.txt") << true;
    QTest::newRow("pattern case ignored") << std::string("a.txt") << std::string("*.TXT") << true;
    QTest::newRow("other extension") << std::string("a.txt.bak") << std::string("*.txt") << false;
    // The pattern has to cover the whole name: after .txt the 2 is left over, so there is no
    // match.
    QTest::newRow("extension only as prefix") << std::string("a.txt2") << std::string("*.txt") << false;
    QTest::newRow("plain name, case ignored") << std::string("Notes.Txt") << std::string("notes.txt") << true;
    QTest::newRow("plain name, other name") << std::string("notes.txt") << std::string("note.txt") << false;
    QTest::newRow("star matches an empty run") << std::string(".txt") << std::string("*.txt") << true;
    // The first star cannot settle for the first dot, as b follows it. It must grow to a.b so that
    // .c fits, and the second star then takes .tx to leave the last t for the pattern's end.
    QTest::newRow("star needs backtracking") << std::string("a.b.c.txt") << std::string("*.c*t") << true;
    QTest::newRow("question mark is one character") << std::string("a1.txt") << std::string("a?.txt") << true;
    QTest::newRow("question mark is not zero characters") << std::string("a.txt") << std::string("a?.txt") << false;
    // The two bytes c3 a9 encode one character. A question mark that took a single byte would
    // leave a9 to be compared with the dot, and the row would fail.
    QTest::newRow("question mark is a whole UTF-8 character")
        << std::string("\xc3\xa9.txt") << std::string("?.txt") << true;
    // The byte ff cannot begin a UTF-8 sequence, so it has to count as one character by itself.
    QTest::newRow("question mark is one byte of a name that is not UTF-8")
        << std::string("\xff.txt") << std::string("?.txt") << true;
    QTest::newRow("star over bytes that are not UTF-8") << std::string("\xff\xfe.txt") << std::string("*.txt") << true;
    QTest::newRow("trailing stars match nothing more") << std::string("abc") << std::string("abc**") << true;
    QTest::newRow("empty pattern matches no name") << std::string("a") << std::string("") << false;
}

void test_dir_listing::wildcard_match_rules() {
    QFETCH(std::string, name);
    QFETCH(std::string, pattern);
    QFETCH(bool, matches);
    // Name first, pattern second: both are strings, so swapped arguments would still compile.
    QCOMPARE(wildcard_match(name, pattern), matches);
}

void test_dir_listing::join_path_separator_data() {
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("joined");
    QTest::newRow("folder without separator") << std::string("/tmp/f") << std::string("/tmp/f/x");
    QTest::newRow("root adds no second separator") << std::string("/") << std::string("/x");
    QTest::newRow("folder ending in separator") << std::string("/tmp/f/") << std::string("/tmp/f/x");
    // An empty folder still gets the separator, so the result is an absolute path and not the
    // relative name x.
    QTest::newRow("empty folder names the root") << std::string("") << std::string("/x");
}

void test_dir_listing::join_path_separator() {
    QFETCH(std::string, folder);
    QFETCH(std::string, joined);
    QCOMPARE(join_path(folder, "x"), joined);
}

// One folder of every kind of entry: only files (links to files included) and real
// folders come out, in listing order, and never a hidden or a system entry.
void test_dir_listing::listing_hands_out_files_and_folders_only() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "x");
    write_file(f + "/B.TXT", "x");
    write_file(f + "/.hidden.txt", "x");
    // Declared after tmp and therefore destroyed before it, while the folder still exists. The
    // name is not valid UTF-8, so it would not survive conversion to QString and back.
    const removed_at_end odd(f + "/\xff\xfe.txt");
    write_file(odd.path, "x");
    write_file(f + "/other.dat", "x");
    // The folder, the FIFO and the links below also end in .txt, so the pattern lets them through
    // and only their kind can keep them out of a listing.
    make_dir(f + "/sub.txt");
    make_dir(f + "/.git");
    make_fifo(f + "/pipe.txt");
    make_link(f + "/a.txt", f + "/link.txt");
    make_link(f + "/sub.txt", f + "/folderlink.txt");
    make_link(f + "/gone", f + "/dangling.txt");

    QCOMPARE(list_names(f, "*.txt", listing_mode::files),
             in_listing_order(f, {"a.txt", "B.TXT", "\xff\xfe.txt", "link.txt"}));
    QCOMPARE(list_names(f, "*.txt", listing_mode::files_and_folders),
             in_listing_order(f, {"a.txt", "B.TXT", "\xff\xfe.txt", "link.txt", "sub.txt"}));
    // The wider pattern adds other.dat, yet .hidden.txt stays out although *.* would match it.
    QCOMPARE(list_names(f, "*.*", listing_mode::files),
             in_listing_order(f, {"a.txt", "B.TXT", "\xff\xfe.txt", "link.txt", "other.dat"}));

    // The same folder read in one call, with files and folders handed back in separate lists.
    folder_entries entries;
    QVERIFY(list_folder(f, "*.txt", entries));
    QCOMPARE(entries.files, in_listing_order(f, {"a.txt", "B.TXT", "\xff\xfe.txt", "link.txt"}));
    QCOMPARE(entries.folders, strings{"sub.txt"});

    QVERIFY(is_file(f + "/link.txt"));
    QVERIFY(!is_file(f + "/pipe.txt"));
    QVERIFY(!is_file(f + "/sub.txt"));
    QVERIFY(is_folder(f + "/sub.txt"));
    QVERIFY(!is_folder(f + "/a.txt"));
}

void test_dir_listing::listing_of_missing_folder_is_empty() {
    QTemporaryDir tmp;
    const std::string missing = temp_path(tmp) + "/missing";
    QVERIFY(list_names(missing, "*.*", listing_mode::files_and_folders).empty());
    folder_entries entries;
    // Filled beforehand so that the check below proves a failed call clears old results; with an
    // empty list it would pass even if the call left entries untouched.
    entries.files = {"stale"};
    QVERIFY(!list_folder(missing, "*.*", entries));
    QVERIFY(entries.files.empty());
}
void test_dir_listing::one_test_for_a_file_and_a_folder_data() {
    QTest::addColumn<QString>("entry"); // what the probed path is
    // -1 stands for whatever is not a regular file, which keeps an empty file, size 0, distinct
    // from a missing one.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("folder");
    QTest::newRow("regular file") << "file" << qint64(5) << true << false;
    QTest::newRow("empty regular file") << "empty file" << qint64(0) << true << false;
    // The size of the file led to, not the length of the path the link holds.
    QTest::newRow("link to a regular file") << "link to file" << qint64(5) << true << false;
    QTest::newRow("folder") << "folder" << qint64(-1) << false << true;
    QTest::newRow("link to a folder") << "link to folder" << qint64(-1) << false << true;
    QTest::newRow("FIFO") << "fifo" << qint64(-1) << false << false;
    QTest::newRow("device") << "device" << qint64(-1) << false << false;
    QTest::newRow("missing") << "missing" << qint64(-1) << false << false;
    QTest::newRow("link that leads nowhere") << "dangling link" << qint64(-1) << false << false;
    // Here a parent of the path exists but is no folder, a different lookup failure from a missing
    // name.
    QTest::newRow("path through a file") << "below file" << qint64(-1) << false << false;
}

void test_dir_listing::one_test_for_a_file_and_a_folder() {
    QFETCH(QString, entry);
    QFETCH(qint64, size);
    QFETCH(bool, file);
    QFETCH(bool, folder);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/file", "hello");
    write_file(f + "/empty", "");
    make_dir(f + "/folder");
    // The keys must equal the entry column's texts, since at() throws for an unknown one. The
    // values are only strings, so the map can be built before the links and the FIFO exist.
    const std::map<QString, std::string> paths{
        {"file", f + "/file"},
        {"empty file", f + "/empty"},
        {"link to file", f + "/link"},
        {"folder", f + "/folder"},
        {"link to folder", f + "/folder_link"},
        {"fifo", f + "/fifo"},
        {"device", "/dev/null"},
        {"missing", f + "/missing"},
        {"dangling link", f + "/dangling"},
        {"below file", f + "/file/x"},
    };
    make_link(f + "/file", f + "/link");
    make_link(f + "/folder", f + "/folder_link");
    make_fifo(f + "/fifo");
    // Nothing creates gone, so following this link fails although the link itself exists.
    make_link(f + "/gone", f + "/dangling");
    const std::string& path = paths.at(entry);

    // QCOMPARE wants both sides of the same type, and qint64 and std::int64_t can be different
    // 64-bit types, hence the conversion.
    QCOMPARE(file_size(path), std::int64_t{size});
    QCOMPARE(is_file(path), file);
    QCOMPARE(is_folder(path), folder);
}

// Runs without a GUI application, so no display is needed. The .moc include that follows supplies
// the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(test_dir_listing)
#include "test_dir_listing.moc"
