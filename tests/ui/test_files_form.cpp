/*
 * Drives a Qt dialog for choosing files and file patterns through its own widgets, then checks the
 * lists, the result code and the global variables it exchanges with its caller. The globals are
 * the input as well as the output: init() resets them before each test, and open() builds a dialog
 * that reads them while it is constructed. A test that needs another folder or another prefill
 * must therefore set the global first and call open() afterwards. The widget pointers in the
 * returned struct are then used to click, type and select. The size rules are checked twice, as
 * plain numbers without a window and as pixel positions on a live dialog.
 */
#include "controls/file_list.h"
#include "controls/key_filter.h"
#include "services/source_fields.h"
#include "tests/support/fake_modal_ui.h"
#include "tests/support/list_texts.h"
#include "tests/support/temp_tree.h"
#include "ui/files_form/files_form.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// Makes the layout known to Qt's meta-type system, through which QTest::addColumn and QFETCH store
// and return the expected value. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(files_layout)

using temp_tree::make_tree;

namespace {

// Turns a rectangle into text, so that a failed QCOMPARE shows the numbers. For example {120, 615,
// 3172.5f, 3352.5f} becomes "120,615 3172.5x3352.5".
QString describe(const files_rect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left).arg(r.top).arg(r.width).arg(r.height);
}

QString describe(const files_layout& l) {
    // The table holds pointers into l, which outlives the loop below. A control added to the
    // layout also needs a row here, or the comparison in resize_table() would ignore it.
    const std::pair<const char*, const files_rect*> parts[] = {
        {"tbp", &l.tbp},       {"Frame1", &l.frame1}, {"List1", &l.list1}, {"Frame2", &l.frame2}, {"List2", &l.list2},
        {"Frame3", &l.frame3}, {"tbt", &l.tbt},       {"List3", &l.list3}, {"Frame4", &l.frame4}, {"cbs", &l.cbs},
        {"cbse", &l.cbse},     {"cbr", &l.cbr},       {"cbo", &l.cbo},     {"cbc", &l.cbc},
    };
    QStringList out;
    for (const auto& [name, rect] : parts) {
        out.append(QLatin1String(name) + u' ' + describe(*rect));
    }
    return out.join(QStringLiteral(" | "));
}

// One opened dialog with its controls.
struct opened {
    // Owns the dialog and, through Qt's parent rule, its controls. The raw pointers below dangle
    // once this struct is gone.
    std::unique_ptr<files_form> form;
    // This pointer and the ones after it stay null when the form has no child with that type and
    // object name, so the names used in open() must match those the form sets.
    QLineEdit* tbp = nullptr;
    QLineEdit* tbt = nullptr;
    QListWidget* list1 = nullptr;
    QListWidget* list2 = nullptr;
    QListWidget* list3 = nullptr;
    QPushButton* cbs = nullptr;
    QPushButton* cbse = nullptr;
    QPushButton* cbr = nullptr;
    QPushButton* cbo = nullptr;
    QPushButton* cbc = nullptr;

    // Selects exactly the entries of list whose texts are given.
    static void select(QListWidget* list, const QStringList& texts) {
        // Loading already selects a row in List3, so the old selection has to go first. Texts are
        // compared whole and with letter case, and a text without an entry is silently passed
        // over.
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i) {
            if (texts.contains(list->item(i)->text())) {
                list->item(i)->setSelected(true);
            }
        }
    }
};

} // namespace

class test_files_form : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name. initTestCase() runs once at the start, init() runs before
    // each test and again before each data row, and a slot ending in _data supplies the rows for
    // the test with the same name without that ending.
    void initTestCase();
    void init();
    void load_fills_the_lists();
    void type_list_data();
    void type_list();
    void type_click_refills_the_file_list_data();
    void type_click_refills_the_file_list();
    void arrow_keys_refill_the_file_list();
    void pattern_box_enter_data();
    void pattern_box_enter();
    void prefill_data();
    void prefill();
    void select_file_adds_once();
    void select_file_type_adds_all_selected_in_order();
    void prefilled_entry_is_not_added_again();
    void remove();
    void ok_data();
    void ok();
    void cancel_and_frame();
    void empty_folder_path_closes_at_load();
    void path_box_refuses_typing();
    void found_and_repeated();
    void names_and_focus_order();
    void resize_table_data();
    void resize_table();
    void opens_at_the_design_size();
    void resize_applies_to_the_controls();

