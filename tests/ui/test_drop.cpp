/*
 * Plays drags and drops on a main window built over fakes and checks the list, the source fields,
 * the status text and the message box afterwards. Text goes into the list as a harvest, while a
 * folder or the files of one folder fill the source fields for a later run. A refused drop posts
 * its message, so tests that may meet one deliver posted events by hand before looking for it.
 * Each row builds its own window, and the folder tree made at the start serves several tests. The
 * last test opens a path directly and expects the outcome of dropping it.
 */
#include "core/address_list.h"
#include "services/source_fields.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

namespace {

// Builds the expected status text with the program's own function, so the tests check the three
// numbers and not the wording.
QString summary(int found, int added, int total) {
    return QString::fromStdString(status_summary(found, added, total));
}

// How the window system's drag went: what the widgets under the pointer answered.
struct drag_answer {
    // isAccepted is read after each of the three steps, so a row can tell a drag refused on
    // entering from one refused on landing.
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag that enters target at its centre, moves there and is dropped, delivered as the
// window system delivers it: the enter walks up from target to the first widget that takes
// drops, and the move and the drop go to the widget that accepted the enter.
drag_answer drag_onto(QWidget* target, const QMimeData& data, Qt::DropActions actions) {
    // The point is in target's own coordinates. The events hold only a pointer to data, so data
    // has to last until this returns.
    const QPoint at = target->rect().center();
    drag_answer a;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    a.entered = enter.isAccepted();
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    a.moved = move.isAccepted();
    // Sent whatever the enter and the move answered, so that a refused drag also shows what a drop
    // would do.
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    a.dropped = drop.isAccepted();
    a.action = drop.dropAction();
    return a;
}

// A file manager drags with copy and move offered, and move proposed when both ends are on
// one disk.
constexpr Qt::DropActions k_copy_or_move = Qt::CopyAction | Qt::MoveAction;

// Holds both URLs and text, so a window that looked at the text first would harvest paths instead
// of taking files.
std::unique_ptr<QMimeData> files_data(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths) {
        urls.append(QUrl::fromLocalFile(p));
    }
    data->setUrls(urls);
    // A file manager puts the paths as text beside the URLs.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

std::unique_ptr<QMimeData> text_data(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// The widgets a drop may land on, by the names the tables use.
QWidget* target(const main_form_fixture& w, const QString& name) {
    if (name == QLatin1String("window")) {
        return w.form.get();
    }
    // The pointer over a text box is really over its viewport, a child widget of its own, so both
    // are worth a row.
    if (name == QLatin1String("te viewport")) {
        return w.child<QPlainTextEdit>("te")->viewport();
    }
    // child stops the program on an unknown name, so a slip in a table cannot pass unnoticed.
    return w.child<QWidget>(name.toLatin1().constData());
}

// Every kind of place under the pointer: the window's own area, the list box and its
// viewport, the two text boxes, a frame, a button, the status bar.
const QStringList k_targets{QStringLiteral("window"), QStringLiteral("te viewport"), QStringLiteral("te"),
                            QStringLiteral("tfo"),    QStringLiteral("tf"),          QStringLiteral("f2"),
                            QStringLiteral("cex"),    QStringLiteral("sb")};

} // namespace

class test_drop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void text_is_harvested_wherever_it_lands_data();
    void text_is_harvested_wherever_it_lands();
    void what_the_window_takes_data();
    void what_the_window_takes();
    void folder_becomes_the_folder_box_data();
    void folder_becomes_the_folder_box();
    void files_become_both_source_fields_data();
    void files_become_both_source_fields();
    void files_drop_writes_what_the_files_dialog_writes_data();
    void files_drop_writes_what_the_files_dialog_writes();
    void file_run_and_save_read_exactly_the_dropped_files();
    void dropped_names_read_those_files_alone_data();
    void dropped_names_read_those_files_alone();
    void refused_drop_changes_nothing_and_says_why_data();
    void refused_drop_changes_nothing_and_says_why();
    void opened_at_a_path_data();
    void opened_at_a_path();

private:
    // Deletes its folder when the test object is destroyed, after the last row.
    QTemporaryDir m_tree;
    // The cleaned path, so that it equals, character for character, what the window writes into
    // the folder box.
    QString m_root;
};

// Runs once before the first test and before the data functions. work holds two plain files, a
// hidden one and a sub-folder, and other gives the second folder that the refused drops need.
void test_drop::initTestCase() {
    QVERIFY(m_tree.isValid());
    m_root = QDir::cleanPath(m_tree.path());
    QVERIFY(temp_tree::make_tree(
        m_root, {"work/sub/", "other/", "work/a.txt", "work/b.txt", "other/c.txt", "work/.hidden.txt"}));
}

void test_drop::text_is_harvested_wherever_it_lands_data() {
    QTest::addColumn<QString>("on");
    // One row for each place, so a widget that takes drops for itself fails under its own name.
    for (const QString& on : k_targets) {
        QTest::newRow(qPrintable(QStringLiteral("on ") + on)) << on;
    }
}

// Over any control, the boxes included, dropped text is the clipboard run's text: its
// addresses merge into the list, and nothing of the text itself gets into a box.
void test_drop::text_is_harvested_wherever_it_lands() {
    QFETCH(QString, on);
    main_form_fixture w;
    w.harvest(QStringLiteral("old@x.com"));
    w.set_sources("/kept/folder", QStringLiteral("kept.txt, "), false);
    const auto data = text_data(QStringLiteral("write to new@y.com, or to old@x.com"));

    const drag_answer a = drag_onto(target(w, on), *data, k_copy_or_move);
    QVERIFY(a.entered);
    QVERIFY(a.moved);
    QVERIFY(a.dropped);
    QCOMPARE(a.action, Qt::CopyAction);
    QCOMPARE(w.te(), QStringLiteral("old@x.com\nnew@y.com\n"));
    // The caret goes to the end of the text, where the added address stands.
    QCOMPARE(w.caret(), w.te().size());
    QCOMPARE(w.status(), summary(2, 1, 2));
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), QStringLiteral("/kept/folder"));
    QCOMPARE(w.child<QLineEdit>("tf")->text(), QStringLiteral("kept.txt, "));
    QCOMPARE(g_emails, (strings{"old@x.com", "new@y.com"}));
    QVERIFY(w.ui.messages().empty());
}

