/*
 * Tests the folder tree and the file list on a real temporary tree with hidden entries, mixed
 * letter case and symbolic links. initTestCase builds the tree once, and the other tests only read
 * it, each with its own widget. The folder tests keep two things apart: the opened folder, which
 * decides what entries are listed, and the highlighted one, which can move without opening
 * anything. The file tests cover name patterns and the list that shows a folder's files.
 */
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "tests/support/list_texts.h"
#include "tests/support/temp_tree.h"

using temp_tree::make_tree;

#include <QTest>

#include <unistd.h>

class test_folder_list : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sub_folders_data();
    void sub_folders();
    void opens_a_folder();
    void chain_from_the_filesystem_root_without_drive();
    void failed_open_keeps_entries_data();
    void failed_open_keeps_entries();
    void highlight_without_opening();
    void double_click_opens();
    void matching_files_data();
    void matching_files();
    void file_list_names();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Qt Test runs this slot before the other tests and their _data slots, so m_root is set by the
// time a table is built from it.
void test_folder_list::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A cleaned path has no trailing or doubled separators, so it can be compared as text with the
    // paths the widgets return.
    m_root = QDir::cleanPath(m_dir.path());
    QVERIFY(make_tree(m_root, {"open/Zeta/", "open/alpha/", "open/beta/", "open/.hidden/", "open/f.txt", "files/a.txt",
                               "files/b.TXT", "files/README", "files/x.tar.gz", "files/.h.txt", "files/sub/",
                               "files/Ab.txt", "links/real/", "links/.hid/", "links/f.txt"}));
    const QByteArray links = QFile::encodeName(m_root + "/links/");
    // The relative targets are resolved from the folder holding the link, so "real" means
    // links/real. "gone" is never created, which makes that link a broken one.
    QCOMPARE(::symlink("real", links + "link"), 0);
    QCOMPARE(::symlink("f.txt", links + "to_file"), 0);
    QCOMPARE(::symlink("gone", links + "broken"), 0);
    QCOMPARE(::symlink("real", links + ".hidden_link"), 0);
}

void test_folder_list::sub_folders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");
    // "Zeta" comes last because letter case is ignored; in byte order the capital would put it
    // first.
    QTest::newRow("folders by name, hidden ones and files left out") << "/open" << QStringList{"alpha", "beta", "Zeta"};
    // Of the four links only "link" is expected: to_file leads to a file, broken to nothing, and
    // .hidden_link is hidden by its name.
    QTest::newRow("a link to a folder listed like a folder") << "/links" << QStringList{"link", "real"};
}

void test_folder_list::sub_folders() {
    QFETCH(QString, folder);
    QFETCH(QStringList, names);
    const std::optional<QStringList> got = ::sub_folders(m_root + folder);
    QVERIFY(got.has_value());
    QCOMPARE(*got, names);
}

void test_folder_list::opens_a_folder() {
    folder_list list;
    // The callback sets where the chain of parents begins. Without it the entries would start at
    // "/" and include the folders above the temporary one.
    list.set_root_of([this](const QString&) { return m_root; });
    QVERIFY(list.set_path(m_root + "/open/"));
    QCOMPARE(list.path(), m_root + "/open");
    // The entries are the chain down to the opened folder and then its sub folders. The siblings
    // files and links are not listed.
    QCOMPARE(list.entry_paths(), (QStringList{m_root, m_root + "/open", m_root + "/open/alpha", m_root + "/open/beta",
                                              m_root + "/open/Zeta"}));
    QCOMPARE(list.current_path(), m_root + "/open");
}

void test_folder_list::chain_from_the_filesystem_root_without_drive() {
    folder_list list;
    QVERIFY(list.set_path(m_root));
    const QStringList paths = list.entry_paths();
    QCOMPARE(paths.front(), QStringLiteral("/"));
    QVERIFY(paths.contains(m_root));
    // The folders between "/" and m_root depend on where the machine keeps temporary files, so
    // only the part from m_root on is compared.
    QCOMPARE(paths.mid(paths.indexOf(m_root)),
             (QStringList{m_root, m_root + "/files", m_root + "/links", m_root + "/open"}));
    QVERIFY(list.set_path("/"));
    QCOMPARE(list.current_path(), QStringLiteral("/"));
}