private:
    opened open();

    // The folder is deleted with its contents when the test object is destroyed, so the rows can
    // leave their files behind.
    QTemporaryDir m_tree;
    QString m_root;
    QString m_main; // the folder most rows open
    // Stands in for the message boxes, so no test waits for a user. It is shared by the dialogs of
    // all tests, which is why init() clears its record: the message count must belong to one test.
    fake_modal_ui m_ui;
};

void test_files_form::initTestCase() {
    QVERIFY(m_tree.isValid());
    m_root = QDir::cleanPath(m_tree.path());
    m_main = m_root + "/main";
    // The names cover the cases the lists have to tell apart: extensions differing in letter case,
    // two dots, no dot, a hidden file and a file one level down. Names ending in a slash become
    // folders. Many expected lists below depend on this set, so a new name changes them too.
    QVERIFY(make_tree(m_main, {"b.TXT", "a.txt", "x.tar.gz", "README", "c.txt", ".hidden.txt", "sub/", "sub/d.txt"}));
}

void test_files_form::init() {
    g_folder_path = m_main;
    g_patterns_text.clear();
    // A marker, not a real answer. A test that still finds "earlier" afterwards knows that the
    // dialog left the global alone, which an empty start value could not show.
    g_selected_patterns = QStringLiteral("earlier");
    m_ui.clear_record();
}

// Loading has finished when the constructor returns, so tests can read the lists without showing
// the window. Returning the struct moves the owning pointer while the dialog stays where it is on
// the heap, which keeps the control pointers valid.
opened test_files_form::open() {
    opened o;
    o.form = std::make_unique<files_form>(m_ui);
    o.tbp = o.form->findChild<QLineEdit*>("tbp");
    o.tbt = o.form->findChild<QLineEdit*>("tbt");
    o.list1 = o.form->findChild<QListWidget*>("List1");
    o.list2 = o.form->findChild<QListWidget*>("List2");
    o.list3 = o.form->findChild<QListWidget*>("List3");
    o.cbs = o.form->findChild<QPushButton*>("cbs");
    o.cbse = o.form->findChild<QPushButton*>("cbse");
    o.cbr = o.form->findChild<QPushButton*>("cbr");
    o.cbo = o.form->findChild<QPushButton*>("cbo");
    o.cbc = o.form->findChild<QPushButton*>("cbc");
    return o;
}

void test_files_form::load_fills_the_lists() {
    const opened o = open();
    QVERIFY(o.form->loaded());
    QCOMPARE(o.tbp->text(), m_main);
    QCOMPARE(o.tbt->text(), QString());
    // After "*.*" the types follow the sorted files: a.txt gives *.txt, b.TXT gives *.TXT because
    // letter case counts here, c.txt adds nothing new, README has no extension, and x.tar.gz gives
    // *.gz.
    QCOMPARE(texts_of(*o.list3), (QStringList{"*.*", "*.txt", "*.TXT", "*.gz"}));
    QCOMPARE(o.list3->currentRow(), 0);
    QVERIFY(o.list3->item(0)->isSelected());
    // The order ignores letter case, which puts README between c.txt and x.tar.gz. The hidden file
    // and the one in the sub-folder are left out.
    QCOMPARE(texts_of(*o.list1), (QStringList{"a.txt", "b.TXT", "c.txt", "README", "x.tar.gz"}));
    QCOMPARE(o.list2->count(), 0);
    const file_list* file1 = o.form->findChild<file_list*>("File1");
    QVERIFY(file1 != nullptr);
    // isHidden() is true for a control that was hidden itself, not for one whose window simply has
    // not been shown yet, so the check means something although the form is not visible.
    QVERIFY(file1->isHidden());
    QCOMPARE(g_selected_patterns, QStringLiteral("earlier"));
}

