/*
 * Drives the main window the way a user would, by keys, buttons, menu and toolbar entries, and
 * then checks the list box, status line, clipboard, save file and message boxes. Tests build their
 * own main_form_fixture, whose clip and ui stand in for the clipboard and the modal boxes and
 * record what the form asked of them. An answer for a message box is queued before the command
 * that opens it. The globals g_save_path and g_block_key are shared by all tests, so init() clears
 * the first and key_filter() sets the second itself.
 */
#include "tests/support/main_form_fixture.h"

#include "controls/key_filter.h"
#include "ui/main_form/save_list.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString k_crlf = QStringLiteral("\r\n");

// Seven addresses, five distinct.
const QString k_page = QStringLiteral("Mail ann@ex.com or bob@ex.org today. Sales: s@shop.ex, t@shop.ex (ann@ex.com)\n"
                                      "Old: x_y-z@old.ex, bob@ex.org");

// What a filtered box shows: its text, the caret and whether text is selected.
QString box_state(QWidget* box) {
    // The caret and the selection mark are joined to the text so that one comparison covers all
    // three: "abc" fully selected with the caret at its end reads "abc|3+", and an empty box reads
    // "|0".
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        return line->text() +
               QStringLiteral("|%1%2").arg(line->cursorPosition()).arg(line->hasSelectedText() ? "+" : "");
    }
    if (auto* te = qobject_cast<QPlainTextEdit*>(box)) {
        const QTextCursor c = te->textCursor();
        return te->toPlainText() + QStringLiteral("|%1%2").arg(c.position()).arg(c.hasSelection() ? "+" : "");
    }
    // A button or check box has no such state. The null string compares equal to the "" that the
    // rows for ce and cs expect.
    return QString();
}

// A negative caret selects the whole text, which leaves the caret at its end; otherwise the caret
// must lie within the text, 0 to 3 for "abc". Widgets other than the two text box kinds are left
// untouched.
void set_box(QWidget* box, const QString& text, int caret) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        caret < 0 ? line->selectAll() : line->setCursorPosition(caret);
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(box)) {
        te->setPlainText(text);
        // textCursor() hands out a copy, so the change is made on a separate cursor and takes
        // effect only when setTextCursor() gives it back to the box.
        QTextCursor c(te->document());
        if (caret < 0) {
            c.select(QTextCursor::Document);
        } else {
            c.setPosition(caret);
        }
        te->setTextCursor(c);
    }
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test of its own: it fills the rows for the slot of the same name without that ending, which then
// runs once a row.
class test_main_commands : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. commands() points g_save_path into a temporary
    // directory that is removed when the row ends, so without this a later test would start with
    // the path of a file that is gone.
    void init() { g_save_path.clear(); }

    void key_filter_data();
    void key_filter();
    void clipboard_run_data();
    void clipboard_run();
    void clipboard_run_ways_in_data();
    void clipboard_run_ways_in();
    void held_ctrl_v_runs_again();
    void a_second_window_writes_its_own_box();
    void commands_data();
    void commands();
    void sort_of_empty_list_announces_it_once();
    void display_announces_each_empty_slot_in_place_data();
    void display_announces_each_empty_slot_in_place();
    void copy_reads_the_list_not_the_box();
    void about_text();
    void exit_says_farewell_then_ends();
    void closing_by_frame_says_nothing();
};

