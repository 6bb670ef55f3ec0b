#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTest>

namespace {

const QString k_program = QStringLiteral(OZRA_PROGRAM);
const QString k_drag_source = QStringLiteral(OZRA_DRAG_SOURCE);
const QString k_title = QStringLiteral("Ozra Email Address Extractor");

// Seven addresses, five of them distinct: the typical harvest of a copied page.
const QString k_page = QStringLiteral("Contact ann@example.com or bob.smith@mail.example.org today.\n"
                                      "Sales: sales@shop.example; support@shop.example (ann@example.com)\n"
                                      "Old: x_y-z@old.example.net, bob.smith@mail.example.org\n");
const QStringList k_page_list = {QStringLiteral("ann@example.com"), QStringLiteral("bob.smith@mail.example.org"),
                                 QStringLiteral("sales@shop.example"), QStringLiteral("support@shop.example"),
                                 QStringLiteral("x_y-z@old.example.net")};

QByteArray crlf_lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toLatin1() + "\r\n";
    }
    return out;
}

// Where the drag source's window stands, well clear of the program's window at the top left
// of the screen, and the middle of it, where the drag starts.
const QPoint k_source_at{1100, 900};
const QPoint k_source_middle = k_source_at + QPoint(60, 40);

QStringList drag_source_args(const QString& what, const QStringList& items) {
    return QStringList{QString::number(k_source_at.x()), QString::number(k_source_at.y()), what} + items;
}

bool write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

#define REQUIRE(session, condition) QVERIFY2((condition), qPrintable((session).why()))

class e2e_desktop : public QObject {
    Q_OBJECT

private slots:
    void clipboard_run_and_copy();
    void save_as_new_and_existing();
    void file_run_through_both_dialogs();
    void exit_says_farewell_and_ends();
    void twice_the_scale_gives_twice_the_layout();
    void folder_dropped_from_another_program();
    void files_dropped_then_extracted();
    void text_dropped_on_the_list_and_a_refused_drop();
    void opened_on_a_folder_by_the_desktop();

private:
    // The list box's lines as a screen reader gets them. The box joins lines inside a
    // paragraph with the Unicode line separator, which readers take as a line break.
    static QString te_text(x_session& x) {
        const auto te = x.node(QStringLiteral("text"), QStringLiteral("Email address list"));
        return te ? te->value(QStringLiteral("text")).toString().replace(QChar(QChar::LineSeparator), QLatin1Char('\n'))
                  : QStringLiteral("<no list box>");
    }
    static QString text_of(x_session& x, const QString& name) {
        return x.node(QStringLiteral("text"), name)
            .value_or(QJsonObject())
            .value(QStringLiteral("text"))
            .toString(QStringLiteral("<no %1>").arg(name));
    }
    // The middle of a control on the screen, as the accessibility bus places it.
    static std::optional<QPoint> middle_of(x_session& x, const QString& role, const QString& name) {
        const auto n = x.node(role, name);
        const QJsonArray e = n ? n->value(QStringLiteral("extents")).toArray() : QJsonArray();
        if (e.size() != 4) {
            return std::nullopt;
        }
        return QPoint(e[0].toInt() + e[2].toInt() / 2, e[1].toInt() + e[3].toInt() / 2);
    }
};

void e2e_desktop::clipboard_run_and_copy() {
    x_session x;
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    REQUIRE(x, x.set_clipboard(k_page));

    REQUIRE(x, x.send_keys({QStringLiteral("ctrl+v")}));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("7 Email Address found, 5 added, 2 duplicated.        Total: 5"), 15));
    QCOMPARE(te_text(x), k_page_list.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // The same clipboard again: everything is a duplicate now.
    REQUIRE(x, x.send_keys({QStringLiteral("ctrl+v")}));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("7 Email Address found, 0 added, 7 duplicated.        Total: 5"), 15));

    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("Edit")));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("Copy")));
    QTRY_COMPARE_WITH_TIMEOUT(x.read_clipboard().value_or(QString()).toLatin1(), crlf_lines(k_page_list), 10000);
}