void test_folder_list::failed_open_keeps_entries_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << m_root + "/missing";
    QTest::newRow("a file") << m_root + "/open/f.txt";
    QTest::newRow("empty text") << QString();
}

void test_folder_list::failed_open_keeps_entries() {
    QFETCH(QString, target);
    folder_list list;
    QVERIFY(list.set_path(m_root + "/open"));
    // Highlighting beta first makes the highlight differ from the opened folder, so a failed open
    // that put it back on the opened folder would be noticed.
    QVERIFY(list.set_current_path(m_root + "/open/beta"));
    const QStringList before = list.entry_paths();
    QVERIFY(!list.set_path(target));
    QCOMPARE(list.entry_paths(), before);
    QCOMPARE(list.path(), m_root + "/open");
    QCOMPARE(list.current_path(), m_root + "/open/beta");
}

void test_folder_list::highlight_without_opening() {
    folder_list list;
    list.set_root_of([this](const QString&) { return m_root; });
    QVERIFY(list.set_path(m_root + "/open"));
    QVERIFY(list.set_current_path(m_root));
    QCOMPARE(list.current_path(), m_root);
    QCOMPARE(list.path(), m_root + "/open");
    // The folder exists on disk but is no entry while open is the opened folder, so it cannot be
    // highlighted.
    QVERIFY(!list.set_current_path(m_root + "/files"));
}

void test_folder_list::double_click_opens() {
    folder_list list;
    list.set_root_of([this](const QString&) { return m_root; });
    QVERIFY(list.set_path(m_root + "/open"));
    list.resize(300, 300);
    list.show();
    // The item's rectangle and the mouse events need a window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // beta lies below the top level, so the search must be recursive. value(0) gives a null
    // pointer when nothing is found, which the next check catches.
    QTreeWidgetItem* beta = list.findItems("beta", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY(beta != nullptr);
    const QPoint at = list.visualItemRect(beta).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list.current_path(), m_root + "/open/beta");
    QCOMPARE(list.path(), m_root + "/open");
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list.path(), m_root + "/open/beta");
    QCOMPARE(list.current_path(), m_root + "/open/beta");
    // alpha and Zeta are gone from the entries: only the chain and the sub folders of the newly
    // opened folder are listed, and beta has none.
    QCOMPARE(list.entry_paths(), (QStringList{m_root, m_root + "/open", m_root + "/open/beta"}));
}

void test_folder_list::matching_files_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    // The hidden .h.txt and the folder sub are left out. Case is ignored in the order, and "a.txt"
    // precedes "Ab.txt" because "." sorts before "b".
    const QStringList all{"a.txt", "Ab.txt", "b.TXT", "README", "x.tar.gz"};
    // "*.*" must also match README, which has no dot, so it cannot be treated as an ordinary
    // wildcard.
    QTest::newRow("every file, with or without a dot") << "/files/*.*" << all;
    QTest::newRow("letter case ignored") << "/files/*.txt" << QStringList{"a.txt", "Ab.txt", "b.TXT"};
    QTest::newRow("two separators in a row count as one")
        << "//files//*.TXT" << QStringList{"a.txt", "Ab.txt", "b.TXT"};
    QTest::newRow("question mark stands for one character") << "/files/?.txt" << QStringList{"a.txt", "b.TXT"};
    QTest::newRow("a name as pattern") << "/files/README" << QStringList{"README"};
    QTest::newRow("nothing matches") << "/files/*.doc" << QStringList{};
    QTest::newRow("empty pattern") << "/files/" << QStringList{};
    QTest::newRow("missing folder") << "/nothere/*.*" << QStringList{};
}

void test_folder_list::matching_files() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    QCOMPARE(::matching_files(m_root + pattern), names);
}

void test_folder_list::file_list_names() {
    file_list file1;
    file1.set_path(m_root + "/files");
    QCOMPARE(file1.names(), (QStringList{"a.txt", "Ab.txt", "b.TXT", "README", "x.tar.gz"}));
    file1.set_path(m_root + "/open");
    QCOMPARE(file1.names(), QStringList{"f.txt"});
    // A missing folder empties the file list, whereas folder_list keeps its entries when an open
    // fails.
    file1.set_path(m_root + "/missing");
    QCOMPARE(file1.names(), QStringList{});
}

QTEST_MAIN(test_folder_list)
#include "test_folder_list.moc"