void test_main_commands::key_filter_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("caret"); // -1: everything selected
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("state"); // text|caret, "+" when text is selected
    // True when the key must start a clipboard run, seen as exactly one read of f.clip and a new
    // status line.
    QTest::addColumn<bool>("run");
    // The value g_block_key must hold after the key. It is not the same as the key being ignored:
    // arrows, Delete and Shift+Insert leave it true and still act on the box. For ce and cs it
    // serves only to choose the starting value.
    QTest::addColumn<bool>("block");
    // The system clipboard afterwards. It stays "outside" unless the key copied or cut something.
    QTest::addColumn<QString>("copied");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const QString kept = QStringLiteral("outside");
    QTest::newRow("letter into te") << "te" << 3 << int(Qt::Key_A) << none << "abc|3" << false << true << kept;
    QTest::newRow("capital into te") << "te" << 3 << int(Qt::Key_A) << shift << "abc|3" << false << true << kept;
    QTest::newRow("digit into tf") << "tf" << 3 << int(Qt::Key_5) << none << "abc|3" << false << true << kept;
    QTest::newRow("space into tfo") << "tfo" << 1 << int(Qt::Key_Space) << none << "abc|1" << false << true << kept;
    QTest::newRow("Enter into te") << "te" << 1 << int(Qt::Key_Return) << none << "abc|1" << false << true << kept;
    QTest::newRow("Backspace in tf") << "tf" << 2 << int(Qt::Key_Backspace) << none << "abc|2" << false << true << kept;
    QTest::newRow("Esc in te") << "te" << 2 << int(Qt::Key_Escape) << none << "abc|2" << false << true << kept;
    QTest::newRow("Ctrl+X in tfo") << "tfo" << -1 << int(Qt::Key_X) << ctrl << "abc|3+" << false << true << kept;
    QTest::newRow("Ctrl+Z in te") << "te" << -1 << int(Qt::Key_Z) << ctrl << "abc|3+" << false << true << kept;
    // Plain Ctrl+C is the only key in these rows that leaves the flag false in a text box. With
    // Shift added, as in the row after the next, the flag is true and nothing is copied.
    QTest::newRow("Ctrl+C in te copies") << "te" << -1 << int(Qt::Key_C) << ctrl << "abc|3+" << false << false << "abc";
    QTest::newRow("Ctrl+C in tf copies") << "tf" << -1 << int(Qt::Key_C) << ctrl << "abc|3+" << false << false << "abc";
    QTest::newRow("Ctrl+Shift+C copies nothing")
        << "te" << -1 << int(Qt::Key_C) << (ctrl | shift) << "abc|3+" << false << true << kept;
    // The system clipboard holds "outside", so an ordinary paste would show as "abcoutside|10". An
    // unchanged "abc|3" together with one read of f.clip proves that the key ran the extraction
    // instead.
    QTest::newRow("Ctrl+V in te runs, pastes nothing")
        << "te" << 3 << int(Qt::Key_V) << ctrl << "abc|3" << true << true << kept;
    QTest::newRow("Ctrl+V in tf runs, pastes nothing")
        << "tf" << 1 << int(Qt::Key_V) << ctrl << "abc|1" << true << true << kept;
    QTest::newRow("Ctrl+V in tfo runs, pastes nothing")
        << "tfo" << 1 << int(Qt::Key_V) << ctrl << "abc|1" << true << true << kept;
    QTest::newRow("Ctrl+Shift+V runs nothing")
        << "te" << 3 << int(Qt::Key_V) << (ctrl | shift) << "abc|3" << false << true << kept;
    QTest::newRow("Ctrl+Alt+V runs nothing")
        << "tf" << 1 << int(Qt::Key_V) << (ctrl | int(Qt::AltModifier)) << "abc|1" << false << true << kept;
    QTest::newRow("Left arrow moves the caret")
        << "te" << 3 << int(Qt::Key_Left) << none << "abc|2" << false << true << kept;
    // The caret goes from 3 to 0 while the anchor stays at 3, hence the "+" behind the 0.
    QTest::newRow("Shift+Home extends the selection")
        << "tf" << 3 << int(Qt::Key_Home) << shift << "abc|0+" << false << true << kept;
    QTest::newRow("End moves the caret") << "tfo" << 0 << int(Qt::Key_End) << none << "abc|3" << false << true << kept;
    QTest::newRow("Delete deletes") << "te" << 1 << int(Qt::Key_Delete) << none << "ac|1" << false << true << kept;
    // The pasted text comes from the system clipboard, not from f.clip: 3 characters plus the 7 of
    // "outside" put the caret at 10.
    QTest::newRow("Shift+Insert pastes") << "tfo" << 3 << int(Qt::Key_Insert) << shift << "abcoutside|10" << false
                                         << true << kept;
    QTest::newRow("Shift+Delete cuts") << "te" << -1 << int(Qt::Key_Delete) << shift << "|0" << false << true << "abc";
    QTest::newRow("Ctrl+Insert copies") << "tf" << -1 << int(Qt::Key_Insert) << ctrl << "abc|3+" << false << true
                                        << "abc";
    // Beyond U+FFFF a character is a surrogate pair, neither half of which is printable alone.
    QTest::newRow("emoji into te") << "te" << 3 << 0x1F600 << none << "abc|3" << false << true << kept;
    QTest::newRow("mathematical capital into tf") << "tf" << 1 << 0x1D400 << none << "abc|1" << false << true << kept;
    // The shortcut works outside the text boxes too, but there it leaves g_block_key alone;
    // key_filter() checks that the starting value, true in these two rows, is still there.
    QTest::newRow("Ctrl+V on the button ce runs") << "ce" << 0 << int(Qt::Key_V) << ctrl << "" << true << false << kept;
    QTest::newRow("Ctrl+V on the check box cs runs")
        << "cs" << 0 << int(Qt::Key_V) << ctrl << "" << true << false << kept;
}

