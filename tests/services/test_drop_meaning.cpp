/*
 * Checks how a drop is read, from URLs to a decision. dropped_urls() looks at the file system and
 * turns each URL into a path with a kind; meaning_of_drop() weighs those entries and the optional
 * plain text, and answers nothing, a folder, files, text or a refusal with its reason;
 * within_length() then refuses a file selection whose names overrun the box. The tables for the
 * decision and the length use made-up paths, while the URL, MIME and letter-case tests build a
 * temporary folder for each row.
 */
#include "services/drop_meaning.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

using urls = std::vector<dropped_url>;
using kind = dropped_url::kind;
using meaning = drop_meaning::kind;

// These let the types serve as test columns, whose values are stored by meta type. The macro has
// to stand in the global namespace.
Q_DECLARE_METATYPE(urls)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(drop_meaning)
Q_DECLARE_METATYPE(dropped_url::kind)
Q_DECLARE_METATYPE(drop_meaning::kind)

namespace QTest {
// QCOMPARE prints a drop_meaning through this. It frees the result with delete[], so the string
// has to come from qstrdup(), which allocates it with new[] and copies it before the temporary
// byte array is gone.
template <> inline char* toString(const drop_meaning& m) {
    // Indexed by the value of drop_meaning::kind, so the words keep the order of the enum. A kind
    // added there needs its word here, or the index runs past the array.
    const char* what[] = {"nothing", "folder", "files", "text", "refused"};
    // One arg() call with all four values fills the places in a single pass, so a dropped name
    // that holds %1 is printed as it is and not filled in.
    return qstrdup(
        QStringLiteral("{%1, folder \"%2\", names [%3], text \"%4\"}")
            .arg(QLatin1String(what[static_cast<int>(m.what)]), m.folder, m.names.join(QStringLiteral("|")), m.text)
            .toUtf8()
            .constData());
}
} // namespace QTest

namespace {

// An entry as dropped_urls() would give it, written by hand, so the path need not exist on the
// disk.
dropped_url folder(const char* path) {
    return {kind::folder, QString::fromUtf8(path)};
}
dropped_url file(const char* path) {
    return {kind::file, QString::fromUtf8(path)};
}

// The as_... helpers set just the fields that belong to their kind and leave the others at their
// defaults.
drop_meaning as_folder(const char* path) {
    drop_meaning m;
    m.what = meaning::folder;
    m.folder = QString::fromUtf8(path);
    return m;
}
drop_meaning as_files(const char* path, const QStringList& names) {
    drop_meaning m;
    m.what = meaning::files;
    m.folder = QString::fromUtf8(path);
    m.names = names;
    return m;
}
drop_meaning as_text(const QString& text) {
    drop_meaning m;
    m.what = meaning::text;
    m.text = text;
    return m;
}
// The reason goes into text, the field that also carries the text of a text drop, so what has to
// be looked at before text means anything.
drop_meaning refused(const char* why) {
    drop_meaning m;
    m.what = meaning::refused;
    m.text = QString::fromUtf8(why);
    return m;
}

// No plain text in the drop at all. An empty text is another case: it still gives the kind text.
const std::optional<QString> no_text;

} // namespace

// Qt Test pairs the slots by name: one that ends in _data fills the table, and the slot without
// that ending runs once for each row of it.
class test_drop_meaning : public QObject {
    Q_OBJECT

private slots:
    void meaning_of_the_drop_data();
    void meaning_of_the_drop();
    void urls_in_the_file_system_data();
    void urls_in_the_file_system();
    void mime_data_data();
    void mime_data();
    void within_the_box_data();
    void within_the_box();
    void names_matched_in_other_letters_data();
    void names_matched_in_other_letters();
};