void test_drop::what_the_window_takes_data() {
    QTest::addColumn<QString>("kind"); // "text", "files", "html"
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<Qt::DropAction>("action");
    QTest::newRow("text, copy or move offered: a copy") << "text" << k_copy_or_move << true << Qt::CopyAction;
    QTest::newRow("files, copy or move offered: a copy") << "files" << k_copy_or_move << true << Qt::CopyAction;
    // Offering a link as well does not change the choice: a copy comes first.
    QTest::newRow("files, copy, move or link offered: a copy")
        << "files" << (k_copy_or_move | Qt::LinkAction) << true << Qt::CopyAction;
    // A link leaves the source's data where it is, so it is taken when no copy is offered.
    QTest::newRow("text, link only: a link") << "text" << Qt::DropActions(Qt::LinkAction) << true << Qt::LinkAction;
    QTest::newRow("text, move only: refused") << "text" << Qt::DropActions(Qt::MoveAction) << false << Qt::IgnoreAction;
    QTest::newRow("files, move only: refused")
        << "files" << Qt::DropActions(Qt::MoveAction) << false << Qt::IgnoreAction;
    // Neither plain text nor URLs are set, so the address inside the markup is not looked for.
    QTest::newRow("rich text only: not taken") << "html" << k_copy_or_move << false << Qt::IgnoreAction;
}