void test_files_form::type_list_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("folder without files") << QStringList{"only/"} << QStringList{"*.*"};
    QTest::newRow("a.txt and b.TXT") << QStringList{"b.TXT", "a.txt"} << QStringList{"*.*", "*.txt", "*.TXT"};
    // Only the part after the last dot counts: x.tar.gz gives *.gz and no *.tar.gz.
    QTest::newRow("several dots") << QStringList{"x.tar.gz"} << QStringList{"*.*", "*.gz"};
    QTest::newRow("name without a dot") << QStringList{"Makefile"} << QStringList{"*.*"};
    // The extension contains the "!" that separates the pieces of the list given to found(), and
    // it must still be recognised as a repeat and listed once.
    QTest::newRow("two files with the extension a!b") << QStringList{"p.a!b", "q.a!b"} << QStringList{"*.*", "*.a!b"};
    QTest::newRow("hidden files and folders give no type")
        << QStringList{".profile", ".cache/", "dir.d/", "n.c"} << QStringList{"*.*", "*.c"};
}

void test_files_form::type_list() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, types);
    // The row's tag doubles as its folder name, so tags must differ and be usable as folder names.
    // Two rows sharing a folder would see each other's files.
    const QString folder = m_root + "/types/" + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(make_tree(folder, files));
    // Replaces the folder set by init() and has to come before open(), which reads it.
    g_folder_path = folder;
    const opened o = open();
    QCOMPARE(texts_of(*o.list3), types);
}

void test_files_form::type_click_refills_the_file_list_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("files");
    // The number is the row in List3 as load_fills_the_lists() expects it: 0 is *.*, 1 is *.txt, 2
    // is *.TXT and 3 is *.gz. *.txt and *.TXT are separate types but match the same three files.
    QTest::newRow("*.txt, letter case ignored") << 1 << QStringList{"a.txt", "b.TXT", "c.txt"};
    QTest::newRow("*.TXT") << 2 << QStringList{"a.txt", "b.TXT", "c.txt"};
    QTest::newRow("*.gz") << 3 << QStringList{"x.tar.gz"};
    QTest::newRow("back to *.*") << 0 << QStringList{"a.txt", "b.TXT", "c.txt", "README", "x.tar.gz"};
}

void test_files_form::type_click_refills_the_file_list() {
    QFETCH(int, row);
    QFETCH(QStringList, files);
    const opened o = open();
    // Emptied so that the files put there by loading cannot pass for the result of a refill.
    o.list1->clear();
    // Setting the row that is already current changes nothing and would cause no refill. Row 0 is
    // current after loading, so the test for row 0 goes to 3 and back; for the other rows this
    // line stays on 0 and the next one makes the change.
    o.list3->setCurrentRow(row == 0 ? 3 : 0);
    o.list3->setCurrentRow(row);
    QCOMPARE(texts_of(*o.list1), files);
}

void test_files_form::arrow_keys_refill_the_file_list() {
    const opened o = open();
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.list3->setFocus();
    // End goes to the last type, *.gz, and Up then goes to *.TXT. The refill has to follow the
    // keyboard as well as the mouse.
    QTest::keyClick(o.list3, Qt::Key_End);
    QCOMPARE(texts_of(*o.list1), QStringList{"x.tar.gz"});
    QTest::keyClick(o.list3, Qt::Key_Up);
    QCOMPARE(o.list3->currentItem()->text(), QStringLiteral("*.TXT"));
    QCOMPARE(texts_of(*o.list1), (QStringList{"a.txt", "b.TXT", "c.txt"}));
}

void test_files_form::pattern_box_enter_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("extension") << "*.gz" << QStringList{"x.tar.gz"};
    // The lower-case r finds README, so patterns typed by hand ignore letter case too.
    QTest::newRow("name start") << "r*" << QStringList{"README"};
    QTest::newRow("one character") << "?.txt" << QStringList{"a.txt", "b.TXT", "c.txt"};
    QTest::newRow("nothing matches") << "*.doc" << QStringList{};
    // An empty box empties the list; it does not fall back to showing all files.
    QTest::newRow("empty box") << "" << QStringList{};
    // The pattern may lead into a sub-folder, but the list shows the bare name d.txt without
    // "sub/".
    QTest::newRow("sub-folder in the pattern") << "sub/*.txt" << QStringList{"d.txt"};
    QTest::newRow("malformed path") << "nothere/../x/*" << QStringList{};
}