// The rows also settle which reason is given when several apply: files from several folders come
// before a bad name, a hidden name comes before a ? in it, and of two bad names the first in the
// drop is reported.
void test_drop_meaning::meaning_of_the_drop_data() {
    QTest::addColumn<urls>("dropped");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<drop_meaning>("expected");

    QTest::newRow("one folder") << urls{folder("/home/u/mail")} << no_text << as_folder("/home/u/mail");
    QTest::newRow("one folder, separator at the end")
        << urls{folder("/home/u/mail/")} << no_text << as_folder("/home/u/mail");
    // Taking the separator off the end must not turn the root into an empty path.
    QTest::newRow("the root folder") << urls{folder("/")} << no_text << as_folder("/");
    // Cleaned, /home/u/./mail/ is /home/u/mail, so the two entries count as one folder. Counted as
    // written, they would be refused as two.
    QTest::newRow("the same folder twice, written two ways")
        << urls{folder("/home/u/mail"), folder("/home/u/./mail/")} << no_text << as_folder("/home/u/mail");

    QTest::newRow("one file") << urls{file("/home/u/a.txt")} << no_text << as_files("/home/u", {"a.txt"});
    QTest::newRow("files of one folder, in the drop's order")
        << urls{file("/home/u/b.txt"), file("/home/u/a.txt"), file("/home/u/c")} << no_text
        << as_files("/home/u", {"b.txt", "a.txt", "c"});
    QTest::newRow("files of the root folder")
        << urls{file("/a.txt"), file("/b.txt")} << no_text << as_files("/", {"a.txt", "b.txt"});
    // The second path cleans to /home/u/b.txt, so both files have the parent /home/u. Parents
    // compared as written would count as two folders.
    QTest::newRow("files of one folder written two ways") << urls{file("/home/u/a.txt"), file("/home/u/../u/b.txt")}
                                                          << no_text << as_files("/home/u", {"a.txt", "b.txt"});
    // A comma alone is no break between names; only a comma followed by a space is. Here p,q.txt
    // passes, while p, q.txt further down is refused.
    QTest::newRow("names holding !, \\, a comma and spaces stay whole")
        << urls{file("/d/x!y.txt"), file("/d/a\\b"), file("/d/p,q.txt"), file("/d/my notes .txt")} << no_text
        << as_files("/d", {"x!y.txt", "a\\b", "p,q.txt", "my notes .txt"});
    // With ", " written after each name, these give "p,,  q, ". Split from the left, the first
    // break starts at the second comma, which leaves "p," and " q" whole.
    QTest::newRow("names ending in a comma or starting with a space stay whole")
        << urls{file("/d/p,"), file("/d/ q")} << no_text << as_files("/d", {"p,", " q"});
    QTest::newRow("a name holding ?") << urls{file("/d/a?.txt")} << no_text
                                      << refused("Extract From File(s) reads ? in a name as any one character, and "
                                                 "a?.txt holds one.");
    QTest::newRow("a name holding *")
        << urls{file("/d/*.*")} << no_text
        << refused("Extract From File(s) reads * in a name as any characters, and *.* holds one.");
    QTest::newRow("a name holding both: the first one in it named")
        << urls{file("/d/a?b*.txt")} << no_text
        << refused("Extract From File(s) reads ? in a name as any one character, and a?b*.txt holds one.");
    // Written into the box, this one name would be read as two, p and q.txt.
    QTest::newRow("a name holding the entry separator")
        << urls{file("/d/p, q.txt")} << no_text
        << refused("Extract From File(s) reads \", \" in a name as a break between two names, and p, q.txt holds "
                   "one.");
    // The third value is a file of the same folder whose name differs only in the case of its
    // letters. Nothing in notes.txt itself looks wrong, so the refusal rests on this value alone.
    QTest::newRow("a name that also reads another in other letters")
        << urls{{kind::file, QStringLiteral("/d/notes.txt"), QStringLiteral("Notes.txt")}} << no_text
        << refused("Extract From File(s) reads capitals and small letters alike, so notes.txt would also read "
                   "Notes.txt.");
    // There is no partial result: a.txt and b.txt would do by themselves, but they are not taken
    // without c?.txt.
    QTest::newRow("good names before a bad one: the whole drop refused")
        << urls{file("/d/a.txt"), file("/d/b.txt"), file("/d/c?.txt")} << no_text
        << refused("Extract From File(s) reads ? in a name as any one character, and c?.txt holds one.");
    QTest::newRow("two bad names: the first in the drop named")
        << urls{file("/d/a.txt"), file("/d/p, q"), file("/d/b*")} << no_text
        << refused("Extract From File(s) reads \", \" in a name as a break between two names, and p, q holds one.");
    QTest::newRow("a hidden name holding ?: hidden comes first")
        << urls{file("/d/.a?")} << no_text << refused("Extract From File(s) reads no hidden file, and .a? is one.");
    // The name a? would be refused by itself, but the reason given is the number of folders.
    QTest::newRow("files of two folders, one with a bad name: the folders come first")
        << urls{file("/d/a?"), file("/e/b")} << no_text
        << refused("Files from one folder at a time: the dropped files come from 2 folders.");

    QTest::newRow("files of two folders")
        << urls{file("/home/u/a.txt"), file("/home/v/b.txt")} << no_text
        << refused("Files from one folder at a time: the dropped files come from 2 folders.");
    // Distinct parents are counted: /a, /b and /c make 3. Counting files, or changes of folder
    // from one file to the next, would give 4.
    QTest::newRow("files of three folders, one of them twice")
        << urls{file("/a/1"), file("/b/2"), file("/a/3"), file("/c/4")} << no_text
        << refused("Files from one folder at a time: the dropped files come from 3 folders.");
    // Having /d as an ancestor is not enough: the direct parents are /d and /d/sub, which makes
    // two folders.
    QTest::newRow("a file and a file of its sub-folder")
        << urls{file("/d/a.txt"), file("/d/sub/b.txt")} << no_text
        << refused("Files from one folder at a time: the dropped files come from 2 folders.");
    QTest::newRow("folder plus file") << urls{folder("/d"), file("/d/a.txt")} << no_text
                                      << refused("A folder or the files of one folder, not both: the drop holds "
                                                 "1 folder and 1 file.");
    // Both counts run over the whole drop, however folders and files are mixed, and the words take
    // the plural; the row above has the singular.
    QTest::newRow("file plus two folders")
        << urls{file("/d/a.txt"), folder("/e"), file("/d/b.txt"), folder("/f"), file("/d/c.txt")} << no_text
        << refused("A folder or the files of one folder, not both: the drop holds 2 folders and 3 files.");
    QTest::newRow("two folders") << urls{folder("/d"), folder("/e")} << no_text
                                 << refused("One folder at a time: 2 folders were dropped.");
    // For an entry that is not local, path holds the URL as text, and the message shows it to the
    // user.
    QTest::newRow("non-file URL") << urls{{kind::not_local, QStringLiteral("https://example.com/a.html")}} << no_text
                                  << refused("Only files and folders of this computer can be dropped, and "
                                             "https://example.com/a.html is none.");
    // One entry that is not local refuses the drop, even after a file that would be accepted.
    QTest::newRow("non-file URL after files of one folder")
        << urls{file("/d/a.txt"), {kind::not_local, QStringLiteral("ftp://host/b.txt")}} << no_text
        << refused("Only files and folders of this computer can be dropped, and ftp://host/b.txt is none.");
    QTest::newRow("a path that is neither file nor folder")
        << urls{file("/d/a.txt"), {kind::other, QStringLiteral("/d/gone.txt")}} << no_text
        << refused("/d/gone.txt is neither a file nor a folder.");
    QTest::newRow("a hidden file among files of one folder")
        << urls{file("/d/a.txt"), file("/d/.b.txt")} << no_text
        << refused("Extract From File(s) reads no hidden file, and .b.txt is one.");
    // The rule on hidden names is for a dropped file's own name. A folder with a leading dot is
    // accepted, and so is a visible file inside one.
    QTest::newRow("a hidden folder is a folder")
        << urls{folder("/home/u/.mail")} << no_text << as_folder("/home/u/.mail");
    QTest::newRow("a file of a hidden folder")
        << urls{file("/home/u/.mail/a.txt")} << no_text << as_files("/home/u/.mail", {"a.txt"});

    QTest::newRow("text only") << urls{} << std::optional(QStringLiteral("write to a@b.com"))
                               << as_text("write to a@b.com");
    // The optional holds a value here, though the string in it is null, so the drop is a text drop
    // with nothing in it. The last row, without a value, means nothing.
    QTest::newRow("empty text") << urls{} << std::optional(QString()) << as_text(QString());
    // URLs win over the text that comes with them: the address in the text is not used.
    QTest::newRow("URLs with text: a folder")
        << urls{folder("/d")} << std::optional(QStringLiteral("/d a@b.com")) << as_folder("/d");
    QTest::newRow("URLs with text: files")
        << urls{file("/d/a@b.com")} << std::optional(QStringLiteral("/d/a@b.com")) << as_files("/d", {"a@b.com"});
    // A refusal is final: the text beside the URL is not taken in its place.
    QTest::newRow("URLs with text: a refused drop is not harvested")
        << urls{{kind::not_local, QStringLiteral("https://a.example/")}} << std::optional(QStringLiteral("x@y.com"))
        << refused("Only files and folders of this computer can be dropped, and https://a.example/ is none.");
    QTest::newRow("empty") << urls{} << no_text << drop_meaning{};
}