// The source deletes what it sent after a move: the window takes a copy or nothing.
void test_drop::what_the_window_takes() {
    QFETCH(QString, kind);
    QFETCH(Qt::DropActions, offered);
    QFETCH(bool, taken);
    QFETCH(Qt::DropAction, action);
    main_form_fixture w;
    std::unique_ptr<QMimeData> data;
    if (kind == QLatin1String("text")) {
        data = text_data(QStringLiteral("new@y.com"));
    } else if (kind == QLatin1String("files")) {
        data = files_data({m_root + QStringLiteral("/work/a.txt")});
    } else {
        data = std::make_unique<QMimeData>();
        data->setHtml(QStringLiteral("<b>new@y.com</b>"));
    }

    const drag_answer a = drag_onto(w.form.get(), *data, offered);
    QCOMPARE(a.entered, taken);
    QCOMPARE(a.moved, taken);
    QCOMPARE(a.dropped, taken);
    // For a refused drop the action is not compared, since it carries no answer.
    if (taken) {
        QCOMPARE(a.action, action);
    }
    // Text may change only the list and the status, files only the source fields; a refused drag
    // leaves both empty.
    const bool harvested = taken && kind == QLatin1String("text");
    const bool sourced = taken && kind == QLatin1String("files");
    QCOMPARE(w.te(), harvested ? QStringLiteral("new@y.com\n") : QString());
    QCOMPARE(w.status(), harvested ? summary(1, 1, 1) : QString());
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), sourced ? m_root + QStringLiteral("/work") : QString());
    QVERIFY(w.ui.messages().empty());
}

void test_drop::folder_becomes_the_folder_box_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("tfo_before");
    QTest::addColumn<QString>("dropped"); // the folder as the URL names it
    QTest::addColumn<QString>("tfo_after");
    QTest::addColumn<bool>("tf_kept");
    const QString work = QDir::cleanPath(m_tree.path()) + QStringLiteral("/work");
    const QString other = QDir::cleanPath(m_tree.path()) + QStringLiteral("/other");
    // The selection belongs to the folder shown, so it is kept only when the dropped folder is
    // that same one.
    QTest::newRow("on the window, another folder shown: tf emptied") << "window" << other << work << work << false;
    QTest::newRow("on te, the folder already shown: tf kept") << "te viewport" << work << work << work << true;
    QTest::newRow("on tfo, nothing shown: tf emptied") << "tfo"
                                                       << "" << work << work << false;
    // The separator is removed before the folders are compared, so work/ counts as work and the
    // selection stays.
    QTest::newRow("on tf, separator at the end: written without") << "tf" << work << work + "/" << work << true;
    QTest::newRow("a sub-folder of the folder shown: tf emptied")
        << "window" << work << work + "/sub" << work + "/sub" << false;
    // Here the separator is the whole path and must stay, or the box would be empty.
    QTest::newRow("the root folder") << "window" << work << "/"
                                     << "/" << false;
}

// As the Choose Folder dialog's OK: the folder without a separator at its end, and a
// selection made for another folder dropped; the dialog's remembered folder is left alone.
void test_drop::folder_becomes_the_folder_box() {
    QFETCH(QString, on);
    QFETCH(QString, tfo_before);
    QFETCH(QString, dropped);
    QFETCH(QString, tfo_after);
    QFETCH(bool, tf_kept);
    main_form_fixture w;
    w.harvest(QStringLiteral("old@x.com"));
    w.child<QLineEdit>("tfo")->setText(tfo_before);
    w.child<QLineEdit>("tf")->setText(QStringLiteral("a.txt, "));
    // A value no dropped folder would give, so a write to the dialog's remembered folder shows at
    // the end.
    g_folder_path = QStringLiteral("kept answer");
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(dropped)});

    const drag_answer a = drag_onto(target(w, on), *data, k_copy_or_move);
    QVERIFY(a.dropped);
    QCOMPARE(a.action, Qt::CopyAction);
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), tfo_after);
    QCOMPARE(w.child<QLineEdit>("tf")->text(), tf_kept ? QStringLiteral("a.txt, ") : QString());
    QCOMPARE(w.settings.writes(), 0);
    QCOMPARE(g_folder_path, QStringLiteral("kept answer"));
    QCOMPARE(w.te(), QStringLiteral("old@x.com\n"));
    QCOMPARE(w.status(), summary(1, 1, 1));
    QVERIFY(w.ui.messages().empty());
}

