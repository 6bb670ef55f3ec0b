#include "fs/dir_listing.h"
#include "pipeline/file_listing.h"
#include "tests/support/fake_event_pump.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

using namespace temp_tree;
using strings = std::vector<std::string>;

Q_DECLARE_METATYPE(std::string)

class test_listing : public QObject {
    Q_OBJECT

private slots:
    void wildcard_match_rules_data();
    void wildcard_match_rules();
    void join_path_separator_data();
    void join_path_separator();
    void listing_hands_out_files_and_folders_only();
    void listing_of_missing_folder_is_empty();
    void flat_listing_fills_shared_array();
    void walk_order_is_depth_first_in_listing_order();
    void walk_enters_folders_whatever_their_names();
    void walk_never_follows_folder_links();
    void walk_pumps_once_per_matching_file();
    void walk_appends_without_reset();
    void walk_without_sub_folders_equals_flat_listing();
    void walk_stops_when_asked();
    void walk_goes_thousands_of_levels_deep();
};

void test_listing::wildcard_match_rules_data() {
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("*.* matches a name with a dot") << std::string("a.txt") << std::string("*.*") << true;
    QTest::newRow("*.* matches a name without a dot") << std::string("README") << std::string("*.*") << true;
    QTest::newRow("extension case ignored") << std::string("a.TXT") << std::string("*.txt") << true;
    QTest::newRow("pattern case ignored") << std::string("a.txt") << std::string("*.TXT") << true;
    QTest::newRow("other extension") << std::string("a.txt.bak") << std::string("*.txt") << false;
    QTest::newRow("extension only as prefix") << std::string("a.txt2") << std::string("*.txt") << false;
    QTest::newRow("plain name, case ignored") << std::string("Notes.Txt") << std::string("notes.txt") << true;
    QTest::newRow("plain name, other name") << std::string("notes.txt") << std::string("note.txt") << false;
    QTest::newRow("star matches an empty run") << std::string(".txt") << std::string("*.txt") << true;
    QTest::newRow("star needs backtracking") << std::string("a.b.c.txt") << std::string("*.c*t") << true;
    QTest::newRow("question mark is one character") << std::string("a1.txt") << std::string("a?.txt") << true;
    QTest::newRow("question mark is not zero characters") << std::string("a.txt") << std::string("a?.txt") << false;
    QTest::newRow("question mark is a whole UTF-8 character")
        << std::string("\xc3\xa9.txt") << std::string("?.txt") << true;
    QTest::newRow("question mark is one byte of a name that is not UTF-8")
        << std::string("\xff.txt") << std::string("?.txt") << true;
    QTest::newRow("star over bytes that are not UTF-8") << std::string("\xff\xfe.txt") << std::string("*.txt") << true;
    QTest::newRow("trailing stars match nothing more") << std::string("abc") << std::string("abc**") << true;
    QTest::newRow("empty pattern matches no name") << std::string("a") << std::string("") << false;
}

void test_listing::wildcard_match_rules() {
    QFETCH(std::string, name);
    QFETCH(std::string, pattern);
    QFETCH(bool, matches);
    QCOMPARE(wildcard_match(name, pattern), matches);
}

void test_listing::join_path_separator_data() {
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("joined");
    QTest::newRow("folder without separator") << std::string("/tmp/f") << std::string("/tmp/f/x");
    QTest::newRow("root adds no second separator") << std::string("/") << std::string("/x");
    QTest::newRow("folder ending in separator") << std::string("/tmp/f/") << std::string("/tmp/f/x");
    QTest::newRow("empty folder names the root") << std::string("") << std::string("/x");
}

void test_listing::join_path_separator() {
    QFETCH(std::string, folder);
    QFETCH(std::string, joined);
    QCOMPARE(join_path(folder, "x"), joined);
}

// One folder of every kind of entry: only files (links to files included) and real
// folders come out, in listing order, and never a hidden or a system entry.
void test_listing::listing_hands_out_files_and_folders_only() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "x");
    write_file(f + "/B.TXT", "x");
    write_file(f + "/.hidden.txt", "x");
    const removed_at_end odd(f + "/\xff\xfe.txt");
    write_file(odd.path, "x");
    write_file(f + "/other.dat", "x");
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
    QCOMPARE(list_names(f, "*.*", listing_mode::files),
             in_listing_order(f, {"a.txt", "B.TXT", "\xff\xfe.txt", "link.txt", "other.dat"}));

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

void test_listing::listing_of_missing_folder_is_empty() {
    QTemporaryDir tmp;
    const std::string missing = temp_path(tmp) + "/missing";
    QVERIFY(list_names(missing, "*.*", listing_mode::files_and_folders).empty());
    folder_entries entries;
    entries.files = {"stale"};
    QVERIFY(!list_folder(missing, "*.*", entries));
    QVERIFY(entries.files.empty());

    QCOMPARE(get_matched_files(missing + "/", "*.*"), strings{""});
    fake_event_pump pump;
    g_matched_files.assign(1, "");
    get_matched_files_r(missing, "*.*", pump);
    QCOMPARE(g_matched_files, strings{""});
    QCOMPARE(pump.calls(), 0);
}

void test_listing::flat_listing_fills_shared_array() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/b.txt", "x");
    write_file(f + "/a.txt", "x");
    write_file(f + "/c.dat", "x");
    make_dir(f + "/d.txt");
    g_matched_files = {"", "left over"};

    strings expected{""};
    for (const std::string& n : in_listing_order(f, {"a.txt", "b.txt"})) {
        expected.push_back(f + "/" + n);
    }
    QCOMPARE(get_matched_files(f + "/", "*.txt"), expected);
    QCOMPARE(g_matched_files, expected);
    QCOMPARE(get_matched_files(f + "/", "*.none"), strings{""});
}

