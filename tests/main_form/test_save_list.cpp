/*
 * Drives the Save (msa) and Save As (msa2) commands of the main form against real files in
 * temporary folders and checks the bytes written, the dialogs shown and the path remembered. A
 * test fills the list through the fixture's harvest, queues answers for the dialogs and message
 * boxes, triggers the command, then reads back the file and the recorded requests. Answers have to
 * be queued before the trigger, in the order the command asks for them. g_save_path is shared by
 * the code under test and the tests, which also set it directly to stand for a path remembered
 * earlier.
 */
#include "tests/main_form/form_fixture.h"

#include "ui/main_form/save_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// The marker text keeps a file that is missing or cannot be opened apart from a file of 0 bytes,
// which some tests expect.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed write returns -1 and a short one a smaller count, so both compare unequal to the size
// and give false.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A QCOMPARE that fails here returns from this helper only: the test is marked as failed but its
// caller runs on.
void check_dialog_request(const save_dialog_request& request) {
    QCOMPARE(request.title, QStringLiteral("Save to..."));
    QCOMPARE(request.filter, QStringLiteral("All Files (*.*)"));
    QCOMPARE(request.start_folder, QCoreApplication::applicationDirPath());
}

} // namespace

class test_save_list : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so a path remembered by one
    // never reaches the next.
    void init() { g_save_path.clear(); }

    void save_as_writes_the_text_of_te_data();
    void save_as_writes_the_text_of_te();
    void save_rewrites_the_remembered_file();
    void save_without_a_path_asks_and_cancel_keeps_none();
    void existing_file_no_then_cancel();
    void existing_file_yes_replaces_it();
    void save_as_failure_data();
    void save_as_failure();
    void save_failure_keeps_the_path();
    void writable_file_in_a_closed_folder();
};

void test_save_list::save_as_writes_the_text_of_te_data() {
    QTest::addColumn<QString>("clipboard"); // harvested first; "" for none
    QTest::addColumn<QString>("then");      // a command after the harvest, "" for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The addresses arrive as b, a and are saved in that order; the next row sorts the same input
    // and gets a, b.
    QTest::newRow("two addresses") << "b@y.z a@x.y"
                                   << ""
                                   << "list.txt" << QByteArray("b@y.z\r\na@x.y\r\n");
    QTest::newRow("sorted by user") << "b@y.z a@x.y"
                                    << "mso"
                                    << "list.txt" << QByteArray("a@x.y\r\nb@y.z\r\n");
    QTest::newRow("empty list gives 0 bytes") << ""
                                              << ""
                                              << "empty.txt" << QByteArray();
    QTest::newRow("after New") << "b@y.z"
                               << "mn"
                               << "new.txt" << QByteArray();
    // Unlike the unsorted empty list, which saves 0 bytes, sorting leaves one line ending in the
    // box, so the file holds 2 bytes.
    QTest::newRow("sorted empty list is one empty line") << ""
                                                         << "mso"
                                                         << "line.txt" << QByteArray("\r\n");
    QTest::newRow("name without extension") << "a@b.c"
                                            << ""
                                            << "list" << QByteArray("a@b.c\r\n");
}

void test_save_list::save_as_writes_the_text_of_te() {
    QFETCH(QString, clipboard);
    QFETCH(QString, then);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    form_fixture f;
    if (!clipboard.isEmpty()) {
        f.harvest(clipboard);
    }
    if (then == QLatin1String("mso")) {
        f.ui.answer_message(message_answer::ok); // only the empty list announces itself
    }
    if (!then.isEmpty()) {
        f.command(then)->trigger();
    }
    // Sorting the empty list has already recorded a message. Dropping the record here lets the
    // final check for no messages judge the save alone.
    f.ui.clear_record();
    const QString path = dir.filePath(name);
    f.ui.answer_save(path);

    f.command(QStringLiteral("msa2"))->trigger();

    QCOMPARE(read_all(path), bytes);
    // The name must be the only entry, hidden files included, so a temporary file left behind by
    // the save would fail the row.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(g_save_path, path);
    QCOMPARE(f.ui.save_requests().size(), 1u);
    check_dialog_request(f.ui.save_requests()[0]);
    QVERIFY(f.ui.messages().empty());
}