void test_files_form::pattern_box_enter() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, files);
    const opened o = open();
    o.tbt->setText(pattern);
    // List1 still holds the five files from loading at this point, so the rows expecting an empty
    // list also prove that Return caused a refill.
    QTest::keyClick(o.tbt, Qt::Key_Return);
    QCOMPARE(texts_of(*o.list1), files);
    QCOMPARE(o.tbt->text(), pattern);
    // Return in a dialog often presses its default button. A result of 0 shows that the key did
    // not accept the dialog here.
    QCOMPARE(o.form->result(), 0);
}

void test_files_form::prefill_data() {
    QTest::addColumn<QString>("patterns_text");
    QTest::addColumn<QStringList>("entries");
    // The prefill text ends each entry with a comma and a space. The last two characters are cut
    // off and the rest is split at that separator, so "a.txt, *.doc, " gives two entries and no
    // empty third one.
    QTest::newRow("two entries") << "a.txt, *.doc, " << QStringList{"a.txt", "*.doc"};
    QTest::newRow("exactly 2 characters") << ", " << QStringList{};
    QTest::newRow("empty text") << "" << QStringList{};
    // The cut is made without looking at what is removed, so "a.txt" loses its last two letters
    // and becomes "a.t". Callers must end the text with the separator.
    QTest::newRow("no final separator") << "a.txt" << QStringList{"a.t"};
    // After the cut "a, a, " remains, which splits into "a", "a" and an empty piece. The prefill
    // keeps repeats and empty entries, unlike the two buttons that add entries.
    QTest::newRow("repeated and empty pieces") << "a, a, , " << QStringList{"a", "a", ""};
}

void test_files_form::prefill() {
    QFETCH(QString, patterns_text);
    QFETCH(QStringList, entries);
    g_patterns_text = patterns_text;
    const opened o = open();
    QCOMPARE(texts_of(*o.list2), entries);
}

void test_files_form::select_file_adds_once() {
    const opened o = open();
    // The texts are given as c, a but arrive in List2 as a, c, because entries are added in the
    // order of List1. The second click finds both present and adds nothing, and the selection
    // survives the clicks.
    opened::select(o.list1, {"c.txt", "a.txt"});
    o.cbs->click();
    o.cbs->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"a.txt", "c.txt"}));
    QCOMPARE(o.list1->selectedItems().size(), 2);
    o.list1->clearSelection();
    o.cbs->click();
    QCOMPARE(o.list2->count(), 2);
}

void test_files_form::select_file_type_adds_all_selected_in_order() {
    const opened o = open();
    opened::select(o.list3, {"*.gz", "*.*"});
    o.cbse->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"*.*", "*.gz"}));
}

void test_files_form::prefilled_entry_is_not_added_again() {
    // Prefilled entries count as present for both adding buttons: b.TXT and *.* stay single and in
    // place, while a.txt goes to the end.
    g_patterns_text = QStringLiteral("b.TXT, *.*, ");
    const opened o = open();
    opened::select(o.list1, {"a.txt", "b.TXT"});
    o.cbs->click();
    opened::select(o.list3, {"*.*"});
    o.cbse->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"b.TXT", "*.*", "a.txt"}));
}

void test_files_form::remove() {
    // Loads as "a", an empty entry and "b", so rows 0, 1 and 2 below refer to these.
    g_patterns_text = QStringLiteral("a, , b, ");
    const opened o = open();
    // With nothing selected the button must change nothing, so any selection left by loading is
    // dropped first.
    o.list2->clearSelection();
    o.cbr->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"a", "", "b"}));
    o.list2->item(2)->setSelected(true);
    o.cbr->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"a", ""}));
    // An empty entry that the prefill brought in is not removed; the others still are.
    o.list2->clearSelection();
    o.list2->item(1)->setSelected(true);
    o.cbr->click();
    QCOMPARE(texts_of(*o.list2), (QStringList{"a", ""}));
    o.list2->clearSelection();
    o.list2->item(0)->setSelected(true);
    o.cbr->click();
    QCOMPARE(texts_of(*o.list2), QStringList{""});
}