void test_drop::files_become_both_source_fields_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QStringList>("names"); // in work, in the drop's order
    QTest::addColumn<QString>("tf");
    for (const QString& on : k_targets) {
        // Given b before a, so sorted names would fail. The last entry ends with a comma and a
        // space too.
        QTest::newRow(qPrintable(QStringLiteral("two files on ") + on))
            << on << QStringList{"b.txt", "a.txt"} << QStringLiteral("b.txt, a.txt, ");
    }
    QTest::newRow("one file") << "window" << QStringList{"a.txt"} << QStringLiteral("a.txt, ");
    // a, b, a becomes a, b: the first place of a repeated name counts.
    QTest::newRow("a file twice is written once")
        << "window" << QStringList{"a.txt", "b.txt", "a.txt"} << QStringLiteral("a.txt, b.txt, ");
}

void test_drop::files_become_both_source_fields() {
    QFETCH(QString, on);
    QFETCH(QStringList, names);
    QFETCH(QString, tf);
    main_form_fixture w;
    w.harvest(QStringLiteral("old@x.com"));
    w.set_sources("/kept/folder", QStringLiteral("*.doc, "), false);
    QStringList paths;
    for (const QString& n : names) {
        paths.append(m_root + QStringLiteral("/work/") + n);
    }

    // The temporary data lives until the end of this statement, which covers the whole drag.
    const drag_answer a = drag_onto(target(w, on), *files_data(paths), k_copy_or_move);
    QVERIFY(a.dropped);
    QCOMPARE(a.action, Qt::CopyAction);
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), m_root + QStringLiteral("/work"));
    QCOMPARE(w.child<QLineEdit>("tf")->text(), tf);
    // The paths the file manager put as text are not harvested.
    QCOMPARE(w.te(), QStringLiteral("old@x.com\n"));
    // Still the numbers of the harvest above: one found, one added, one in all.
    QCOMPARE(w.status(), summary(1, 1, 1));
    QCOMPARE(w.settings.writes(), 0);
    QVERIFY(w.ui.messages().empty());
}

void test_drop::files_drop_writes_what_the_files_dialog_writes_data() {
    QTest::addColumn<QString>("name");
    // The names hold characters that a text form for lists of names might treat in its own way, so
    // each is run through both paths.
    QTest::newRow("plain name") << "notes.txt";
    QTest::newRow("name holding !") << "x!y.txt";
    QTest::newRow("name holding \\ and !") << "a\\!b.txt";
    QTest::newRow("name holding a comma") << "p,q.txt";
    QTest::newRow("name without a dot") << "README";
}

// One file named in the drop and the same file chosen in the Files & File Types dialog give
// the same text, with whatever the text's form makes of the name.
void test_drop::files_drop_writes_what_the_files_dialog_writes() {
    QFETCH(QString, name);
    QTemporaryDir tmp;
    const QString folder = QDir::cleanPath(tmp.path());
    QVERIFY(temp_tree::make_tree(folder, {name}));

    main_form_fixture dropped;
    // The first window gets the file by the drop, the second by the dialog; neither sees the
    // other's fields, so equal text means the two ways agree.
    QVERIFY(drag_onto(dropped.form.get(), *files_data({folder + u'/' + name}), k_copy_or_move).dropped);

    main_form_fixture chosen;
    chosen.child<QLineEdit>("tfo")->setText(folder);
    // Set before the click below, which runs the dialog. The references stay valid because the
    // dialog ends before the click returns.
    chosen.ui.answer_dialog([&](QDialog& d) {
        auto* list1 = d.findChild<QListWidget*>(QStringLiteral("List1"));
        QVERIFY(list1 != nullptr);
        const QList<QListWidgetItem*> items = list1->findItems(name, Qt::MatchExactly);
        // Exactly one item must bear the name as written, or the drop would be compared with some
        // other file.
        QCOMPARE(items.size(), 1);
        items.front()->setSelected(true);
        d.findChild<QPushButton*>(QStringLiteral("cbs"))->click();
        d.findChild<QPushButton*>(QStringLiteral("cbo"))->click();
    });
    chosen.child<QPushButton>("cf")->click();
    QVERIFY(chosen.ui.all_answers_used());

    // The two windows are compared with each other and not with fixed text, so this holds whatever
    // form the text takes.
    QCOMPARE(dropped.child<QLineEdit>("tfo")->text(), chosen.child<QLineEdit>("tfo")->text());
    QCOMPARE(dropped.child<QLineEdit>("tf")->text(), chosen.child<QLineEdit>("tf")->text());
}