void e2e_desktop::save_as_new_and_existing() {
    x_session x;
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    REQUIRE(x, x.set_clipboard(QStringLiteral("one@a.example two@b.example")));
    REQUIRE(x, x.send_keys({QStringLiteral("ctrl+v")}));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("2 Email Address found, 2 added, 0 duplicated.        Total: 2"), 15));

    const QString target = x.home() + QStringLiteral("/list.txt");
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("File")));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("Save Email Address As...")));
    REQUIRE(x, x.wait_for(QStringLiteral("dialog"), QStringLiteral("Save to..."), 15));
    REQUIRE(x, x.type_text(target));
    REQUIRE(x, x.send_keys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(read_file(target), QByteArray("one@a.example\r\ntwo@b.example\r\n"), 10000);

    // A third address, then Save As over the same file: the overwrite question, answered Yes.
    REQUIRE(x, x.set_clipboard(QStringLiteral("three@c.example")));
    REQUIRE(x, x.send_keys({QStringLiteral("ctrl+v")}));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("1 Email Address found, 1 added, 0 duplicated.        Total: 3"), 15));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("File")));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("Save Email Address As...")));
    REQUIRE(x, x.wait_for(QStringLiteral("dialog"), QStringLiteral("Save to..."), 15));
    REQUIRE(x, x.type_text(target));
    REQUIRE(x, x.send_keys({QStringLiteral("Return")}));
    REQUIRE(x, x.wait_for(QStringLiteral("alert"), QStringLiteral("File Exists"), 15));
    QCOMPARE(read_file(target), QByteArray("one@a.example\r\ntwo@b.example\r\n"));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Yes")));
    QTRY_COMPARE_WITH_TIMEOUT(read_file(target), QByteArray("one@a.example\r\ntwo@b.example\r\nthree@c.example\r\n"),
                              10000);
}

void e2e_desktop::file_run_through_both_dialogs() {
    x_session x;
    // One file per folder, so the order of the list does not hang on the listing order.
    const QString root = x.home() + QStringLiteral("/mail archive");
    QVERIFY(QDir().mkpath(root + QStringLiteral("/2025/march")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/.private")));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(write(root + QStringLiteral("/inbox.txt"), "From: ann@example.com\nTo: bob@example.org\n"));
    QVERIFY(write(root + QStringLiteral("/2025/sent.eml"), "To: bob@example.org, carl@example.net\n"));
    QVERIFY(write(root + QStringLiteral("/2025/march/notes"), "dave@example.com\n"));
    QVERIFY(write(root + QStringLiteral("/.private/secret.txt"), "eve@example.com\n"));
    // The dialog opens on the folder it remembers: the one a user chose there last time.
    {
        QSettings settings(x.config_home() + QStringLiteral("/ozra_email_extractor/ozra_email_extractor.conf"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("folder/drive"), QStringLiteral("/"));
        settings.setValue(QStringLiteral("folder/dir"), root);
    }

    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Folder")));
    REQUIRE(x, x.wait_for(QStringLiteral("dialog"), QStringLiteral("Choose Folder"), 15));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("OK")));
    QTRY_COMPARE_WITH_TIMEOUT(x.node(QStringLiteral("text"), QStringLiteral("Folder path"))
                                  .value_or(QJsonObject())
                                  .value(QStringLiteral("text"))
                                  .toString(),
                              root, 10000);

    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Files")));
    REQUIRE(x, x.wait_for(QStringLiteral("dialog"), QStringLiteral("Files & File Types"), 15));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Select File Type")));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("OK")));
    QTRY_COMPARE_WITH_TIMEOUT(x.node(QStringLiteral("text"), QStringLiteral("Files and file types"))
                                  .value_or(QJsonObject())
                                  .value(QStringLiteral("text"))
                                  .toString(),
                              QStringLiteral("*.*, "), 10000);

    REQUIRE(x, x.press(QStringLiteral("check box"), QStringLiteral("look in sub-folders recursively")));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Extract From File(s)")));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("5 Email Address found, 4 added, 1 duplicated.        Total: 4"), 30));
    QCOMPARE(te_text(x), QStringLiteral("ann@example.com\nbob@example.org\ncarl@example.net\ndave@example.com\n"));
}

void e2e_desktop::exit_says_farewell_and_ends() {
    x_session x;
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("File")));
    REQUIRE(x, x.press(QStringLiteral("menu item"), QStringLiteral("Exit")));
    REQUIRE(x, x.wait_for(QStringLiteral("alert"), QStringLiteral("Thank you"), 15));
    QVERIFY2(x.wait_for_exit(0) == std::nullopt, "the program ended before the farewell message was dismissed");
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("OK")));
    const std::optional<int> code = x.wait_for_exit(10);
    QVERIFY2(code.has_value(), "the program was still running 10 s after the farewell message");
    QCOMPARE(*code, 0);
}