void test_main_commands::key_filter() {
    QFETCH(QString, box);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, state);
    QFETCH(bool, run);
    QFETCH(bool, block);
    QFETCH(QString, copied);
    main_form_fixture f;
    QVERIFY(f.show_active());
    QWidget* w = f.child<QWidget>(box.toLatin1().constData());
    set_box(w, QStringLiteral("abc"), caret);
    w->setFocus();
    // Focus may arrive only after events have been processed, so the test waits for it. A key sent
    // earlier could meet a box that has not yet reacted to gaining focus.
    QTRY_VERIFY(w->hasFocus());
    // Two clipboards with different texts tell the two paths apart: Qt's own copy and paste use
    // this one, while a run of the form reads f.clip. The text in f.clip has no address, so a run
    // leaves the list box unchanged and shows up in the status line alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("outside"));
    f.clip.hold_text(QStringLiteral("no address on it"));
    // The flag starts opposite to what the key must leave, so the key is seen to set it.
    g_block_key = !block;
    const bool filtered = box == QLatin1String("te") || box == QLatin1String("tf") || box == QLatin1String("tfo");

    // The upper bound matters: Qt numbers keys without a character, such as Escape and the arrows,
    // from 0x01000000 up, which is above the last code point 0x10FFFF. They therefore take the
    // keyClick() branch, as do letters and digits.
    if (key > 0xFFFF && key <= 0x10FFFF) {
        // A key that types a character beyond U+FFFF: Qt names it by its code point.
        const auto code_point = static_cast<char32_t>(key);
        // The text is handed over explicitly, because keyClick() works it out from an ASCII
        // mapping that has no entry for these keys. fromUcs4() turns the one code point into two
        // UTF-16 units, 0x1F600 into D83D DE00, so the box receives a key event with two units of
        // text.
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(key), QString::fromUcs4(&code_point, 1),
                            Qt::KeyboardModifiers(modifiers));
    } else {
        QTest::keyClick(w, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    }

    QCOMPARE(box_state(w), state);
    QCOMPARE(f.clip.reads(), run ? 1 : 0);
    QCOMPARE(f.status(),
             run ? QStringLiteral("0 Email Address found, 0 added, 0 duplicated.        Total: 0") : QString());
    // A filtered box must have flipped the flag from !block to block. Any other widget must have
    // left it at the !block it was given above.
    QCOMPARE(g_block_key, filtered ? block : !block);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void test_main_commands::clipboard_run_data() {
    QTest::addColumn<QStringList>("clipboards"); // one run each; "<none>" is a clipboard without text
    QTest::addColumn<QStringList>("summaries");
    QTest::addColumn<QString>("list");
    QTest::newRow("a page twice") << QStringList{k_page, k_page}
                                  << QStringList{"7 Email Address found, 5 added, 2 duplicated.        Total: 5",
                                                 "7 Email Address found, 0 added, 7 duplicated.        Total: 5"}
                                  << "ann@ex.com\nbob@ex.org\ns@shop.ex\nt@shop.ex\nx_y-z@old.ex\n";
    QTest::newRow("no text on the clipboard")
        << QStringList{"<none>"} << QStringList{"0 Email Address found, 0 added, 0 duplicated.        Total: 0"} << "";
    // The total belongs to the list and not to the run, so it stays at 1 while the three counts of
    // the second run fall to 0.
    QTest::newRow("no text after a harvest")
        << QStringList{"a@b.c", "<none>"}
        << QStringList{"1 Email Address found, 1 added, 0 duplicated.        Total: 1",
                       "0 Email Address found, 0 added, 0 duplicated.        Total: 1"}
        << "a@b.c\n";
    QTest::newRow("text without an address")
        << QStringList{"", "just words @ nothing"}
        << QStringList{"0 Email Address found, 0 added, 0 duplicated.        Total: 0",
                       "0 Email Address found, 0 added, 0 duplicated.        Total: 0"}
        << "";
    QTest::newRow("one address three times")
        << QStringList{"me@x.y, me@x.y; me@x.y"}
        << QStringList{"3 Email Address found, 1 added, 2 duplicated.        Total: 1"} << "me@x.y\n";
    QTest::newRow("letter case makes another address")
        << QStringList{"Me@x.y me@x.y"} << QStringList{"2 Email Address found, 2 added, 0 duplicated.        Total: 2"}
        << "Me@x.y\nme@x.y\n";
}

void test_main_commands::clipboard_run() {
    QFETCH(QStringList, clipboards);
    QFETCH(QStringList, summaries);
    QFETCH(QString, list);
    main_form_fixture f;
    auto* te = f.child<QPlainTextEdit>("te");
    int reads = 0;
    for (int i = 0; i < clipboards.size(); ++i) {
        if (clipboards[i] == QLatin1String("<none>")) {
            f.clip.hold_no_text();
        } else {
            f.clip.hold_text(clipboards[i]);
            // A clipboard without text must be recognised without reading it, so only the runs
            // with text add to the expected reads.
            ++reads;
        }
        // Moves the caret away from the end first; otherwise the check below could pass although
        // the run had not moved it.
        te->moveCursor(QTextCursor::Start);
        QTest::mouseClick(f.child<QPushButton>("ce"), Qt::LeftButton);
        QCOMPARE(f.status(), summaries[i]);
        QCOMPARE(te->textCursor().position(), te->document()->characterCount() - 1);
        QVERIFY(!te->textCursor().hasSelection());
    }
    QCOMPARE(f.te(), list);
    QCOMPARE(f.clip.reads(), reads);
    // Extraction only reads. The user's clipboard is neither cleared nor written, whatever was
    // found.
    QCOMPARE(f.clip.clears() + f.clip.writes(), 0);
}

void test_main_commands::clipboard_run_ways_in_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("button ce") << "ce";
    QTest::newRow("access key Alt+E") << "alt+e";
    QTest::newRow("Ctrl+V on the window") << "ctrl+v";
    QTest::newRow("Edit > Extract From Clipboard") << "me2";
    QTest::newRow("toolbar extract") << "bar:extract";
}