// The folder also holds a file that was not dropped, and a sub-folder with a file of a
// dropped name; only the dropped files are read, and the saved list holds their addresses.
void test_drop::file_run_and_save_read_exactly_the_dropped_files() {
    QTemporaryDir tmp;
    const std::string f = temp_tree::temp_path(tmp);
    // Made first, since write_file does not create folders.
    temp_tree::make_dir(f + "/sub");
    temp_tree::write_file(f + "/one.txt", "one@a.com");
    temp_tree::write_file(f + "/two.txt", "two@a.com");
    temp_tree::write_file(f + "/three.txt", "three@a.com");
    temp_tree::write_file(f + "/sub/one.txt", "deep@a.com");
    // URLs need the folder as a QString, while the files are written by raw bytes; both name the
    // same folder.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(f));
    main_form_fixture w;

    QVERIFY(drag_onto(w.form.get(), *files_data({folder + "/three.txt", folder + "/one.txt"}), k_copy_or_move).dropped);
    w.click_cex();
    QCOMPARE(w.te(), QStringLiteral("three@a.com\none@a.com\n"));
    QCOMPARE(w.status(), summary(2, 2, 2));

    // Written after the run, into the same folder, so the run cannot read it.
    const QString saved = QDir(tmp.path()).filePath(QStringLiteral("list.out"));
    w.ui.answer_save(saved);
    w.command(QStringLiteral("msa"))->trigger();
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read without QIODevice::Text, so CR LF at the end of each address is compared as stored.
    QCOMPARE(file.readAll(), QByteArray("three@a.com\r\none@a.com\r\n"));
    QVERIFY(w.ui.all_answers_used());
}

void test_drop::dropped_names_read_those_files_alone_data() {
    QTest::addColumn<QStringList>("files");   // of the folder; file i holds the address f<i>@a.example
    QTest::addColumn<QStringList>("dropped"); // names in the folder, in the drop's order
    QTest::addColumn<QString>("tf");          // the file-selection text written; "" when refused
    QTest::addColumn<QString>("why");         // the message of a refused drop; "" when taken
    const QString wildcard_q =
        QStringLiteral("Extract From File(s) reads ? in a name as any one character, and %1 holds one.");
    // The third file begins with the same letters in capitals; only a whole-name match leaves it
    // out.
    QTest::newRow("a plain name") << QStringList{"a.txt", "b.txt", "A.TXT.bak"} << QStringList{"a.txt"} << "a.txt, "
                                  << "";
    // Split at its space, the entry would read my and notes.txt, which are there to give that
    // away.
    QTest::newRow("a name with spaces only")
        << QStringList{"my notes.txt", "my", "notes.txt"} << QStringList{"my notes.txt"} << "my notes.txt, "
        << "";
    // x and y exist so that a ! read as a break would be noticed.
    QTest::newRow("names with ! and \\") << QStringList{"x!y", "x", "y", "a\\b"} << QStringList{"x!y", "a\\b"}
                                         << "x!y, a\\b, "
                                         << "";
    // Read as a pattern, a?.txt would also take in ab.txt, so the drop is refused rather than
    // written.
    QTest::newRow("a name with ?") << QStringList{"a?.txt", "ab.txt"} << QStringList{"a?.txt"} << ""
                                   << wildcard_q.arg("a?.txt");
    QTest::newRow("a name with *") << QStringList{"a*.txt", "ab.txt"} << QStringList{"a*.txt"} << ""
                                   << "Extract From File(s) reads * in a name as any characters, and a*.txt holds one.";
    QTest::newRow("a name with the separator")
        << QStringList{"p, q.txt", "p", "q.txt"} << QStringList{"p, q.txt"} << ""
        << "Extract From File(s) reads \", \" in a name as a break between two names, and p, q.txt holds one.";
    // Needs a file system that keeps notes.txt and Notes.txt apart.
    QTest::newRow("a name that another file has in capitals")
        << QStringList{"notes.txt", "Notes.txt"} << QStringList{"notes.txt"} << ""
        << "Extract From File(s) reads capitals and small letters alike, so notes.txt would also read Notes.txt.";
    // One bad name refuses the whole drop; a.txt is not taken on its own.
    QTest::newRow("a mixed drop: good names, then one with ?")
        << QStringList{"a.txt", "b?.txt", "bb.txt"} << QStringList{"a.txt", "b?.txt"} << "" << wildcard_q.arg("b?.txt");
    // The box cuts a text beyond 32767 characters, and an entry cut short names another file.
    QStringList long_names;
    // Each name is i padded with n to 246 characters plus .txt, 250 in all, and its comma and
    // space make 252. 130 names take 32760 characters and still fit in 32767; 131 take 33012 and
    // do not.
    for (int i = 0; i < 131; ++i) {
        long_names.append(QStringLiteral("%1.txt").arg(i, 246, 10, QLatin1Char('n')));
    }
    QTest::newRow("more names than the box holds")
        << long_names << long_names << ""
        << "The file box holds 32767 characters of names, and the 131 dropped files take 33012: drop fewer files at "
           "a time.";
}