void test_drop_meaning::meaning_of_the_drop() {
    QFETCH(urls, dropped);
    QFETCH(std::optional<QString>, text);
    QFETCH(drop_meaning, expected);
    QCOMPARE(meaning_of_drop(dropped, text), expected);
}

// URLs as a file manager writes them, {tmp} standing for the temporary folder; the path
// expected for them the same way.
void test_drop_meaning::urls_in_the_file_system_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<dropped_url::kind>("what");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "file://{tmp}/mail" << kind::folder << "{tmp}/mail";
    QTest::newRow("folder, separator at the end") << "file://{tmp}/mail/" << kind::folder << "{tmp}/mail";
    QTest::newRow("file") << "file://{tmp}/mail/a.txt" << kind::file << "{tmp}/mail/a.txt";
    // The host localhost is this computer. With another host, as in the elsewhere.example row, the
    // entry is not local and keeps its whole URL as its path.
    QTest::newRow("file, host localhost") << "file://localhost{tmp}/mail/a.txt" << kind::file << "{tmp}/mail/a.txt";
    // Decoded, %2C is a comma, %20 a space and %21 an exclamation mark. The name holds ", " and is
    // still a plain file here, since refusing names is left to meaning_of_drop().
    QTest::newRow("file with escaped space, ! and comma")
        << "file://{tmp}/mail/p%2C%20q%21.txt" << kind::file << "{tmp}/mail/p, q!.txt";
    // The escapes are UTF-8 bytes: %C3%A9 is the single letter U+00E9.
    QTest::newRow("file with a UTF-8 name")
        << "file://{tmp}/mail/%C3%A9t%C3%A9.txt" << kind::file << "{tmp}/mail/\u00e9t\u00e9.txt";
    // A link takes the kind of what it leads to, but keeps its own path, so the file is later
    // named as the user dropped it.
    QTest::newRow("link to a file") << "file://{tmp}/mail/link.txt" << kind::file << "{tmp}/mail/link.txt";
    QTest::newRow("link to a folder") << "file://{tmp}/folder-link" << kind::folder << "{tmp}/folder-link";
    QTest::newRow("missing file") << "file://{tmp}/mail/gone.txt" << kind::other << "{tmp}/mail/gone.txt";
    // The pipe exists, yet it is neither a regular file nor a folder, so it gets the same kind as
    // a missing path.
    QTest::newRow("FIFO") << "file://{tmp}/mail/pipe" << kind::other << "{tmp}/mail/pipe";
    QTest::newRow("file URL of another host")
        << "file://elsewhere.example{tmp}/mail/a.txt" << kind::not_local << "file://elsewhere.example{tmp}/mail/a.txt";
    QTest::newRow("web URL") << "https://example.com/a.txt" << kind::not_local << "https://example.com/a.txt";
}