void test_main_commands::clipboard_run_ways_in() {
    QFETCH(QString, way);
    main_form_fixture f;
    QVERIFY(f.show_active());
    f.clip.hold_text(QStringLiteral("x@y.z and y@z.x"));
    if (way == QLatin1String("ce")) {
        QTest::mouseClick(f.child<QPushButton>("ce"), Qt::LeftButton);
    } else if (way == QLatin1String("alt+e")) {
        // The access key is pressed with the focus in a text box, so it has to get past the key
        // filter to reach its button.
        f.child<QLineEdit>("tf")->setFocus();
        QTest::keyClick(f.child<QLineEdit>("tf"), Qt::Key_E, Qt::AltModifier);
    } else if (way == QLatin1String("ctrl+v")) {
        // The focus sits on another button, which shows that Ctrl+V runs without a text box being
        // involved.
        f.child<QPushButton>("cex")->setFocus();
        QTest::keyClick(f.child<QPushButton>("cex"), Qt::Key_V, Qt::ControlModifier);
    } else {
        f.command(way)->trigger();
    }
    // An access key clicks its button the way a mouse would, after the button has been seen pressed.
    QTRY_COMPARE(f.status(), QStringLiteral("2 Email Address found, 2 added, 0 duplicated.        Total: 2"));
    // One action must lead to one run. A second run would also change the status line to 0 added
    // and 2 duplicated.
    QCOMPARE(f.clip.reads(), 1);
    QCOMPARE(f.te(), QStringLiteral("x@y.z\ny@z.x\n"));
}