// Each file holds an address of its own and sub/ holds a copy of every file with other
// addresses, with Include Sub-folders ticked before the drop: a run after a taken drop reads
// the dropped files and no other, and a refused drop leaves the fields as they were.
void test_drop::dropped_names_read_those_files_alone() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, dropped);
    QFETCH(QString, tf);
    QFETCH(QString, why);
    QTemporaryDir tmp;
    const std::string f = temp_tree::temp_path(tmp);
    temp_tree::make_dir(f + "/sub");
    // The digit in an address tells which file was read, and f or deep whether it lay in the
    // folder or in sub.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::string name = QFile::encodeName(files[i]).toStdString();
        temp_tree::write_file(f + "/" + name, "f" + std::to_string(i) + "@a.example");
        temp_tree::write_file(f + "/sub/" + name, "deep" + std::to_string(i) + "@a.example");
    }
    const QString folder = QFile::decodeName(QByteArray::fromStdString(f));
    QStringList paths;
    QString read;
    for (const QString& name : dropped) {
        paths.append(folder + u'/' + name);
        // The expected text follows the drop's order but numbers by place in files: dropping x!y
        // and a\b out of x!y, x, y, a\b gives f0 and f3.
        read += QStringLiteral("f%1@a.example\n").arg(files.indexOf(name));
    }
    main_form_fixture w;
    w.set_sources("/kept/folder", QStringLiteral("kept.txt, "), true);
    // A box is expected only for a refused drop, so only then is an answer waiting.
    if (!why.isEmpty()) {
        w.ui.answer_message(message_answer::ok);
    }

    const drag_answer a = drag_onto(w.form.get(), *files_data(paths), k_copy_or_move);
    // No event loop runs in the test, so the call the window has posted to itself is delivered
    // here; without it the box would not have come yet.
    QCoreApplication::sendPostedEvents(w.form.get(), QEvent::MetaCall);
    QCOMPARE(a.dropped, why.isEmpty());
    if (!why.isEmpty()) {
        QCOMPARE(w.ui.messages().size(), std::size_t{1});
        QCOMPARE(w.ui.messages()[0].text, why);
        QCOMPARE(w.ui.messages()[0].title, QStringLiteral("Drop"));
        QCOMPARE(w.child<QLineEdit>("tfo")->text(), QStringLiteral("/kept/folder"));
        QCOMPARE(w.child<QLineEdit>("tf")->text(), QStringLiteral("kept.txt, "));
        QVERIFY(w.child<QCheckBox>("cs")->isChecked());
        QVERIFY(w.ui.all_answers_used());
        return;
    }
    QVERIFY(w.ui.messages().empty());
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), folder);
    QCOMPARE(w.child<QLineEdit>("tf")->text(), tf);
    // The drop unticks the box, so the copies in sub, whose names match too, stay unread by the
    // run below.
    QVERIFY(!w.child<QCheckBox>("cs")->isChecked());
    w.click_cex();
    QCOMPARE(w.te(), read);
}