void test_drop_meaning::urls_in_the_file_system() {
    QFETCH(QString, url);
    QFETCH(dropped_url::kind, what);
    QFETCH(QString, path);
    QTemporaryDir tmp;
    const std::string root = temp_tree::temp_path(tmp);
    temp_tree::make_dir(root + "/mail");
    temp_tree::write_file(root + "/mail/a.txt", "a@b.com");
    temp_tree::write_file(root + "/mail/p, q!.txt", "a@b.com");
    // A hex escape runs on over every hex digit after it; here the letter t and the full stop end
    // the two that a backslash does not.
    temp_tree::write_file(root + "/mail/\xc3\xa9t\xc3\xa9.txt", "a@b.com");
    temp_tree::make_link(root + "/mail/a.txt", root + "/mail/link.txt");
    temp_tree::make_link(root + "/mail", root + "/folder-link");
    temp_tree::make_fifo(root + "/mail/pipe");
    const QString t = QFile::decodeName(QByteArray::fromStdString(root));
    // Inside a URL the folder's path has to be escaped, or a % or # in it would change what the
    // URL means. The slashes are left as they are, and the expected path below gets the folder
    // unescaped.
    const QString in_tmp =
        QString(url).replace(QStringLiteral("{tmp}"), QString::fromLatin1(QUrl::toPercentEncoding(t, "/")));

    const std::vector<dropped_url> got = dropped_urls({QUrl(in_tmp)});
    // QCOMPARE leaves the function when it fails, so front() is not reached on an empty vector.
    QCOMPARE(got.size(), std::size_t(1));
    QCOMPARE(got.front().what, what);
    QCOMPARE(got.front().path, QString(path).replace(QStringLiteral("{tmp}"), t));
}

