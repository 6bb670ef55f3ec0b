/*
 * Presses the cfo and cf buttons of a real main window and checks what the dialog or message box
 * behind each one leaves in the boxes tfo and tf. A scripted action stands in for the user:
 * press() hands it to the fixture and then clicks, so the action must be ready before the dialog
 * opens. The buttons and their dialogs also share the globals g_folder_path, g_patterns_text and
 * g_selected_patterns, which outlive a window, so init() empties them and builds a fresh window
 * for each data row. The folders and files named in the rows come from a temporary tree made once.
 */
#include "controls/folder_list.h"
#include "services/source_fields.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What the test does with the dialog that a button opens.
using dialog_action = std::function<void(QDialog&)>;

// The button is looked up by objectName. If it is missing, QVERIFY records the failure and returns
// from this function before the null pointer is used.
void click(QDialog& d, const char* button) {
    QPushButton* b = d.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(b != nullptr);
    b->click();
}

// Closes the dialog through its close event instead of through one of its buttons. close() returns
// false when the dialog ignores that event, which fails the test.
void close_by_frame(QDialog& d) {
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.close());
}

} // namespace

// Qt Test runs the private slots as tests, except initTestCase, init, cleanup and the ones ending
// in _data. A _data slot fills the table for the test of the same name, which then runs once per
// row with init() and cleanup() around it.
class test_source_buttons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folder_button_data();
    void folder_button();
    void files_button_messages_data();
    void files_button_messages();
    void files_button_results_data();
    void files_button_results();
    void found_of_the_main_window();

private:
    void press(const char* button, dialog_action action);

    // Deleted from disk together with this object, so the tree lasts for all the tests.
    QTemporaryDir m_tree;
    QString m_work;
    QString m_other;
    // Owns the window and the scripted answers; rebuilt for each row.
    std::unique_ptr<main_form_fixture> m_window;
    // Both boxes belong to the form in m_window. These pointers are valid from init() until
    // cleanup() destroys the window.
    QLineEdit* m_tfo = nullptr;
    QLineEdit* m_tf = nullptr;
};

void test_source_buttons::initTestCase() {
    QVERIFY(m_tree.isValid());
    // The tests compare paths as strings, so the root is put into Qt's normal form first.
    const QString root = QDir::cleanPath(m_tree.path());
    m_work = root + "/work";
    m_other = root + "/other";
    QVERIFY(temp_tree::make_tree(root, {"work/sub/", "other/", "work/a.txt", "work/x!y.txt", "work/b.doc"}));
    // The Choose Folder dialog opens on the working folder while nothing is remembered.
    QVERIFY(QDir::setCurrent(m_work));
}

void test_source_buttons::init() {
    m_window = std::make_unique<main_form_fixture>();
    m_tfo = m_window->form->findChild<QLineEdit*>("tfo");
    m_tf = m_window->form->findChild<QLineEdit*>("tf");
    QVERIFY(m_tfo && m_tf);
    g_folder_path.clear();
    g_patterns_text.clear();
    g_selected_patterns.clear();
}

// Runs after failed rows too. An answer left over means that an expected dialog or message never
// came, and this must be asked before reset() destroys the fixture that knows it.
void test_source_buttons::cleanup() {
    QVERIFY(m_window->ui.all_answers_used());
    m_window.reset();
}

// An empty action queues no dialog answer; files_button_messages() passes nullptr because it
// expects a message box instead. The click is handled before click() returns, so callers may
// capture locals by reference and check the results straight after.
void test_source_buttons::press(const char* button, dialog_action action) {
    if (action) {
        m_window->ui.answer_dialog(std::move(action));
    }
    QPushButton* b = m_window->form->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(b != nullptr);
    b->click();
}