// On a screen at twice the scale the window must come out twice as large in the
// server's pixels, with every control where it is at scale 1 in logical pixels: the
// layout's twips follow the logical DPI.
void e2e_desktop::twice_the_scale_gives_twice_the_layout() {
    struct view {
        std::pair<int, int> window{-1, -1};
        std::vector<QJsonArray> controls; // left, top, width, height relative to the window
    };
    const QStringList names{QStringLiteral("Folder path"), QStringLiteral("Files and file types"),
                            QStringLiteral("Extract From File(s)"), QStringLiteral("Email address list")};
    QString failures; // why a start did not give a window, for the message below
    const auto look = [&](const QString& scale) {
        view v;
        x_session x;
        x.set_program_env(QStringLiteral("QT_SCALE_FACTOR"), scale);
        if (!x.start_server() || !x.start_program(k_program)) {
            failures += QStringLiteral(" [scale %1: %2]").arg(scale, x.why());
            return v;
        }
        v.window = x.window_size();
        const std::vector<QJsonObject> nodes = x.nodes();
        QJsonArray frame;
        for (const QJsonObject& n : nodes) {
            if (n.value(QStringLiteral("role")).toString() == QLatin1String("frame")) {
                frame = n.value(QStringLiteral("extents")).toArray();
            }
        }
        for (const QString& name : names) {
            for (const QJsonObject& n : nodes) {
                if (n.value(QStringLiteral("name")).toString() == name && frame.size() == 4) {
                    const QJsonArray e = n.value(QStringLiteral("extents")).toArray();
                    v.controls.push_back(
                        {e[0].toInt() - frame[0].toInt(), e[1].toInt() - frame[1].toInt(), e[2].toInt(), e[3].toInt()});
                    break;
                }
            }
        }
        return v;
    };
    // Each look starts a server and the program of its own; a start that a busy machine lets
    // run out of time is tried again rather than taken for a fault of the layout.
    const auto look_again = [&](const QString& scale) {
        view v = look(scale);
        for (int tries = 1; tries < 3 && v.window.first <= 0; ++tries) {
            v = look(scale);
        }
        return v;
    };
    const view one = look_again(QStringLiteral("1"));
    const view two = look_again(QStringLiteral("2"));
    QVERIFY2(one.window.first > 0 && two.window.first > 0,
             qPrintable(QStringLiteral("the window's size could not be read") + failures));
    QVERIFY2(std::abs(two.window.first - 2 * one.window.first) <= 2 &&
                 std::abs(two.window.second - 2 * one.window.second) <= 2,
             qPrintable(QStringLiteral("window %1x%2 at scale 1, %3x%4 at scale 2")
                            .arg(one.window.first)
                            .arg(one.window.second)
                            .arg(two.window.first)
                            .arg(two.window.second)));
    QCOMPARE(one.controls.size(), std::size_t(names.size()));
    QCOMPARE(two.controls.size(), std::size_t(names.size()));
    for (int c = 0; c < names.size(); ++c) {
        for (int i = 0; i < 4; ++i) {
            // Rounding to whole pixels at each scale may leave a pixel either way.
            QVERIFY2(std::abs(two.controls[c][i].toInt() - one.controls[c][i].toInt()) <= 1,
                     qPrintable(QStringLiteral("%1: %2 at scale 1, %3 at scale 2 (coordinate %4)")
                                    .arg(names[c])
                                    .arg(one.controls[c][i].toInt())
                                    .arg(two.controls[c][i].toInt())
                                    .arg(i)));
        }
    }
}

// The drag of a file manager: the folder's URL with its path as text beside it, copy or move
// offered and move proposed; it lands on the list box, which takes no drop itself.
void e2e_desktop::folder_dropped_from_another_program() {
    x_session x;
    const QString folder = x.home() + QStringLiteral("/mail archive");
    QVERIFY(QDir().mkpath(folder));
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    const std::optional<QPoint> te = middle_of(x, QStringLiteral("text"), QStringLiteral("Email address list"));
    QVERIFY2(te.has_value(), "the list box has no place on the screen");
    REQUIRE(x, x.start_drag_source(k_drag_source, drag_source_args(QStringLiteral("--files"), {folder})));

    REQUIRE(x, x.drag(k_source_middle, *te));
    QCOMPARE(x.drag_source_said(15).value_or(x.why()), QStringLiteral("dropped: copy"));
    QTRY_COMPARE_WITH_TIMEOUT(text_of(x, QStringLiteral("Folder path")), folder, 10000);
    QCOMPARE(te_text(x), QString());
    QVERIFY(QDir(folder).exists());
}