void test_main_commands::held_ctrl_v_runs_again() {
    main_form_fixture f;
    QVERIFY(f.show_active());
    auto* te = f.child<QPlainTextEdit>("te");
    te->setFocus();
    QTRY_VERIFY(te->hasFocus());
    f.clip.hold_text(QStringLiteral("held@down.ex"));

    // Keys held down repeat their key-down; each one is a run of its own.
    QTest::keyPress(te, Qt::Key_V, Qt::ControlModifier);
    // The last argument marks the event as an auto-repeat, which keyPress() does not do; 0x16 is
    // the control character that Ctrl+V types.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)), true);
    QApplication::sendEvent(te, &repeated);
    QTest::keyRelease(te, Qt::Key_V, Qt::ControlModifier);

    // Counted after the release, so this also shows that letting go of the key starts no further
    // run. The first press added the address and the repeat found it again, hence 0 added and 1
    // duplicated.
    QCOMPARE(f.clip.reads(), 2);
    QCOMPARE(f.status(), QStringLiteral("1 Email Address found, 0 added, 1 duplicated.        Total: 1"));
    QCOMPARE(f.te(), QStringLiteral("held@down.ex\n"));
}

void test_main_commands::commands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("te");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // The expected calls in order; an empty list means that the command must not touch the
    // clipboard, not even to write back the same text.
    QTest::addColumn<QStringList>("changes"); // of the clipboard
    // In neither user nor server order, so each sort has something to do.
    const QString before_te = QStringLiteral("c@z\na@y\nb@x\n");
    const QString before_status = QStringLiteral("3 Email Address found, 3 added, 0 duplicated.        Total: 3");
    const QString held = QStringLiteral("d@w");
    const QByteArray old_file("old");
    // The extract command meets "d@w" on the clipboard, which the list of three lacks, so the
    // total becomes 4.
    const QString extracted = QStringLiteral("1 Email Address found, 1 added, 0 duplicated.        Total: 4");
    const QStringList untouched;
    // Each command is listed twice, by its toolbar key and by its menu item, with the same
    // expectations, so the two ways cannot drift apart. The empty string stands for the menu:
    // "save" gives "bar:save" in the first pass and "msa" in the second.
    for (const QString& way : {QStringLiteral("bar:"), QString()}) {
        const auto tag = [&way](const char* bar_key, const char* item) {
            return way.isEmpty() ? QByteArray("menu ") + item : QByteArray("toolbar ") + bar_key;
        };
        const auto name = [&way](const char* bar_key, const char* item) {
            return way.isEmpty() ? QString::fromLatin1(item) : way + QLatin1String(bar_key);
        };
        QTest::newRow(tag("new", "mn")) << name("new", "mn") << ""
                                        << "" << held << old_file << "" << untouched;
        // The box uses bare line feeds, but the file and the copied text end every line, the last
        // included, in CR LF.
        QTest::newRow(tag("save", "msa")) << name("save", "msa") << before_te << before_status << held
                                          << QByteArray("c@z\r\na@y\r\nb@x\r\n") << "" << untouched;
        QTest::newRow(tag("copy", "mc")) << name("copy", "mc") << before_te << before_status << "c@z\r\na@y\r\nb@x\r\n"
                                         << old_file << "" << QStringList{"clear", "set c@z\r\na@y\r\nb@x\r\n"};
        QTest::newRow(tag("extract", "me2")) << name("extract", "me2") << before_te + "d@w\n"
                                             << extracted << held << old_file << "" << untouched;
        // mso orders by the part before the @, giving a, b, c, and mso2 by the part after it,
        // giving x, y, z. That is why the first two lines swap between the two rows.
        QTest::newRow(tag("sort", "mso")) << name("sort", "mso") << "a@y\nb@x\nc@z\n"
                                          << "Total: 3" << held << old_file << "" << untouched;
        QTest::newRow(tag("sort2", "mso2")) << name("sort2", "mso2") << "b@x\na@y\nc@z\n"
                                            << "Total: 3" << held << old_file << "" << untouched;
        QTest::newRow(tag("display", "ma"))
            << name("display", "ma") << before_te << before_status << held << old_file << "About" << untouched;
    }
    // These two items exist but have no effect, so everything is expected just as it was before
    // the trigger.
    QTest::newRow("menu Index does nothing")
        << "mi" << before_te << before_status << held << old_file << "" << untouched;
    QTest::newRow("menu Using Help does nothing")
        << "mu" << before_te << before_status << held << old_file << "" << untouched;
}