// F holds the files b and a and the folders S and T; S holds s, T holds t. The files of a
// folder come first, then the whole result of each sub-folder, each in listing order.
void test_listing::walk_order_is_depth_first_in_listing_order() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/b", "x");
    make_dir(f + "/S");
    write_file(f + "/a", "x");
    make_dir(f + "/T");
    write_file(f + "/S/s", "x");
    make_dir(f + "/S/U");
    write_file(f + "/S/U/u", "x");
    write_file(f + "/T/t", "x");

    strings expected{""};
    append(expected, paths_in(f, in_listing_order(f, {"b", "a"})));
    for (const std::string& sub : in_listing_order(f, {"S", "T"})) {
        if (sub == "S") {
            append(expected, {f + "/S/s", f + "/S/U/u"});
        } else {
            append(expected, {f + "/T/t"});
        }
    }
    fake_event_pump pump;
    g_matched_files.assign(1, "");
    get_matched_files_r(f, "*.*", pump);
    QCOMPARE(g_matched_files, expected);
}

void test_listing::walk_enters_folders_whatever_their_names() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/match.txt");
    write_file(f + "/match.txt/inner.txt", "x");
    make_dir(f + "/plain");
    write_file(f + "/plain/deep.txt", "x");
    write_file(f + "/plain/deep.dat", "x");
    make_dir(f + "/.hidden");
    write_file(f + "/.hidden/secret.txt", "x");
    make_fifo(f + "/plain/pipe.txt");

    strings expected{""};
    for (const std::string& sub : in_listing_order(f, {"match.txt", "plain"})) {
        append(expected, {sub == "plain" ? f + "/plain/deep.txt" : f + "/match.txt/inner.txt"});
    }
    std::vector<std::string> out{""};
    QVERIFY(walk_matched_files(f, "*.TXT", out, [] { return true; }));
    QCOMPARE(out, expected);
}

void test_listing::walk_never_follows_folder_links() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "x");
    make_dir(f + "/sub");
    write_file(f + "/sub/b.txt", "x");
    make_link(f, f + "/sub/loop");
    make_link("..", f + "/sub/up");
    make_link(f + "/sub", f + "/again");

    std::vector<std::string> out{""};
    QVERIFY(walk_matched_files(f, "*.*", out, [] { return true; }));
    QCOMPARE(out, (strings{"", f + "/a.txt", f + "/sub/b.txt"}));
}

void test_listing::walk_pumps_once_per_matching_file() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/1.txt", "/2.dat", "/3.dat"}) {
        write_file(f + n, "x");
    }
    for (const char* d : {"/a", "/b", "/a/c", "/a/c/d"}) {
        make_dir(f + d);
    }
    write_file(f + "/a/c/4.txt", "x");
    write_file(f + "/b/5.txt", "x");
    write_file(f + "/b/6.doc", "x");

    fake_event_pump pump;
    g_matched_files.assign(1, "");
    get_matched_files_r(f, "*.txt", pump);
    QCOMPARE(g_matched_files.size(), std::size_t{4});
    QCOMPARE(pump.calls(), 3);
}

void test_listing::walk_appends_without_reset() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "x");
    make_dir(f + "/s");
    write_file(f + "/s/b.dat", "x");

    fake_event_pump pump;
    g_matched_files.assign(1, "");
    get_matched_files_r(f, "*.txt", pump);
    get_matched_files_r(f, "*.dat", pump);
    QCOMPARE(g_matched_files, (strings{"", f + "/a.txt", f + "/s/b.dat"}));
}

void test_listing::walk_without_sub_folders_equals_flat_listing() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/q.txt", "/w.TXT", "/e.txt", "/r.doc", "/t.txt"}) {
        write_file(f + n, "x");
    }
    const strings flat = get_matched_files(f + "/", "*.txt");
    fake_event_pump pump;
    g_matched_files.assign(1, "");
    get_matched_files_r(f, "*.txt", pump);
    QCOMPARE(g_matched_files, flat);
    QCOMPARE(flat.size(), std::size_t{5});
}

void test_listing::walk_stops_when_asked() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/1", "/2", "/3"}) {
        write_file(f + n, "x");
    }
    int calls = 0;
    std::vector<std::string> out{""};
    QVERIFY(!walk_matched_files(f, "*.*", out, [&calls] { return ++calls < 2; }));
    QCOMPARE(calls, 2);
    QCOMPARE(out.size(), std::size_t{2});
}

// Two thousand nested folders, each holding one file: the walk keeps its own stack, so
// depth costs memory for the pending paths only.
void test_listing::walk_goes_thousands_of_levels_deep() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    constexpr int k_levels = 2000;
    std::string folder = f;
    strings expected{""};
    for (int i = 0; i < k_levels && folder.size() + 8 < 4096; ++i) {
        folder += "/d";
        make_dir(folder);
        write_file(folder + "/a", "x");
        expected.push_back(folder + "/a");
    }
    QVERIFY(expected.size() > 1500);
    std::vector<std::string> out{""};
    QVERIFY(walk_matched_files(f, "*.*", out, [] { return true; }));
    QCOMPARE(out, expected);
}

QTEST_GUILESS_MAIN(test_listing)
#include "test_listing.moc"