// The data as a drag brings it: a file manager puts the paths as text beside the URLs;
// a browser's link or a page's selection brings rich text beside the plain.
void test_drop_meaning::mime_data_data() {
    QTest::addColumn<QStringList>("url_list"); // {tmp} for the temporary folder
    QTest::addColumn<QString>("text");         // a null text puts none
    QTest::addColumn<QString>("html");
    // In these rows a drop is unwanted exactly where its meaning is nothing.
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<int>("what");
    // The same path comes as a URL and as text, and the URL decides: the result is a folder, not a
    // text.
    QTest::newRow("file manager's folder, URL and path as text")
        << QStringList{"file://{tmp}"} << "{tmp}" << QString() << true << int(meaning::folder);
    QTest::newRow("file manager's files, URLs only") << QStringList{"file://{tmp}/a.txt", "file://{tmp}/b.txt"}
                                                     << QString() << QString() << true << int(meaning::files);
    QTest::newRow("selected text with its rich form") << QStringList() << "a@b.com"
                                                      << "<b>a@b.com</b>" << true << int(meaning::text);
    // Rich text is not turned into plain text: without a plain form beside it, the drop means
    // nothing.
    QTest::newRow("rich text only") << QStringList() << QString() << "<b>a@b.com</b>" << false << int(meaning::nothing);
    QTest::newRow("nothing at all") << QStringList() << QString() << QString() << false << int(meaning::nothing);
}

void test_drop_meaning::mime_data() {
    QFETCH(QStringList, url_list);
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(bool, wanted);
    QFETCH(int, what);
    QTemporaryDir tmp;
    const QString t = QDir::cleanPath(tmp.path());
    // Both files have to exist, because the kind of a URL is read from the disk; a missing one
    // would make the drop a refusal instead of files.
    temp_tree::write_file(temp_tree::temp_path(tmp) + "/a.txt", "a@b.com");
    temp_tree::write_file(temp_tree::temp_path(tmp) + "/b.txt", "a@b.com");
    QMimeData data;
    QList<QUrl> list;
    for (const QString& u : url_list) {
        list.append(QUrl(QString(u).replace(QStringLiteral("{tmp}"), t)));
    }
    if (!list.isEmpty()) {
        data.setUrls(list);
    }
    // A null text leaves the format out, so that the URL-only and rich-text-only rows really have
    // no plain text.
    if (!text.isNull()) {
        data.setText(QString(text).replace(QStringLiteral("{tmp}"), t));
    }
    if (!html.isNull()) {
        data.setHtml(html);
    }
    QCOMPARE(drop_wanted(data), wanted);
    // This overload takes the MIME data whole. Only the kind is compared, as the tables above
    // cover the paths, names and messages.
    QCOMPARE(int(meaning_of_drop(data).what), what);
}

void test_drop_meaning::within_the_box_data() {
    QTest::addColumn<drop_meaning>("given");
    QTest::addColumn<drop_meaning>("expected");
    const drop_meaning two = as_files("/d", {"ab", "cd"}); // "ab, cd, ": 8 characters
    QTest::newRow("files that just fit") << two << two;
    // The length counts ab once: 4 for "ab, " and 4 for "cd, " make 8, which fits, where counting
    // it again would make 12. The names themselves come back unchanged, with the repeat still in
    // them.
    QTest::newRow("a file twice is written once")
        << as_files("/d", {"ab", "cd", "ab"}) << as_files("/d", {"ab", "cd", "ab"});
    // This path has 14 characters, over the limit of 8, and still passes: the limit concerns file
    // names only.
    QTest::newRow("a folder is no file-selection text") << as_folder("/a/long/folder") << as_folder("/a/long/folder");
    QTest::newRow("refused drops keep their reason") << refused("why") << refused("why");
    // "ab, " takes 4 and "cde, " takes 5, so 9 against 8. The separator after the last name counts
    // too; without it the names would take 7 and fit.
    QTest::newRow("one character over") << as_files("/d", {"ab", "cde"})
                                        << refused("The file box holds 8 characters of names, and the 2 dropped "
                                                   "files take 9: drop fewer files at a time.");
}