void test_main_commands::commands() {
    QFETCH(QString, command);
    QFETCH(QString, te);
    QFETCH(QString, status);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, changes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QFile old(path);
    // The file starts with known content, so a command that wrongly saves is caught as surely as
    // one that fails to. It is closed before the command runs so that the bytes are on disk and
    // the form can open it.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    main_form_fixture f;
    f.harvest(QStringLiteral("c@z a@y b@x"));
    f.clip.hold_text(QStringLiteral("d@w"));
    // With a path already set, saving must write straight to it; the checks at the end want no
    // save request and an unchanged path, even after the command that empties the list.
    g_save_path = path;
    if (!message.isEmpty()) {
        f.ui.answer_message(message_answer::ok);
    }

    f.command(command)->trigger();

    QCOMPARE(f.te(), te);
    QCOMPARE(f.status(), status);
    QCOMPARE(f.clip.held().value_or(QStringLiteral("<none>")), clipboard);
    QCOMPARE(f.clip.changes(), changes);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), file);
    QCOMPARE(f.ui.messages().size(), message.isEmpty() ? 0u : 1u);
    if (!message.isEmpty()) {
        QCOMPARE(f.ui.messages()[0].title, message);
    }
    QVERIFY(f.ui.save_requests().empty());
    QCOMPARE(g_save_path, path);
}

