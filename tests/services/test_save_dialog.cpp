/*
 * Tests how a QFileDialog is set up and run for saving, which folder it starts in, and whether a
 * folder can be written. The dialog tests force Qt's widget-based dialog, so its child widgets can
 * be found by object name and read or driven directly. Two of them pass run_save_dialog a callback
 * that plays the user and returns the dialog's result. The folder functions run from data tables,
 * one with made-up answers about writability, the other against a real temporary folder. The
 * settings folder is redirected before the first dialog is made, and one test later inspects it.
 */
#include "services/save_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The names the dialog's file list shows, sorted.
QStringList listed(const QFileDialog& dialog) {
    // This object name belongs to Qt's widget dialog, so callers must set DontUseNativeDialog
    // before they ask for the list.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr || view->model() == nullptr) {
        // A marker entry instead of an empty list keeps a missing view from passing for an empty
        // folder.
        return {QStringLiteral("<no file list>")};
    }
    QStringList names;
    // The rows of the shown folder lie under the view's root index, not at the top of the model.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
    }
    names.sort();
    return names;
}

} // namespace

// Qt's own save dialog, as the program sets it up; it is shown without a modal loop.
class test_save_dialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void settings();
    void one_filter_lists_every_file();
    void several_filters_list_by_pattern();
    void leaves_no_file_in_the_settings_folder();
    void start_folder_data();
    void start_folder();
    void may_write_folder_data();
    void may_write_folder();

private:
    QTemporaryDir m_config; // the user's settings folder, empty before each test that looks at it
};

// Qt reads the settings folder once, at the first use of any settings; none has been made yet.
void test_save_dialog::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void test_save_dialog::settings() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFileDialog dialog;
    // Set before the set-up call, so that the widgets looked up further down, such as
    // fileTypeCombo, exist and carry what was set.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);

    set_up_save_dialog(dialog, {QStringLiteral("Save to..."), QStringLiteral("All Files (*.*)"), dir.path()},
                       QStringLiteral("chosen before"));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save to..."));
    QCOMPARE(dialog.nameFilters(), QStringList{"All Files (*.*)"});
    QCOMPARE(dialog.directory().path(), dir.path());
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    // With this option on, Qt's dialog does not ask before an existing file is chosen.
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // With no default suffix, Qt adds no extension to a name typed without one.
    QCOMPARE(dialog.defaultSuffix(), QString());
    QCOMPARE(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("chosen before"))});
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QStringLiteral("All Files (*.*)"));
}