// A box of 8 characters stands for the file box's 32767.
void test_drop_meaning::within_the_box() {
    QFETCH(drop_meaning, given);
    QFETCH(drop_meaning, expected);
    QCOMPARE(within_length(given, 8), expected);
}

void test_drop_meaning::names_matched_in_other_letters_data() {
    QTest::addColumn<QStringList>("entries"); // of the folder: a name ending in "/" is a folder
    QTest::addColumn<QStringList>("dropped");
    // One entry for each dropped file, in the same order. An empty string means that no other file
    // matches, so a list holding "" is not the same as an empty list.
    QTest::addColumn<QStringList>("also_read"); // for each dropped file
    QTest::newRow("no other letters") << QStringList{"notes.txt", "other.txt"} << QStringList{"notes.txt"}
                                      << QStringList{""};
    QTest::newRow("a capital differs") << QStringList{"notes.txt", "Notes.txt"} << QStringList{"notes.txt"}
                                       << QStringList{"Notes.txt"};
    // Each file is looked up against the folder, not against the rest of the drop, so being
    // dropped as well does not spare the other name from being reported.
    QTest::newRow("both dropped: each names the other")
        << QStringList{"a.TXT", "A.txt"} << QStringList{"a.TXT", "A.txt"} << QStringList{"A.txt", "a.TXT"};
    // Only files can be read along with the dropped one, so a folder of that name does no harm.
    QTest::newRow("a folder in other letters is not read")
        << QStringList{"notes.txt", "NOTES.TXT/"} << QStringList{"notes.txt"} << QStringList{""};
    QTest::newRow("a hidden file is never listed")
        << QStringList{"notes", ".Notes", "NOTES/.x"} << QStringList{"notes"} << QStringList{""};
    // U+00C9 is the capital of U+00E9, but only the letters of ASCII are matched without regard to
    // case, so the two names stay apart.
    QTest::newRow("letters beyond ASCII are not matched alike")
        << QStringList{"\u00e9t\u00e9.txt", "\u00c9t\u00e9.txt"} << QStringList{"\u00e9t\u00e9.txt"} << QStringList{""};
    // As a pattern a?.txt would match ab.txt too, but also_read is for letter case alone. The ? is
    // found later, in the name itself, by meaning_of_drop().
    QTest::newRow("a name with a wildcard is refused by its name alone")
        << QStringList{"a?.txt", "ab.txt"} << QStringList{"a?.txt"} << QStringList{""};
}

// The folder of the dropped files is looked at for the one match that no character of a name
// shows: letters in another case.
void test_drop_meaning::names_matched_in_other_letters() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, also_read);
    QTemporaryDir tmp;
    const QString t = QDir::cleanPath(tmp.path());
    // Rows whose names differ only in case need a temporary folder on a file system that keeps
    // such names apart.
    QVERIFY(temp_tree::make_tree(t, entries));
    QList<QUrl> list;
    for (const QString& name : dropped) {
        // fromLocalFile() escapes the ? in a?.txt. Parsed as a URL string, the name would end at
        // the ? and the rest would become a query.
        list.append(QUrl::fromLocalFile(t + u'/' + name));
    }

    const std::vector<dropped_url> got = dropped_urls(list);
    // The results are matched to the dropped names by position, so the sizes have to agree before
    // the loop indexes also_read with the same i.
    QCOMPARE(got.size(), std::size_t(dropped.size()));
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].what, kind::file);
        QCOMPARE(got[i].also_read, also_read[qsizetype(i)]);
    }
}

// QMimeData and QUrl work without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(test_drop_meaning)
#include "test_drop_meaning.moc"