// Two of the three files of a folder dropped on the folder box: the run reads those two alone.
void e2e_desktop::files_dropped_then_extracted() {
    x_session x;
    const QString folder = x.home() + QStringLiteral("/inbox");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(write_bytes(folder + QStringLiteral("/one.txt"), "From: ann@example.com\n"));
    QVERIFY(write_bytes(folder + QStringLiteral("/two.txt"), "From: bob@example.org\n"));
    QVERIFY(write_bytes(folder + QStringLiteral("/three.txt"), "From: carl@example.net\n"));
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    const std::optional<QPoint> tfo = middle_of(x, QStringLiteral("text"), QStringLiteral("Folder path"));
    QVERIFY2(tfo.has_value(), "the folder box has no place on the screen");
    REQUIRE(x, x.start_drag_source(k_drag_source,
                                   drag_source_args(QStringLiteral("--files"), {folder + QStringLiteral("/three.txt"),
                                                                                folder + QStringLiteral("/one.txt")})));

    REQUIRE(x, x.drag(k_source_middle, *tfo));
    QCOMPARE(x.drag_source_said(15).value_or(x.why()), QStringLiteral("dropped: copy"));
    QTRY_COMPARE_WITH_TIMEOUT(text_of(x, QStringLiteral("Files and file types")),
                              QStringLiteral("three.txt, one.txt, "), 10000);
    QCOMPARE(text_of(x, QStringLiteral("Folder path")), folder);
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("Extract From File(s)")));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("2 Email Address found, 2 added, 0 duplicated.        Total: 2"), 30));
    QCOMPARE(te_text(x), QStringLiteral("carl@example.net\nann@example.com\n"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/three.txt")));
}

// Text from an editor lands on the list box and is harvested, not written into it; then the
// files of two folders are refused with a word of why, and nothing changes.
void e2e_desktop::text_dropped_on_the_list_and_a_refused_drop() {
    x_session x;
    const QString home = x.home();
    QVERIFY(write_bytes(home + QStringLiteral("/a.txt"), "x@example.com"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/sub")));
    QVERIFY(write_bytes(home + QStringLiteral("/sub/b.txt"), "y@example.com"));
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program));
    const std::optional<QPoint> te = middle_of(x, QStringLiteral("text"), QStringLiteral("Email address list"));
    QVERIFY2(te.has_value(), "the list box has no place on the screen");

    REQUIRE(x, x.start_drag_source(k_drag_source,
                                   drag_source_args(QStringLiteral("--text"),
                                                    {QStringLiteral("Write to ann@example.com or bob@example.org, "
                                                                    "not ann@example.com")})));
    REQUIRE(x, x.drag(k_source_middle, *te));
    QCOMPARE(x.drag_source_said(15).value_or(x.why()), QStringLiteral("dropped: copy"));
    REQUIRE(x, x.wait_for(QStringLiteral("status bar"),
                          QStringLiteral("3 Email Address found, 2 added, 1 duplicated.        Total: 2"), 15));
    QCOMPARE(te_text(x), QStringLiteral("ann@example.com\nbob@example.org\n"));

    REQUIRE(x, x.start_drag_source(k_drag_source,
                                   drag_source_args(QStringLiteral("--files"), {home + QStringLiteral("/a.txt"),
                                                                                home + QStringLiteral("/sub/b.txt")})));
    REQUIRE(x, x.drag(k_source_middle, *te));
    // The source has ended its drag with the copy agreed while the pointer moved: the window
    // reads what it holds only once it is dropped.
    REQUIRE(x, x.drag_source_said(15).has_value());
    REQUIRE(x, x.wait_for(QStringLiteral("alert"), QStringLiteral("Drop"), 15));
    REQUIRE(x,
            x.wait_for(QStringLiteral("label"),
                       QStringLiteral("Files from one folder at a time: the dropped files come from 2 folders."), 5));
    REQUIRE(x, x.press(QStringLiteral("push button"), QStringLiteral("OK")));
    QCOMPARE(text_of(x, QStringLiteral("Folder path")), QString());
    QCOMPARE(text_of(x, QStringLiteral("Files and file types")), QString());
    QCOMPARE(te_text(x), QStringLiteral("ann@example.com\nbob@example.org\n"));
}

// A file manager's "Open with" runs the desktop entry's command: the window opens with the
// folder in its folder box, through the window module, and writes no settings.
void e2e_desktop::opened_on_a_folder_by_the_desktop() {
    x_session x;
    const QString folder = x.home() + QStringLiteral("/mail archive");
    QVERIFY(QDir().mkpath(folder));
    REQUIRE(x, x.start_server());
    REQUIRE(x, x.start_program(k_program, {QStringLiteral("--window"), folder}));
    QCOMPARE(text_of(x, QStringLiteral("Folder path")), folder);
    QCOMPARE(te_text(x), QString());
    QVERIFY(!QFile::exists(x.config_home() + QStringLiteral("/ozra_email_extractor/ozra_email_extractor.conf")));
}

QTEST_GUILESS_MAIN(e2e_desktop)
#include "e2e_desktop.moc"