void test_source_buttons::folder_button_data() {
    QTest::addColumn<QString>("tfo_before");
    QTest::addColumn<QString>("answer_before"); // g_folder_path before the click
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("tfo_after");
    QTest::addColumn<bool>("tf_kept");
    QTest::addColumn<QString>("answer_after");
    const QString root = QDir::cleanPath(m_tree.path());
    const QString work = root + "/work";
    QTest::newRow("OK on the folder already shown keeps tf") << work << ""
                                                             << "ok" << work << true << work;
    // The box shows other, but with nothing remembered the dialog opens on work. OK therefore
    // changes the folder from other to work, and the names in tf, which belonged to other, are
    // dropped.
    QTest::newRow("OK on another folder empties tf") << root + "/other"
                                                     << ""
                                                     << "ok" << work << false << work;
    QTest::newRow("OK on a highlighted sub-folder") << work << ""
                                                    << "ok sub" << work + "/sub" << false << work + "/sub";
    QTest::newRow("Cancel changes nothing") << root + "/other"
                                            << ""
                                            << "cancel" << root + "/other" << true << "";
    // g_folder_path still holds work from an earlier answer. Closing by the frame must not be
    // taken for OK, so tfo stays empty although the global is not.
    QTest::newRow("frame changes nothing, though an earlier folder is left") << "" << work << "frame"
                                                                             << "" << true << work;
    QTest::newRow("frame with nothing left") << root + "/other"
                                             << ""
                                             << "frame" << root + "/other" << true << "";
}

void test_source_buttons::folder_button() {
    QFETCH(QString, tfo_before);
    QFETCH(QString, answer_before);
    QFETCH(QString, action);
    QFETCH(QString, tfo_after);
    QFETCH(bool, tf_kept);
    QFETCH(QString, answer_after);
    m_tfo->setText(tfo_before);
    // Entries in tf each end with a comma and a space, the last one included.
    m_tf->setText("a.txt, ");
    g_folder_path = answer_before;
    press("cfo", [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Choose Folder"));
        QCOMPARE(d.parent(), m_window->form.get());
        if (action == "ok sub") {
            // Moves the dialog's folder list to work/sub without confirming; the click on cbo
            // below does that.
            QVERIFY(d.findChild<folder_list*>("Dir1")->set_current_path(m_work + "/sub"));
        }
        // Matches both "ok" and "ok sub".
        if (action.startsWith("ok")) {
            click(d, "cbo");
        } else if (action == "cancel") {
            click(d, "cbc");
        } else {
            close_by_frame(d);
        }
    });
    // The Cancel and frame rows expect unchanged values, which a dead button would give as well.
    // The count shows that a dialog did open.
    QCOMPARE(m_window->ui.dialogs_shown(), 1);
    QCOMPARE(m_tfo->text(), tfo_after);
    QCOMPARE(m_tf->text(), tf_kept ? QStringLiteral("a.txt, ") : QString());
    QCOMPARE(g_folder_path, answer_after);
}

void test_source_buttons::files_button_messages_data() {
    QTest::addColumn<QString>("tfo");
    QTest::addColumn<QString>("message");
    const QString root = QDir::cleanPath(m_tree.path());
    QTest::newRow("empty folder box") << ""
                                      << "You haven't entered a folder path yet.";
    QTest::newRow("folder removed") << root + "/removed" << root + "/removed doesn't exist.";
    // The path exists but is a file, and it gets the same message as a missing folder.
    QTest::newRow("a file, not a folder") << root + "/work/a.txt" << root + "/work/a.txt doesn't exist.";
}

void test_source_buttons::files_button_messages() {
    QFETCH(QString, tfo);
    QFETCH(QString, message);
    m_tfo->setText(tfo);
    m_tf->setText("a.txt, ");
    // Marker values: in files_button_results() both globals are already overwritten while the
    // dialog is open, so finding them intact here shows that the click stopped before that step.
    g_folder_path = QStringLiteral("kept folder");
    g_patterns_text = QStringLiteral("kept patterns");
    m_window->ui.answer_message(message_answer::ok);
    press("cf", nullptr);
    QCOMPARE(m_window->ui.dialogs_shown(), 0);
    // Must come before the reads of messages()[0]: a failed QCOMPARE returns, so the index is
    // reached with one message present.
    QCOMPARE(m_window->ui.messages().size(), std::size_t{1});
    QCOMPARE(m_window->ui.messages()[0].text, message);
    QCOMPARE(m_window->ui.messages()[0].title, QStringLiteral("Error"));
    QCOMPARE(m_window->ui.messages()[0].icon, message_icon::error);
    QCOMPARE(m_window->ui.messages()[0].buttons, message_buttons::ok);
    QCOMPARE(g_folder_path, QStringLiteral("kept folder"));
    QCOMPARE(g_patterns_text, QStringLiteral("kept patterns"));
    QCOMPARE(m_tf->text(), QStringLiteral("a.txt, "));
}