void test_save_list::save_rewrites_the_remembered_file() {
    QTemporaryDir dir;
    form_fixture f;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    f.harvest(QStringLiteral("one@a.b"));
    f.ui.answer_save(path);
    f.command(QStringLiteral("msa2"))->trigger();
    f.harvest(QStringLiteral("two@a.b"));

    // No answer is queued for this Save: it has to take the path that Save As stored, which the
    // request count of 1 confirms below.
    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(read_all(path), QByteArray("one@a.b\r\ntwo@a.b\r\n"));
    QCOMPARE(f.ui.save_requests().size(), 1u);
    QVERIFY(f.ui.messages().empty());
    QCOMPARE(g_save_path, path);

    // New leaves the path: the next Save empties the file.
    f.command(QStringLiteral("mn"))->trigger();
    // The file shrinks from 18 bytes to 0 but must still exist, or read_all would return its
    // marker instead.
    f.command(QStringLiteral("msa"))->trigger();
    QCOMPARE(read_all(path), QByteArray());
    QCOMPARE(g_save_path, path);
}

void test_save_list::save_without_a_path_asks_and_cancel_keeps_none() {
    form_fixture f;
    f.harvest(QStringLiteral("one@a.b"));
    // An empty optional plays the user cancelling the dialog.
    f.ui.answer_save(std::nullopt);
    f.command(QStringLiteral("msa"))->trigger();
    QCOMPARE(f.ui.save_requests().size(), 1u);
    check_dialog_request(f.ui.save_requests()[0]);
    QCOMPARE(g_save_path, QString());

    // A cancelled Save As forgets a path remembered before.
    g_save_path = QStringLiteral("/remembered/before");
    f.ui.answer_save(std::nullopt);
    f.command(QStringLiteral("msa2"))->trigger();
    QCOMPARE(g_save_path, QString());
    QVERIFY(f.ui.messages().empty());
}

// Answering No brings the save dialog back instead of ending the command, so a single trigger
// consumes three answers: the path, No, and the cancel.
void test_save_list::existing_file_no_then_cancel() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(write_file(path, "old"));
    form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    // The path is remembered beforehand so that the empty g_save_path at the end shows the cancel
    // cleared it.
    g_save_path = path;
    f.ui.answer_save(path);
    f.ui.answer_message(message_answer::no);
    f.ui.answer_save(std::nullopt);

    f.command(QStringLiteral("msa2"))->trigger();

    QCOMPARE(read_all(path), QByteArray("old"));
    QCOMPARE(g_save_path, QString());
    QCOMPARE(f.ui.save_requests().size(), 2u);
    // The second dialog must ask just like the first, starting again in the application's folder
    // and not in that of the refused file.
    check_dialog_request(f.ui.save_requests()[1]);
    QCOMPARE(f.ui.messages().size(), 1u);
    const auto& asked = f.ui.messages()[0];
    QCOMPARE(asked.text, path + QStringLiteral(" exists, overwrite?"));
    QCOMPARE(asked.title, QStringLiteral("File Exists"));
    QCOMPARE(asked.icon, message_icon::none);
    QCOMPARE(asked.buttons, message_buttons::yes_no);
    QVERIFY(f.ui.all_answers_used());
}

void test_save_list::existing_file_yes_replaces_it() {
    QTemporaryDir dir;
    const QString old_path = dir.filePath(QStringLiteral("old.txt"));
    const QString path = dir.filePath(QStringLiteral("target.txt"));
    QVERIFY(write_file(old_path, "old"));
    // These 49 bytes are longer than the 9 that replace them, so a save that did not cut the file
    // would leave a visible tail.
    QVERIFY(write_file(path, "a much longer text than the list that replaces it"));
    form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    // No for the first file, then another existing file and Yes.
    f.ui.answer_save(old_path);
    f.ui.answer_message(message_answer::no);
    f.ui.answer_save(path);
    f.ui.answer_message(message_answer::yes);

    f.command(QStringLiteral("msa2"))->trigger();

    QCOMPARE(read_all(path), QByteArray("new@a.b\r\n"));
    QCOMPARE(read_all(old_path), QByteArray("old"));
    QCOMPARE(g_save_path, path);
    QCOMPARE(f.ui.messages().size(), 2u);
    // Message 0 asked about old.txt; this one must name the file picked second.
    QCOMPARE(f.ui.messages()[1].text, path + QStringLiteral(" exists, overwrite?"));
    QVERIFY(f.ui.all_answers_used());
}

void test_save_list::save_as_failure_data() {
    QTest::addColumn<QString>("target"); // "read-only", "missing folder" or "folder"
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file is not replaced") << "read-only"
                                                    << "read-only";
    QTest::newRow("folder that does not exist") << "missing folder"
                                                << "";
    QTest::newRow("path is a folder") << "folder"
                                      << "";
}