void test_main_commands::sort_of_empty_list_announces_it_once() {
    main_form_fixture f;
    f.ui.answer_message(message_answer::ok);
    f.command(QStringLiteral("mso"))->trigger();
    // The box is left with a single empty line, the same outcome as the row "the empty list" in
    // the display test, yet the total stays 0 because that line is no address.
    QCOMPARE(f.ui.messages().size(), 1u);
    const auto& shown = f.ui.messages()[0];
    QCOMPARE(shown.text, QStringLiteral("it's !!!"));
    QCOMPARE(shown.title, QStringLiteral("ozra_email_extractor"));
    QCOMPARE(shown.icon, message_icon::none);
    QCOMPARE(shown.buttons, message_buttons::ok);
    QCOMPARE(f.te(), QStringLiteral("\n"));
    QCOMPARE(f.status(), QStringLiteral("Total: 0"));
    auto* te = f.child<QPlainTextEdit>("te");
    QCOMPARE(te->textCursor().position(), 1);

    // Later addresses go after the empty line; the next sort removes it.
    f.harvest(QStringLiteral("b@b a@a"));
    QCOMPARE(f.te(), QStringLiteral("\nb@b\na@a\n"));
    f.command(QStringLiteral("mso"))->trigger();
    QCOMPARE(f.te(), QStringLiteral("a@a\nb@b\n"));
    // Still the one message from the first sort: a list that holds addresses is sorted without any
    // announcement.
    QCOMPARE(f.ui.messages().size(), 1u);
}

void test_main_commands::display_announces_each_empty_slot_in_place() {
    QFETCH(QStringList, list_slots);
    QFETCH(QStringList, boxes); // what te holds as each box shows
    QFETCH(QString, te_after);
    main_form_fixture f;
    QPlainTextEdit* te = f.child<QPlainTextEdit>("te");
    QStringList seen; // "<text>|<te>" at each box
    // The hook runs while the box is showing, so it captures what the list box holds at that
    // moment. Looking only afterwards could not tell whether the text was written before or after
    // the announcement.
    f.ui.on_message = [&](const fake_modal_ui::shown_message& box) {
        seen << box.text + QLatin1Char('|') + te->toPlainText();
    };
    // Each expected box needs its own queued answer, and all of them must be in place before the
    // single call that shows them.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        f.ui.answer_message(message_answer::ok);
    }
    f.harvest(QStringLiteral("old@list.ex"));
    std::vector<std::string> emails;
    for (const QString& s : list_slots) {
        emails.push_back(s.toStdString());
    }

    f.form->display_all_emails(emails);

    QStringList expected;
    for (const QString& shown : boxes) {
        expected << QStringLiteral("it's !!!|") + shown;
    }
    QCOMPARE(seen, expected);
    QCOMPARE(te->toPlainText(), te_after);
    QCOMPARE(te->textCursor().position(), te->document()->characterCount() - 1);
}

void test_main_commands::display_announces_each_empty_slot_in_place_data() {
    QTest::addColumn<QStringList>("list_slots");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("te_after");
    QTest::newRow("no empty slot") << QStringList{"a@a", "b@b"} << QStringList{} << "a@a\nb@b\n";
    QTest::newRow("the empty list") << QStringList{""} << QStringList{""} << "\n";
    QTest::newRow("empty slot first") << QStringList{"", "a@a"} << QStringList{""} << "\na@a\n";
    // A message comes before the line break of its own slot. The first sees "a@a\n"; then the
    // empty line and b@b are written, so the second sees "a@a\n\nb@b\n", and the last line break
    // follows after that.
    QTest::newRow("empty slots between and after")
        << QStringList{"a@a", "", "b@b", ""} << QStringList{"a@a\n", "a@a\n\nb@b\n"} << "a@a\n\nb@b\n\n";
}

void test_main_commands::copy_reads_the_list_not_the_box() {
    main_form_fixture f;
    f.ui.answer_message(message_answer::ok);
    f.command(QStringLiteral("mso"))->trigger();
    f.harvest(QStringLiteral("a@a"));
    QCOMPARE(f.te(), QStringLiteral("\na@a\n"));

    f.command(QStringLiteral("mc"))->trigger();

    // The empty line at the top of the box is missing here: copying takes the addresses from the
    // list, where the line left by the empty sort does not exist.
    QCOMPARE(f.clip.held().value_or(QStringLiteral("<none>")), QStringLiteral("a@a\r\n"));
    QCOMPARE(f.clip.changes(), QStringList({"clear", "set a@a\r\n"}));
}

