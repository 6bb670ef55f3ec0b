/*
 * Builds small folder trees on disk and checks which paths the listing yields, and in what order.
 * The flat listing replaces the contents of g_matched_files, while the recursive one appends to
 * it, so tests of the latter first reset it to a single empty string. That empty first element
 * stays in front of the matches, so sizes here are one more than the number of files found. Where
 * several names could come in either order, the expected list takes its order from
 * in_listing_order.
 */
#include "pipeline/file_listing.h"
#include "tests/support/fake_event_pump.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

using namespace temp_tree;
using strings = std::vector<std::string>;

class test_listing : public QObject {
    Q_OBJECT

private slots:
    void matched_files_of_missing_folder_are_none();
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

// A missing folder is no error: both listings leave just the empty first element, and with no
// match the pump is not called. The flat call takes its folder with the closing slash, the
// recursive one without.
void test_listing::matched_files_of_missing_folder_are_none() {
    QTemporaryDir tmp;
    const std::string missing = temp_path(tmp) + "/missing";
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
    // A folder whose name fits the pattern; the flat listing must leave it out.
    make_dir(f + "/d.txt");
    // The second element must be gone afterwards, which shows that the array is refilled rather
    // than extended.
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
    // Dot folders are the exception: secret.txt fits the pattern, yet it is not among the expected
    // paths.
    make_dir(f + "/.hidden");
    write_file(f + "/.hidden/secret.txt", "x");
    // The pipe's name fits too, but only regular files are expected.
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
    // The first two links lead back to the root, the second by a relative path, and the third to a
    // sibling. Following them would list files again under longer paths.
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
    // The empty element plus 1.txt, 4.txt and 5.txt; the three pumps below show that other files
    // and folders bring none.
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
    // No reset in between: the second pattern's match must land behind the first's.
    get_matched_files_r(f, "*.dat", pump);
    QCOMPARE(g_matched_files, (strings{"", f + "/a.txt", f + "/s/b.dat"}));
}

void test_listing::walk_without_sub_folders_equals_flat_listing() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/q.txt", "/w.TXT", "/e.txt", "/r.doc", "/t.txt"}) {
        write_file(f + n, "x");
    }
    // Kept as a copy, since the reset below clears the shared array.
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
    // The callback agrees to the first file and refuses the second. It is asked before a path is
    // stored, so the refused file is missing: out holds the empty element and one path, and the
    // walk returns false.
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
    // Keeps each path below 4096 bytes, the Linux path limit; the 8 spare bytes cover "/d", "/a"
    // and the terminating null. A root of 20 characters ends at 4020 after all 2000 levels, while
    // one of 90 or more stops the loop early.
    for (int i = 0; i < k_levels && folder.size() + 8 < 4096; ++i) {
        folder += "/d";
        make_dir(folder);
        write_file(folder + "/a", "x");
        expected.push_back(folder + "/a");
    }
    // Fails the test if a long temporary path cut the chain too short to prove anything about
    // depth.
    QVERIFY(expected.size() > 1500);
    std::vector<std::string> out{""};
    QVERIFY(walk_matched_files(f, "*.*", out, [] { return true; }));
    QCOMPARE(out, expected);
}

QTEST_GUILESS_MAIN(test_listing)
#include "test_listing.moc"