void test_save_list::save_as_failure() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("list.txt"));
    if (target == QLatin1String("read-only")) {
        QVERIFY(write_file(path, "old"));
        // The write bits go only after the old text is in place, since write_file needs them.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (target == QLatin1String("missing folder")) {
        path = dir.filePath(QStringLiteral("missing/list.txt"));
    } else {
        // The target is the temporary folder itself, so the path exists but cannot be opened as a
        // file.
        path = dir.path();
    }
    form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    g_save_path = QStringLiteral("/remembered/before");
    f.ui.answer_save(path);
    // Only the read-only row meets the overwrite question, and it comes before the error. The
    // other two rows go straight to the error box, as the check that all answers were used
    // confirms.
    if (target == QLatin1String("read-only")) {
        f.ui.answer_message(message_answer::yes);
    }
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("msa2"))->trigger();

    QVERIFY(f.ui.all_answers_used());
    // The error is the last message: in the read-only row the overwrite question sits before it.
    const auto& error = f.ui.messages().back();
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.icon, message_icon::error);
    QCOMPARE(error.buttons, message_buttons::ok);
    QVERIFY2(error.text.contains(path), qPrintable(error.text));
    QVERIFY2(error.text.contains(reason), qPrintable(error.text));
    QVERIFY2(error.text.size() > path.size() + 40, qPrintable(error.text)); // names a reason as well
    // A failed Save As forgets the earlier path, whereas a failed plain Save keeps it, as
    // save_failure_keeps_the_path checks.
    QCOMPARE(g_save_path, QString());
    if (target == QLatin1String("read-only")) {
        QCOMPARE(read_all(path), QByteArray("old"));
    }
    // Neither a partial target nor a hidden temporary file may remain after the failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             target == QLatin1String("read-only") ? QStringList{"list.txt"} : QStringList{});
}

void test_save_list::save_failure_keeps_the_path() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    form_fixture f;
    f.harvest(QStringLiteral("one@a.b"));
    f.ui.answer_save(path);
    f.command(QStringLiteral("msa2"))->trigger();
    // The file turns read-only only after the first save has created it and stored its path.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    f.harvest(QStringLiteral("two@a.b"));
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(f.ui.messages().size(), 1u);
    QCOMPARE(f.ui.messages()[0].title, QStringLiteral("Error"));
    QVERIFY(f.ui.messages()[0].text.contains(path));
    // The failed save must leave the earlier contents whole: the first address is still there and
    // the second is not.
    QCOMPARE(read_all(path), QByteArray("one@a.b\r\n"));
    QCOMPARE(g_save_path, path);
    QCOMPARE(f.ui.save_requests().size(), 1u);
}

// A file the user may write inside a folder the user may not: the list cannot go through
// a temporary file there, and must still be saved. Root may write into any folder, so as
// root the test acts with the file rights of "nobody" (setfsuid affects file access only).
void test_save_list::writable_file_in_a_closed_folder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/list.txt");
    QVERIFY(write_file(path, "old"));
    // This is mode 0755. The folder gets it without the write bits, 0555, so files in it can be
    // reached but none created or renamed.
    constexpr QFileDevice::Permissions everyone_reads =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir creates its folder for the owner alone; without this, "nobody" could not even
    // pass through it to the closed folder.
    QVERIFY(QFile::setPermissions(dir.path(), everyone_reads));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther));
    QVERIFY(QFile::setPermissions(folder, everyone_reads & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
    const bool as_root = ::geteuid() == 0;
    // The switch has to follow the permission changes above, because "nobody" does not own these
    // files and could not change their modes.
    if (as_root) {
        ::setfsuid(65534);
    }
    // Runs on every way out, including a failed check or the skip. Root's file rights come back
    // first, since the next call needs them, and the folder is reopened before dir, declared
    // earlier and so destroyed later, removes the tree.
    const auto back = qScopeGuard([&] {
        if (as_root) {
            ::setfsuid(0);
        }
        QFile::setPermissions(folder, everyone_reads);
    });
    // Proves that the folder is really closed. If the probe can be created, the test would show
    // nothing about the direct write, so it is skipped.
    if (write_file(folder + QStringLiteral("/probe"), "x")) {
        QSKIP("permission bits cannot close a folder for this user");
    }
    form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    g_save_path = path;

    f.command(QStringLiteral("msa"))->trigger();

    // The conditional keeps the description from indexing an empty list when there is no message.
    QVERIFY2(f.ui.messages().empty(), qPrintable(f.ui.messages().empty() ? QString() : f.ui.messages()[0].text));
    QCOMPARE(read_all(path), QByteArray("new@a.b\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

// The macro also creates the application object that applicationDirPath in check_dialog_request
// relies on.
QTEST_MAIN(test_save_list)
#include "test_save_list.moc"