void test_files_form::ok_data() {
    QTest::addColumn<QString>("patterns_text");
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty list") << ""
                                << "";
    QTest::newRow("one entry") << "*.*, "
                               << "*.*";
    QTest::newRow("entries in list order") << "b.TXT, *.gz, a.txt, "
                                           << "b.TXT!*.gz!a.txt";
    // Entries are joined with "!", so one inside an entry gets a backslash before it: x!y.txt and
    // z become x\!y.txt!z. Without it the reader of the answer would see three entries.
    QTest::newRow("entry holding !") << "x!y.txt, z, "
                                     << "x\\!y.txt!z";
}

void test_files_form::ok() {
    QFETCH(QString, patterns_text);
    QFETCH(QString, answer);
    g_patterns_text = patterns_text;
    const opened o = open();
    o.cbo->click();
    QCOMPARE(o.form->result(), int(QDialog::Accepted));
    QCOMPARE(g_selected_patterns, answer);
    // Checks the round trip: splitting the answer must give back the entries that the prefill text
    // produced, including the escaped one.
    QCOMPARE(split_joined(g_selected_patterns), prefill_entries(patterns_text));
}

void test_files_form::cancel_and_frame() {
    {
        // Cancel overwrites the global with an empty text, even though an entry had been chosen.
        // The inner scope destroys this dialog before the second one opens.
        const opened o = open();
        opened::select(o.list1, {"a.txt"});
        o.cbs->click();
        o.cbc->click();
        QCOMPARE(o.form->result(), int(QDialog::Rejected));
        QCOMPARE(g_selected_patterns, QString());
    }
    // The Cancel part left the global empty, so the marker has to be set again to show that
    // closing by the window frame writes nothing.
    g_selected_patterns = QStringLiteral("earlier");
    const opened o = open();
    opened::select(o.list1, {"a.txt"});
    o.cbs->click();
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    // A plain QDialog would close on Escape; this one must stay open. Closing it by the frame
    // gives the same result code as Cancel, so only the global tells the two apart.
    QTest::keyClick(o.form.get(), Qt::Key_Escape);
    QVERIFY(o.form->isVisible());
    QVERIFY(o.form->close());
    QCOMPARE(o.form->result(), int(QDialog::Rejected));
    QCOMPARE(g_selected_patterns, QStringLiteral("earlier"));
}

void test_files_form::empty_folder_path_closes_at_load() {
    g_folder_path.clear();
    g_patterns_text = QStringLiteral("a.txt, ");
    // The message appears while the dialog is being constructed, so its answer has to be ready
    // before open().
    m_ui.answer_message(message_answer::ok);
    const opened o = open();
    QVERIFY(!o.form->loaded());
    QCOMPARE(o.form->result(), int(QDialog::Rejected));
    QCOMPARE(m_ui.messages().size(), std::size_t{1});
    QCOMPARE(m_ui.messages()[0].text, QStringLiteral("g_folder_path is empty"));
    QCOMPARE(m_ui.messages()[0].title, QStringLiteral("ozra_email_extractor"));
    QCOMPARE(m_ui.messages()[0].icon, message_icon::none);
    QCOMPARE(m_ui.messages()[0].buttons, message_buttons::ok);
    // The prefill text was not empty, so an empty List2 shows that loading stopped before that
    // step.
    QCOMPARE(o.list2->count(), 0);
    QCOMPARE(o.list3->count(), 0);
    QCOMPARE(g_selected_patterns, QStringLiteral("earlier"));
}