void test_drop::refused_drop_changes_nothing_and_says_why_data() {
    QTest::addColumn<QStringList>("urls"); // {root} for the tree's folder
    QTest::addColumn<QString>("why");
    // {root} is replaced in the test, in the URL and in the message alike, so both name the tree
    // as it was made.
    QTest::newRow("files of two folders") << QStringList{"file://{root}/work/a.txt", "file://{root}/other/c.txt"}
                                          << "Files from one folder at a time: the dropped files come from 2 folders.";
    QTest::newRow("folder plus file") << QStringList{"file://{root}/other", "file://{root}/work/a.txt"}
                                      << "A folder or the files of one folder, not both: the drop holds 1 folder and "
                                         "1 file.";
    QTest::newRow("two folders") << QStringList{"file://{root}/work", "file://{root}/other"}
                                 << "One folder at a time: 2 folders were dropped.";
    QTest::newRow("non-file URL") << QStringList{"https://example.com/page.html"}
                                  << "Only files and folders of this computer can be dropped, and "
                                     "https://example.com/page.html is none.";
    QTest::newRow("missing file") << QStringList{"file://{root}/work/gone.txt"}
                                  << "{root}/work/gone.txt is neither a file nor a folder.";
    // a.txt alone would be taken; the hidden file beside it refuses the drop.
    QTest::newRow("hidden file") << QStringList{"file://{root}/work/a.txt", "file://{root}/work/.hidden.txt"}
                                 << "Extract From File(s) reads no hidden file, and .hidden.txt is one.";
}

// The box comes once the drop has ended: a box inside the drop would hold the drag's
// source until it is answered.
void test_drop::refused_drop_changes_nothing_and_says_why() {
    QFETCH(QStringList, urls);
    QFETCH(QString, why);
    main_form_fixture w;
    w.harvest(QStringLiteral("old@x.com"));
    w.set_sources("/kept/folder", QStringLiteral("kept.txt, "), false);
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& u : urls) {
        list.append(QUrl(QString(u).replace(QStringLiteral("{root}"), m_root)));
    }
    data->setUrls(list);
    // The text holds an address, so a window that fell back to it after refusing the URLs would
    // change the list.
    data->setText(QStringLiteral("new@y.com"));
    w.ui.answer_message(message_answer::ok);

    const drag_answer a = drag_onto(w.form.get(), *data, k_copy_or_move);
    // The refusal comes with the drop: on entering, the data still counts as takeable.
    QVERIFY(a.entered);
    QVERIFY(!a.dropped);
    QVERIFY(w.ui.messages().empty());
    // Delivers the call posted during the drop, which shows the box; before it the count is 0,
    // after it 1.
    QCoreApplication::sendPostedEvents(w.form.get(), QEvent::MetaCall);
    QCOMPARE(w.ui.messages().size(), std::size_t{1});
    QCOMPARE(w.ui.messages()[0].text, QString(why).replace(QStringLiteral("{root}"), m_root));
    QCOMPARE(w.ui.messages()[0].title, QStringLiteral("Drop"));
    QCOMPARE(w.ui.messages()[0].icon, message_icon::information);
    QCOMPARE(w.ui.messages()[0].buttons, message_buttons::ok);
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), QStringLiteral("/kept/folder"));
    QCOMPARE(w.child<QLineEdit>("tf")->text(), QStringLiteral("kept.txt, "));
    QCOMPARE(w.te(), QStringLiteral("old@x.com\n"));
    QCOMPARE(w.status(), summary(1, 1, 1));
    QCOMPARE(w.settings.writes(), 0);
    QVERIFY(w.ui.all_answers_used());
}