void test_main_commands::about_text() {
    main_form_fixture f;
    f.ui.answer_message(message_answer::ok);
    f.command(QStringLiteral("ma"))->trigger();
    QCOMPARE(f.ui.messages().size(), 1u);
    const auto& shown = f.ui.messages()[0];
    QCOMPARE(shown.title, QStringLiteral("About"));
    QCOMPARE(shown.icon, message_icon::information);
    QCOMPARE(shown.buttons, message_buttons::ok);
    const QString body = QStringList{"This program is written to rival another commercial program",
                                     "written in the year 1999. I purposely wrote this program to",
                                     "look identical to theirs just for kicks. The functions are",
                                     "simple: It extracts email addresses from a set of files",
                                     "or from Clipboard. After you do Ctrl-C you can do Ctrl-V",
                                     "in the program to automatically extract email addresses",
                                     "and put them in the text box. There are some other nifty",
                                     "functions; you just need to click around to find out."}
                             .join(k_crlf) +
                         k_crlf.repeated(4);
    QVERIFY2(shown.text.startsWith(body), qPrintable(shown.text));
    // Whatever follows the four line breaks must be a single line that is not empty; its wording
    // is left open.
    const QString closing = shown.text.mid(body.size());
    QVERIFY(!closing.isEmpty());
    QVERIFY(!closing.contains(QLatin1Char('\r')) && !closing.contains(QLatin1Char('\n')));
}

void test_main_commands::exit_says_farewell_then_ends() {
    main_form_fixture f;
    f.form->show();
    f.harvest(QStringLiteral("kept@not.saved"));
    f.ui.answer_message(message_answer::ok);
    f.command(QStringLiteral("mexit"))->trigger();
    QCOMPARE(f.ui.messages().size(), 1u);
    const auto& shown = f.ui.messages()[0];
    QCOMPARE(shown.text, QStringLiteral("Thank you for using Ozra Email Address Extractor."));
    QCOMPARE(shown.title, QStringLiteral("Thank you"));
    QCOMPARE(shown.icon, message_icon::information);
    QCOMPARE(shown.buttons, message_buttons::ok);
    QCOMPARE(f.end_calls, 1);
    // The message count taken at the moment the program is ended: 1 means that the farewell had
    // already been shown by then.
    QCOMPARE(f.messages_at_end, 1);
    QVERIFY(!f.form->isVisible());
    // Leaving with an unsaved address must not raise a save prompt.
    QVERIFY(f.ui.save_requests().empty());
}

void test_main_commands::closing_by_frame_says_nothing() {
    main_form_fixture f;
    f.form->show();
    f.harvest(QStringLiteral("kept@not.saved"));
    QVERIFY(f.form->close());
    QVERIFY(f.ui.messages().empty());
    QVERIFY(f.ui.save_requests().empty());
    // Closing the window by its frame does not go through the exit command, so there is neither a
    // farewell nor a call to end the program.
    QCOMPARE(f.end_calls, 0);
}

// Each window's merges go to its own box, whichever window was made first or is gone.
void test_main_commands::a_second_window_writes_its_own_box() {
    // Held by pointer so that it can be destroyed while the second window lives on; two local
    // objects would go in the reverse order, the second first.
    auto first = std::make_unique<main_form_fixture>();
    main_form_fixture second;
    second.harvest(QStringLiteral("a@b.c"));
    QCOMPARE(second.te(), QStringLiteral("a@b.c\n"));
    QCOMPARE(first->te(), QString());
    first.reset();
    // Merges again once the older window is gone; the new address must still land behind the one
    // already in the second box.
    second.harvest(QStringLiteral("d@e.f"));
    QCOMPARE(second.te(), QStringLiteral("a@b.c\nd@e.f\n"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same file.
QTEST_MAIN(test_main_commands)
#include "test_main_commands.moc"