void test_files_form::path_box_refuses_typing() {
    const opened o = open();
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.tbp->setFocus();
    // Moves the cursor to the end without selecting, the place where typing or Backspace would
    // normally change the text.
    o.tbp->end(false);
    QTest::keyClicks(o.tbp, "xyz");
    QTest::keyClick(o.tbp, Qt::Key_Backspace);
    QTest::keyClick(o.tbp, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(o.tbp->text(), m_main);
    // The flag reflects the last key pressed, here the refused Ctrl+V. Further down Ctrl+C turns
    // it off and the letter Q turns it on again.
    QVERIFY(g_block_key);
    // Text selected in the box still reaches the clipboard, and a letter typed over it changes nothing.
    QApplication::clipboard()->clear();
    // Selects the first four characters, which Ctrl+C has to copy and which a typed letter would
    // replace in an ordinary box.
    o.tbp->setSelection(0, 4);
    QTest::keyClick(o.tbp, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!g_block_key);
    QCOMPARE(QApplication::clipboard()->text(), m_main.left(4));
    QTest::keyClick(o.tbp, Qt::Key_Q);
    QVERIFY(g_block_key);
    QCOMPARE(o.tbp->text(), m_main);
}

void test_files_form::found_and_repeated() {
    const opened o = open();
    // An empty list contains nothing, not even an empty piece, whereas "!txt" does begin with one.
    // Pieces are compared whole and with letter case.
    QVERIFY(!o.form->found("", ""));
    QVERIFY(o.form->found("!txt", ""));
    QVERIFY(o.form->found("txt!doc", "doc"));
    QVERIFY(!o.form->found("txt!doc", "DOC"));
    // repeated() works on the list it is given, so a separate one serves here. It matches whole
    // entries with letter case: neither "A.txt" nor the beginning "a.tx" counts as a.txt.
    QListWidget c;
    QVERIFY(!o.form->repeated(c, ""));
    c.addItems({"a.txt", "*.*"});
    QVERIFY(o.form->repeated(c, "*.*"));
    QVERIFY(!o.form->repeated(c, "A.txt"));
    QVERIFY(!o.form->repeated(c, "a.tx"));
}

void test_files_form::names_and_focus_order() {
    const opened o = open();
    QCOMPARE(o.form->windowTitle(), QStringLiteral("Files & File Types"));
    QCOMPARE(o.tbp->accessibleName(), QStringLiteral("Folder path"));
    QCOMPARE(o.tbt->accessibleName(), QStringLiteral("File pattern"));
    QCOMPARE(o.list1->accessibleName(), QStringLiteral("Files In Current Folder"));
    QCOMPARE(o.list2->accessibleName(), QStringLiteral("Selected Files & File Types"));
    QCOMPARE(o.list3->accessibleName(), QStringLiteral("File Types In Current Folder"));
    QCOMPARE(o.list1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(o.list2->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(o.list3->selectionMode(), QAbstractItemView::ExtendedSelection);
    // A group box title treats a single & as the mark for a shortcut letter, so it is doubled
    // here, while the window title and the accessible names use one.
    QCOMPARE(o.form->findChild<QGroupBox*>("Frame2")->title(), QStringLiteral("Selected Files && File Types:"));
    QCOMPARE(o.form->findChild<QGroupBox*>("Frame4")->title(), QString());
    o.form->show();
    o.form->activateWindow();
    // Without an active window there is no focus widget, and the next line would use a null
    // pointer.
    QVERIFY(QTest::qWaitForWindowActive(o.form.get()));
    QStringList order{QApplication::focusWidget()->objectName()};
    // Ten controls take the focus, so the tenth Tab must return to tbp and close the circle. The
    // focus widget is asked for anew each time because each key moves it.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, (QStringList{"tbp", "cbc", "cbo", "cbr", "cbse", "cbs", "tbt", "List3", "List1", "List2", "tbp"}));
}

void test_files_form::resize_table_data() {
    QTest::addColumn<float>("inner_width");
    QTest::addColumn<float>("inner_height");
    QTest::addColumn<files_layout>("expected");
    // With gaps of 120, tbp is 6705 - 240 = 6465 wide and each frame (6705 - 360) / 2 = 3172.5.
    // The frames share 7560 - 615 - 240 = 6705 of height, 3352.5 each. The five buttons with their
    // gaps take 2355, so the first starts (3352.5 - 2355) / 2 = 498.75 below the top of frame4, at
    // 4586.25. Positions count from the dialog's corner, also for controls inside a frame.
    QTest::newRow("design size") << 6705.0f << 7560.0f
                                 << files_layout{
                                        .tbp = {120, 120, 6465, 375},
                                        .frame1 = {120, 615, 3172.5f, 3352.5f},
                                        .list1 = {240, 855, 2932.5f, 3112.5f},
                                        .frame2 = {3412.5f, 615, 3172.5f, 3352.5f},
                                        .list2 = {3532.5f, 855, 2932.5f, 3112.5f},
                                        .frame3 = {120, 4087.5f, 3172.5f, 3352.5f},
                                        .tbt = {240, 4327.5f, 2932.5f, 285},
                                        .list3 = {240, 4732.5f, 2932.5f, 2587.5f},
                                        .frame4 = {3412.5f, 4087.5f, 3172.5f, 3352.5f},
                                        .cbs = {4211.25f, 4586.25f, 1575, 375},
                                        .cbse = {4211.25f, 5081.25f, 1575, 375},
                                        .cbr = {4211.25f, 5576.25f, 1575, 375},
                                        .cbo = {4211.25f, 6071.25f, 1575, 375},
                                        .cbc = {4211.25f, 6566.25f, 1575, 375},
                                    };
    // Every width and height would be negative: the design values stay and the rows
    // that read them still run.
    QTest::newRow("tiny size") << 100.0f << 100.0f
                               << files_layout{
                                      .tbp = {120, 120, 5655, 375},
                                      .frame1 = {120, 615, 2767.5f, 2895},
                                      .list1 = {240, 855, 2527.5f, 2595},
                                      .frame2 = {3007.5f, 615, 2767.5f, 2895},
                                      .list2 = {3127.5f, 855, 2527.5f, 2595},
                                      .frame3 = {120, 3630, 2767.5f, 3255},
                                      .tbt = {240, 3870, 2527.5f, 285},
                                      .list3 = {240, 4275, 2527.5f, 2070},
                                      .frame4 = {3007.5f, 3630, 2767.5f, 3255},
                                      .cbs = {3603.75f, 4080, 1575, 375},
                                      .cbse = {3603.75f, 4575, 1575, 375},
                                      .cbr = {3603.75f, 5070, 1575, 375},
                                      .cbo = {3603.75f, 5565, 1575, 375},
                                      .cbc = {3603.75f, 6060, 1575, 375},
                                  };
}

void test_files_form::resize_table() {
    QFETCH(float, inner_width);
    QFETCH(float, inner_height);
    QFETCH(files_layout, expected);
    // resize_files() starts from the design layout and works on numbers alone, so the table needs
    // no window and does not depend on the screen.
    QCOMPARE(describe(resize_files(files_design_layout(), inner_width, inner_height)), describe(expected));
}

void test_files_form::opens_at_the_design_size() {
    const opened o = open();
    // Layout values are twips, 1440 to the inch. At 96 dots per inch the window is 447 by 504
    // pixels and the box starts at 8.
    const auto px = [&](double twips) { return qRound(twips * o.form->logicalDpiY() / 1440.0); };
    QCOMPARE(o.form->size(), QSize(px(6705), px(7560)));
    // The width is 6465, not the 5655 that the design layout holds, so the layout for the opening
    // size is applied before the window is shown.
    QCOMPARE(o.tbp->geometry(), QRect(px(120), px(120), px(6465), px(375)));
}

void test_files_form::resize_applies_to_the_controls() {
    const opened o = open();
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    // Comes after show() because Qt holds back the resize event of a window that is not visible.
    o.form->resize(600, 700);
    const int margin = qRound(120.0 * o.form->logicalDpiY() / 1440.0);
    // QRect::right() is left + width - 1, hence the + 1. One pixel of difference is allowed for
    // rounding from twips.
    QVERIFY(qAbs(o.tbp->geometry().right() + 1 - (600 - margin)) <= 1);
    const QGroupBox* frame2 = o.form->findChild<QGroupBox*>("Frame2");
    const QGroupBox* frame3 = o.form->findChild<QGroupBox*>("Frame3");
    QVERIFY(qAbs(frame2->geometry().right() + 1 - (600 - margin)) <= 1);
    QVERIFY(qAbs(frame3->geometry().bottom() + 1 - (700 - margin)) <= 1);
    QCOMPARE(o.cbo->x(), o.cbc->x());
    QVERIFY(o.cbo->geometry().bottom() < o.cbc->y());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because a class with Q_OBJECT declared in a .cpp needs its generated code in the same unit.
QTEST_MAIN(test_files_form)
#include "test_files_form.moc"