void test_save_dialog::one_filter_lists_every_file() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name "list" has no dot, so a literal match of *.* would hide it; the test depends on
    // this name.
    for (const char* name : {"list", "a.txt", "two.dots.csv"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList all{"a.txt", "folder", "list", "two.dots.csv"};
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    set_up_save_dialog(dialog, {QStringLiteral("Save to..."), QStringLiteral("All Files (*.*)"), dir.path()},
                       QString());

    dialog.show();
    // Qt fills the file list in the background, so the comparison is retried until the names
    // arrive or time runs out.
    QTRY_COMPARE(listed(dialog), all);

    // Choosing the one filter again, as the user can in its box, keeps every file listed.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    // A combo box emits these signals when the user picks an item, not when code changes the
    // index, so the test emits them itself.
    emit types->activated(0);
    emit types->textActivated(types->itemText(0));
    // The list is already right here and the retrying comparison would pass at once; the pause
    // gives a wrong refiltering time to show.
    QTest::qWait(50);
    QTRY_COMPARE(listed(dialog), all);
    dialog.close();
}

// With more than one filter each means its pattern, and the one picked comes back with the file.
void test_save_dialog::several_filters_list_by_pattern() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One name fits each pattern and "list" fits neither, so a filter that lets everything through
    // is noticed.
    for (const char* name : {"list", "a.csv", "b.jsonl"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The filter in the second member comes first in the dialog and the list in the last member
    // follows it, as the check of shown expects.
    const save_dialog_request request{QStringLiteral("Export to..."),
                                      QStringLiteral("CSV (*.csv)"),
                                      dir.path(),
                                      {QStringLiteral("JSON lines (*.jsonl)")}};
    const QString chosen = dir.filePath(QStringLiteral("out"));
    QStringList shown;
    // Takes the place of the modal loop: it receives the dialog from run_save_dialog, acts as the
    // user and returns the result code.
    const auto pick_second = [&](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.show();
        // On failure QTRY_COMPARE leaves with a bare return, which does not fit a lambda that
        // returns a value, so an inner void lambda holds it. A failure is recorded, but the steps
        // after it still run.
        [&] { QTRY_COMPARE(listed(dialog), QStringList{"a.csv"}); }();
        shown = dialog.nameFilters();
        dialog.selectNameFilter(QStringLiteral("JSON lines (*.jsonl)"));
        [&] { QTRY_COMPARE(listed(dialog), QStringList{"b.jsonl"}); }();
        // Typed, as the user does: selectFile leaves alone the name box that has the focus.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTEST_ASSERT(name != nullptr);
        name->setText(QStringLiteral("out"));
        // QFileDialog declares accept as protected while QDialog has it public, hence the cast;
        // the call is virtual, so QFileDialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    };

    const std::optional<save_choice> choice = run_save_dialog(nullptr, request, QString(), pick_second);

    QCOMPARE(shown, (QStringList{"CSV (*.csv)", "JSON lines (*.jsonl)"}));
    QVERIFY(choice.has_value());
    // The path is the name as typed: picking the JSON lines filter does not turn "out" into
    // "out.jsonl".
    QCOMPARE(choice->path, chosen);
    QCOMPARE(choice->filter, QStringLiteral("JSON lines (*.jsonl)"));
}

// Qt's own dialog, used bare, leaves its history in the settings folder; the program's way
// of running it leaves nothing there and still hands back the chosen file.
void test_save_dialog::leaves_no_file_in_the_settings_folder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("list.txt"));
    // The same steps drive the bare dialog and the program's one, so a difference in the files
    // left behind comes from how the dialog is run.
    const auto accept = [&](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.show();
        dialog.selectFile(chosen);
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    };
    const auto settings_files = [&] {
        QStringList files;
        // Hidden files and subfolders are included so that a settings file at any depth is
        // counted.
        QDirIterator it(m_config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    };
    {
        // The inner block destroys the dialog before the folder is examined, because QFileDialog
        // saves its history in its destructor.
        QFileDialog bare;
        accept(bare);
    }
    QVERIFY2(!settings_files().isEmpty(), "Qt's dialog no longer writes settings: the check below proves nothing");
    // Clears what the bare dialog wrote, then makes the folder again under the same path, which
    // XDG_CONFIG_HOME still names.
    QVERIFY(QDir(m_config.path()).removeRecursively() && QDir().mkpath(m_config.path()));

    const std::optional<save_choice> choice = run_save_dialog(
        nullptr, {QStringLiteral("Save to..."), QStringLiteral("All Files (*.*)"), dir.path()}, QString(), accept);

    QVERIFY(choice.has_value());
    QCOMPARE(choice->path, chosen);
    QCOMPARE(choice->filter, QStringLiteral("All Files (*.*)"));
    QCOMPARE(settings_files(), QStringList());
}

void test_save_dialog::start_folder_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("at_start");
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QString>("expected");
    const QString build = QStringLiteral("/home/u/src/build/release");
    const QString work = QStringLiteral("/home/u/work");
    const QString home = QStringLiteral("/home/u");
    // All three folders are writable here, so the row fixes the order: the program's folder wins
    // over the one it was started in.
    QTest::newRow("a build tree: the program's folder") << build << work << QStringList{build, work, home} << build;
    QTest::newRow("a build tree, started in a closed folder") << build << "/" << QStringList{build, home} << build;
    QTest::newRow("installed, started in a writable folder") << "/usr/bin" << work << QStringList{work, home} << work;
    QTest::newRow("installed, started in the program's folder") << "/usr/bin"
                                                                << "/usr/bin" << QStringList{home} << home;
    QTest::newRow("installed, started in /: home") << "/usr/bin"
                                                   << "/" << QStringList{home} << home;
    // Home is the last resort and is returned even when the answer for it is no, so the dialog
    // still gets a folder.
    QTest::newRow("nothing writable, not even home: home still") << "/usr/bin" << work << QStringList{} << home;
    // The list holds an empty path, so the check would say yes to one; home comes out only if
    // empty folders are skipped.
    QTest::newRow("folders that could not be read are not asked about") << ""
                                                                        << "" << QStringList{QString()} << home;
}

// Which folder the dialog opens in is a matter of the answers alone; no folder is looked at.
void test_save_dialog::start_folder() {
    QFETCH(QString, program);
    QFETCH(QString, at_start);
    QFETCH(QStringList, writable);
    QFETCH(QString, expected);
    const save_folders folders{program, at_start, QStringLiteral("/home/u")};
    QCOMPARE(save_start_folder(folders, [&](const QString& f) { return writable.contains(f); }), expected);
}

void test_save_dialog::may_write_folder_data() {
    QTest::addColumn<QString>("path"); // {tmp} for a folder of the test's own
    QTest::addColumn<bool>("expected");
    QTest::newRow("a folder of the test's own") << "{tmp}" << true;
    // The link points back at the temporary folder itself, so a yes means that links are followed.
    QTest::newRow("a link to it") << "{tmp}/link" << true;
    QTest::newRow("a file is no folder") << "{tmp}/file" << false;
    QTest::newRow("a folder that is not there") << "{tmp}/gone" << false;
    QTest::newRow("no folder at all") << "" << false;
}

void test_save_dialog::may_write_folder() {
    QFETCH(QString, path);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
    // The leading :: reaches the function under test, which this member of the same name would
    // otherwise hide.
    QCOMPARE(::may_write_folder(QString(path).replace(QStringLiteral("{tmp}"), dir.path())), expected);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(test_save_dialog)
#include "test_save_dialog.moc"