void test_source_buttons::files_button_results_data() {
    QTest::addColumn<QString>("tf_before");
    QTest::addColumn<QString>("answer_before"); // g_selected_patterns before the click
    QTest::addColumn<QStringList>("files_to_select");
    QTest::addColumn<QString>("close_with");
    QTest::addColumn<QString>("tf_after");
    QTest::newRow("prefilled item named twice is written once") << "a.txt, a.txt, "
                                                                << "" << QStringList{} << "cbo"
                                                                << "a.txt, ";
    // Entries count as duplicates by exact spelling: A.txt and a.txt both stay, while a.txt twice
    // becomes one.
    QTest::newRow("items differing in letter case both stay") << "A.txt, a.txt, "
                                                              << "" << QStringList{} << "cbo"
                                                              << "A.txt, a.txt, ";
    QTest::newRow("selected files follow the prefilled entries") << "*.doc, "
                                                                 << "" << QStringList{"a.txt", "b.doc"} << "cbo"
                                                                 << "*.doc, a.txt, b.doc, ";
    // The earlier answer in the last row, stale.txt!other.txt, has ! between two names. Here the !
    // is part of one name, so x!y.txt must not come back as x and y.txt.
    QTest::newRow("file name holding ! stays whole") << ""
                                                     << "" << QStringList{"x!y.txt"} << "cbo"
                                                     << "x!y.txt, ";
    // An empty answer confirmed with OK does not clear tf, unlike a change of folder with the
    // other button.
    QTest::newRow("OK with an emptied list keeps tf") << "a.txt, "
                                                      << "" << QStringList{} << "remove, cbo"
                                                      << "a.txt, ";
    // b.doc is added inside the dialog before cbc is clicked, so the row shows that such a choice
    // is thrown away.
    QTest::newRow("Cancel keeps tf") << "a.txt, "
                                     << "" << QStringList{"b.doc"} << "cbc"
                                     << "a.txt, ";
    QTest::newRow("frame keeps tf, though an earlier answer is left")
        << "a.txt, "
        << "stale.txt!other.txt" << QStringList{"b.doc"} << "frame"
        << "a.txt, ";
}

void test_source_buttons::files_button_results() {
    QFETCH(QString, tf_before);
    QFETCH(QString, answer_before);
    QFETCH(QStringList, files_to_select);
    QFETCH(QString, close_with);
    QFETCH(QString, tf_after);
    m_tfo->setText(m_work);
    m_tf->setText(tf_before);
    g_selected_patterns = answer_before;
    press("cf", [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Files & File Types"));
        QCOMPARE(d.parent(), m_window->form.get());
        // The main window fills these two globals before it opens the dialog, so they can be
        // checked while it is still open.
        QCOMPARE(g_folder_path, m_work);
        QCOMPARE(g_patterns_text, tf_before);
        auto* list1 = d.findChild<QListWidget*>("List1");
        // Sets the state of every item, so a selection made earlier by the dialog is cleared as
        // well.
        for (int i = 0; i < list1->count(); ++i) {
            list1->item(i)->setSelected(files_to_select.contains(list1->item(i)->text()));
        }
        // Adds the selected files to List2. Rows with no files to select click it too, and nothing
        // is added.
        click(d, "cbs");
        if (close_with == "remove, cbo") {
            auto* list2 = d.findChild<QListWidget*>("List2");
            // The row that gets here starts with the single entry a.txt, so removing item 0 leaves
            // the list empty.
            list2->item(0)->setSelected(true);
            click(d, "cbr");
            QCOMPARE(list2->count(), 0);
            click(d, "cbo");
        } else if (close_with == "frame") {
            close_by_frame(d);
        } else {
            // The temporary byte array lives until the end of this statement, so the pointer stays
            // valid throughout click().
            click(d, close_with.toLatin1().constData());
        }
    });
    QCOMPARE(m_window->ui.dialogs_shown(), 1);
    QCOMPARE(m_tf->text(), tf_after);
    QCOMPARE(m_tfo->text(), m_work);
}

// Entries are compared whole: "aa.txt, " contains the characters a.txt, yet a.txt is not found in
// it. An empty text finds nothing, not even an empty entry, while an empty entry is found in
// "a.txt, ".
void test_source_buttons::found_of_the_main_window() {
    QVERIFY(!m_window->form->found("", ""));
    QVERIFY(!m_window->form->found("", "a.txt"));
    QVERIFY(m_window->form->found("a.txt, *.doc, ", "*.doc"));
    QVERIFY(m_window->form->found("a.txt, ", ""));
    QVERIFY(!m_window->form->found("aa.txt, ", "a.txt"));
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(test_source_buttons)
#include "test_source_buttons.moc"
