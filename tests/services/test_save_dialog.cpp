#include "services/save_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The names the dialog's file list shows, sorted.
QStringList listed(const QFileDialog& dialog) {
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr || view->model() == nullptr) {
        return {QStringLiteral("<no file list>")};
    }
    QStringList names;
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
    void leaves_no_file_in_the_settings_folder();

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
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);

    set_up_save_dialog(dialog, {QStringLiteral("Save to..."), QStringLiteral("All Files (*.*)"), dir.path()},
                       QStringLiteral("chosen before"));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save to..."));
    QCOMPARE(dialog.nameFilters(), QStringList{"All Files (*.*)"});
    QCOMPARE(dialog.directory().path(), dir.path());
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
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
    QTRY_COMPARE(listed(dialog), all);

    // Choosing the one filter again, as the user can in its box, keeps every file listed.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    emit types->activated(0);
    emit types->textActivated(types->itemText(0));
    QTest::qWait(50);
    QTRY_COMPARE(listed(dialog), all);
    dialog.close();
}

// Qt's own dialog, used bare, leaves its history in the settings folder; the program's way
// of running it leaves nothing there and still hands back the chosen file.
void test_save_dialog::leaves_no_file_in_the_settings_folder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("list.txt"));
    const auto accept = [&](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.show();
        dialog.selectFile(chosen);
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    };
    const auto settings_files = [&] {
        QStringList files;
        QDirIterator it(m_config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    };
    {
        QFileDialog bare;
        accept(bare);
    }
    QVERIFY2(!settings_files().isEmpty(), "Qt's dialog no longer writes settings: the check below proves nothing");
    QVERIFY(QDir(m_config.path()).removeRecursively() && QDir().mkpath(m_config.path()));

    const std::optional<QString> path = run_save_dialog(
        nullptr, {QStringLiteral("Save to..."), QStringLiteral("All Files (*.*)"), dir.path()}, QString(), accept);

    QCOMPARE(path, std::optional<QString>(chosen));
    QCOMPARE(settings_files(), QStringList());
}

QTEST_MAIN(test_save_dialog)
#include "test_save_dialog.moc"