void test_drop::opened_at_a_path_data() {
    // Bytes and not a QString, since a path from the command line is raw bytes.
    QTest::addColumn<QByteArray>("path"); // {root} for the tree's folder
    QTest::addColumn<QString>("cwd");     // the working folder, below the tree's
    QTest::addColumn<QString>("tfo");
    QTest::addColumn<QString>("tf");
    QTest::addColumn<QString>("why"); // the message shown; "" for none
    QTest::newRow("a folder") << QByteArray("{root}/work") << ""
                              << "{root}/work"
                              << ""
                              << "";
    QTest::newRow("a folder with a separator at its end") << QByteArray("{root}/work/") << ""
                                                          << "{root}/work"
                                                          << ""
                                                          << "";
    // With cwd empty the working folder is the tree's root, so work/sub is found below it.
    QTest::newRow("a folder relative to the working folder") << QByteArray("work/sub") << ""
                                                             << "{root}/work/sub"
                                                             << ""
                                                             << "";
    // The field gets the full path, as a lone dot would mean another folder once the working
    // folder changes.
    QTest::newRow("the working folder as .") << QByteArray(".") << "work"
                                             << "{root}/work"
                                             << ""
                                             << "";
    QTest::newRow("a file: its folder and its name") << QByteArray("{root}/work/a.txt") << ""
                                                     << "{root}/work"
                                                     << "a.txt, "
                                                     << "";
    // Both fields stay empty and only the message tells what happened.
    QTest::newRow("a path that is not there") << QByteArray("{root}/gone") << ""
                                              << ""
                                              << ""
                                              << "{root}/gone is neither a file nor a folder.";
    QTest::newRow("a hidden file") << QByteArray("{root}/work/.hidden.txt") << ""
                                   << ""
                                   << ""
                                   << "Extract From File(s) reads no hidden file, and .hidden.txt is one.";
}

// What the program does with --window PATH (or a launcher's file) to the window it has just
// made: the path as a drop of it, and nothing remembered written.
void test_drop::opened_at_a_path() {
    QFETCH(QByteArray, path);
    QFETCH(QString, cwd);
    QFETCH(QString, tfo);
    QFETCH(QString, tf);
    QFETCH(QString, why);
    // Kept so that the working folder can be put back; later rows and tests run in the same
    // process.
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root + QLatin1Char('/') + cwd));
    main_form_fixture w;
    g_folder_path = QStringLiteral("kept answer");
    if (!why.isEmpty()) {
        w.ui.answer_message(message_answer::ok);
    }

    // Called while the working folder is still the row's, since a relative path depends on it.
    // replace changes the row's local copy, with the root as encoded bytes.
    w.form->open_path(path.replace("{root}", QFile::encodeName(m_root)).toStdString());
    QCoreApplication::sendPostedEvents(w.form.get(), QEvent::MetaCall);
    // Put back before the comparisons, because a failed one leaves the function and would leave
    // the process in the row's folder.
    QVERIFY(QDir::setCurrent(home));
    QCOMPARE(w.child<QLineEdit>("tfo")->text(), QString(tfo).replace(QStringLiteral("{root}"), m_root));
    QCOMPARE(w.child<QLineEdit>("tf")->text(), tf);
    if (why.isEmpty()) {
        QVERIFY(w.ui.messages().empty());
    } else {
        QCOMPARE(w.ui.messages().size(), std::size_t{1});
        QCOMPARE(w.ui.messages()[0].text, QString(why).replace(QStringLiteral("{root}"), m_root));
    }
    QVERIFY(w.ui.all_answers_used());
    QCOMPARE(w.settings.writes(), 0);
    QCOMPARE(g_folder_path, QStringLiteral("kept answer"));
    QCOMPARE(w.te(), QString());
}

// Gives the program its main with a QApplication, without which no widget could be made.
QTEST_MAIN(test_drop)
#include "test_drop.moc"
