/*
 * Drives the Save and Save As commands of the main form against real files, then checks the bytes
 * on disk, the path remembered in g_save_path and the dialogs that were shown. Dialog answers are
 * queued before a command is triggered and are used up in that order. Two guard classes create a
 * full disk and a folder closed to the user and undo them in their destructors; where the system
 * does not allow this, the test is skipped. The remembered path is global and outlives a form, so
 * it is cleared before each test. The link and file mode tests call write_list_file directly,
 * without a form.
 */
#include "tests/support/main_form_fixture.h"

#include "ui/main_form/save_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file cannot
// pass for a saved empty list.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opening for writing creates a missing file and empties an existing one. That makes the function
// usable as a probe too: true for a new name means the folder accepts new files.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A failed QCOMPARE returns from this helper only, so the calling test is marked as failed but
// runs on. The expected start folder holds for a form built without folders of its own.
void check_dialog_request(const save_dialog_request& request) {
    QCOMPARE(request.title, QStringLiteral("Save to..."));
    QCOMPARE(request.filter, QStringLiteral("All Files (*.*)"));
    QCOMPARE(request.start_folder, QCoreApplication::applicationDirPath());
}

// Addresses enough for a saved list of at least `bytes` bytes.
QString addresses(int bytes) {
    QString text;
    for (int i = 0; text.size() < bytes; ++i) {
        // Five padded digits make each entry 22 characters long, the space included. In the saved
        // file "\r\n" replaces the space, which makes 23 bytes, so the file is never shorter than
        // the text. For 10000 the loop stops at 455 addresses, 10010 characters here and 10465
        // bytes when saved.
        text += QStringLiteral("user%1@example.com ").arg(i, 5, 10, QLatin1Char('0'));
    }
    return text;
}

// A small tmpfs of its own over a fresh folder, filled until little room is left: a real full
// disk, yet no real disk is touched. Only root may mount; where the mount is refused, mounted()
// is false and why() says so. The destructor unmounts, so a failed check cannot leave it behind.
class full_disk {
public:
    // Nothing is thrown: each early return leaves m_mounted false and a reason in m_why, which the
    // tests pass on to QSKIP.
    full_disk() {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            m_why = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        // The mount covers the temporary folder, so from here on its path leads to the tmpfs. The
        // size of 1 MiB keeps the filling short, and mode 0755 lets a user other than root pass
        // through to the files, which closed_folder depends on.
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m,mode=0755") != 0) {
            m_why =
                QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~full_disk() {
        // A plain umount fails while something on the disk is still in use; MNT_DETACH then takes
        // it out of the folder tree at once and lets it go when the last use ends. This body runs
        // before m_dir is destroyed, which matters because a folder cannot be removed while a disk
        // is mounted on it.
        if (m_mounted && ::umount(QFile::encodeName(m_dir.path()).constData()) != 0) {
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    full_disk(const full_disk&) = delete;
    full_disk& operator=(const full_disk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file_path(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk with the file "filler" until only `room` bytes, whole pages, are free.
    bool fill(off_t room) {
        // O_EXCL demands a new file, so a second fill() on the same disk returns false.
        const int fd = ::open(QFile::encodeName(file_path(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        static const char zeros[65536] = {};
        off_t size = 0;
        ssize_t n = 0;
        // A write near the end may be cut short, so the count that was really written is added,
        // not the size of the buffer. The loop goes on until a write fails outright.
        while ((n = ::write(fd, zeros, sizeof zeros)) > 0) {
            size += n;
        }
        // Only a failure for lack of space counts as full, and errno is read before another call
        // can change it. Requiring size >= room keeps the length given to ftruncate from going
        // below zero.
        const bool full = n < 0 && errno == ENOSPC && size >= room;
        // Cutting the tail off the filler gives its pages back. With room 4096, a filler of
        // 1044480 bytes shrinks to 1040384 and leaves one page of 4 KiB free.
        const bool ok = full && ::ftruncate(fd, size - room) == 0;
        // The close stands first in the condition so that the descriptor is closed even when the
        // filling failed.
        return ::close(fd) == 0 && ok;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// Shuts a folder to the user while a file in it stays writable for everyone. Root may write
// into any folder, so as root the guard acts with the file rights of "nobody" (setfsuid
// affects file access only) until it ends.
class closed_folder {
public:
    // The order matters: the permissions are changed while the process still has its own file
    // rights, because "nobody" may not change the mode of a file that root owns.
    closed_folder(const QString& folder, const QString& file) : m_folder(folder) {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                        QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther);
        // On Unix the Owner and User flags both stand for the owner's bits, so both write flags
        // have to go. Read and execute stay, which keeps the files inside within reach.
        QFile::setPermissions(folder, k_open & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser));
        if (m_as_root) {
            ::setfsuid(65534);
        }
        // Permission bits do not bind every user, so the result is tried out instead of assumed.
        // If the probe can be written, closed() is false and the caller skips its test.
        m_closed = !write_file(folder + QStringLiteral("/probe"), "x");
    }
    // The file rights come back first, since restoring the mode needs them. The folder must be
    // writable again before the temporary folder around it can be removed.
    ~closed_folder() {
        if (m_as_root) {
            ::setfsuid(0);
        }
        QFile::setPermissions(m_folder, k_open);
    }
    closed_folder(const closed_folder&) = delete;
    closed_folder& operator=(const closed_folder&) = delete;

    // False where permission bits cannot close a folder for this user.
    bool closed() const { return m_closed; }

private:
    // This is mode 0755. Group and others have no write bit even here, so as "nobody" the folder
    // is closed by these bits, and as its owner by the write bit that the constructor clears.
    static constexpr QFileDevice::Permissions k_open =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::ExeOther;
    QString m_folder;
    // Set before the constructor body runs and kept, so the constructor and destructor take the
    // same branch.
    bool m_as_root = ::geteuid() == 0;
    bool m_closed = false;
};

// The old list has 100 lines of 9 bytes, 900 in all, and fits into one page of the small disk. The
// new one has 2700 bytes and is given straight to write_list_file.
const QByteArray k_old_list = QByteArray("old@a.b\r\n").repeated(100);
const QByteArray k_new_list = QByteArray("new@a.b\r\n").repeated(300);

} // namespace

class test_save_list : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each of its data rows, so no row starts
    // with a path left by the one before.
    void init() { g_save_path.clear(); }

    void save_as_writes_the_text_of_te_data();
    void save_as_writes_the_text_of_te();
    void save_rewrites_the_remembered_file();
    void save_without_a_path_asks_and_cancel_keeps_none();
    void save_as_opens_where_a_list_can_go_data();
    void save_as_opens_where_a_list_can_go();
    void existing_file_no_then_cancel();
    void existing_file_yes_replaces_it();
    void save_as_failure_data();
    void save_as_failure();
    void save_failure_keeps_the_path();
    void writable_file_in_a_closed_folder();
    void full_disk_keeps_the_old_file_data();
    void full_disk_keeps_the_old_file();
    void full_disk_in_a_closed_folder_keeps_the_old_file();
    void save_through_a_link_data();
    void save_through_a_link();
    void save_gives_the_file_mode_data();
    void save_gives_the_file_mode();
};

void test_save_list::save_as_writes_the_text_of_te_data() {
    QTest::addColumn<QString>("clipboard"); // harvested first; "" for none
    QTest::addColumn<QString>("then");      // a command after the harvest, "" for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The addresses go in out of alphabetical order, which shows that saving by itself does not
    // sort.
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
    // The text is saved as it stands after the sort, so this file has 2 bytes where the untouched
    // empty list above gives 0.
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
    main_form_fixture f;
    if (!clipboard.isEmpty()) {
        f.harvest(clipboard);
    }
    // In the row with two addresses this answer stays unused, so this test cannot also demand that
    // all answers are used up.
    if (then == QLatin1String("mso")) {
        f.ui.answer_message(message_answer::ok); // only the empty list announces itself
    }
    if (!then.isEmpty()) {
        f.command(then)->trigger();
    }
    // The harvest and the sort may have left messages in the record. Clearing it here makes the
    // checks below count only what Save As shows.
    f.ui.clear_record();
    const QString path = dir.filePath(name);
    f.ui.answer_save(path);

    f.command(QStringLiteral("msa2"))->trigger();

    QCOMPARE(read_all(path), bytes);
    // Hidden files are listed as well, so a temporary file left beside the list would be noticed.
    // The row named "list" also shows that no extension is added.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(g_save_path, path);
    QCOMPARE(f.ui.save_requests().size(), 1u);
    check_dialog_request(f.ui.save_requests()[0]);
    QVERIFY(f.ui.messages().empty());
}

void test_save_list::save_rewrites_the_remembered_file() {
    QTemporaryDir dir;
    main_form_fixture f;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    f.harvest(QStringLiteral("one@a.b"));
    f.ui.answer_save(path);
    f.command(QStringLiteral("msa2"))->trigger();
    f.harvest(QStringLiteral("two@a.b"));

    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(read_all(path), QByteArray("one@a.b\r\ntwo@a.b\r\n"));
    QCOMPARE(f.ui.save_requests().size(), 1u);
    QVERIFY(f.ui.messages().empty());
    QCOMPARE(g_save_path, path);

    // New leaves the path: the next Save empties the file.
    f.command(QStringLiteral("mn"))->trigger();
    f.command(QStringLiteral("msa"))->trigger();
    QCOMPARE(read_all(path), QByteArray());
    QCOMPARE(g_save_path, path);
}

void test_save_list::save_without_a_path_asks_and_cancel_keeps_none() {
    main_form_fixture f;
    f.harvest(QStringLiteral("one@a.b"));
    // std::nullopt stands for a cancelled dialog. No path is remembered at this point, so Save has
    // to ask for one just as Save As does.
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

void test_save_list::save_as_opens_where_a_list_can_go_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QString>("expected");
    const QString build = QStringLiteral("/home/u/src/build");
    const QString work = QStringLiteral("/home/u/work");
    const QString home = QStringLiteral("/home/u");
    // The candidates are tried in the order program, work, home, and the first writable one wins.
    // Here all three are writable, so the program's folder is expected; in the next row "/usr/bin"
    // is not, and the work folder follows.
    QTest::newRow("run from its build tree") << build << QStringList{build, work, home} << build;
    QTest::newRow("installed, started in a writable folder") << "/usr/bin" << QStringList{work, home} << work;
    QTest::newRow("installed, started in a closed folder") << "/usr/bin" << QStringList{home} << home;
}

// Both Save As and a first Save open the dialog in the same folder, asked of the folders the
// window was given, whatever the test's own folders are.
void test_save_list::save_as_opens_where_a_list_can_go() {
    QFETCH(QString, program);
    QFETCH(QStringList, writable);
    QFETCH(QString, expected);
    // The folders are only names and the lambda decides which are writable, so nothing on the real
    // disk affects the result.
    main_form_fixture f({program, QStringLiteral("/home/u/work"), QStringLiteral("/home/u")},
                        [&](const QString& folder) { return writable.contains(folder); });
    // Two cancels are needed because each command opens one dialog. The cancelled Save As leaves
    // no path, so the Save after it must ask again.
    f.ui.answer_save(std::nullopt);
    f.ui.answer_save(std::nullopt);

    f.command(QStringLiteral("msa2"))->trigger();
    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(f.ui.save_requests().size(), 2u);
    for (const save_dialog_request& request : f.ui.save_requests()) {
        QCOMPARE(request.start_folder, expected);
        QCOMPARE(request.title, QStringLiteral("Save to..."));
    }
    QVERIFY(f.ui.all_answers_used());
}

void test_save_list::existing_file_no_then_cancel() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(write_file(path, "old"));
    main_form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    // The remembered path is the very file that is refused, so the check below shows that the
    // final cancel forgets the path even then.
    g_save_path = path;
    f.ui.answer_save(path);
    f.ui.answer_message(message_answer::no);
    f.ui.answer_save(std::nullopt);

    f.command(QStringLiteral("msa2"))->trigger();

    QCOMPARE(read_all(path), QByteArray("old"));
    QCOMPARE(g_save_path, QString());
    // "No" does not end the command: the dialog opens a second time, and only the cancel there
    // ends it.
    QCOMPARE(f.ui.save_requests().size(), 2u);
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
    // The old text is longer than the 9 bytes that replace it, so a file that was overwritten
    // without being shortened would keep a visible tail.
    QVERIFY(write_file(path, "a much longer text than the list that replaces it"));
    main_form_fixture f;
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
    QCOMPARE(f.ui.messages()[1].text, path + QStringLiteral(" exists, overwrite?"));
    QVERIFY(f.ui.all_answers_used());
}

void test_save_list::save_as_failure_data() {
    QTest::addColumn<QString>("target"); // "read-only", "missing folder" or "folder"
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file is not replaced") << "read-only"
                                                    << "read-only";
    // This reason and the next are the system's own texts for ENOENT and EISDIR, so they must
    // reach the user unchanged.
    QTest::newRow("folder that does not exist") << "missing folder"
                                                << "No such file or directory";
    QTest::newRow("path is a folder") << "folder"
                                      << "Is a directory";
}

void test_save_list::save_as_failure() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("list.txt"));
    if (target == QLatin1String("read-only")) {
        QVERIFY(write_file(path, "old"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (target == QLatin1String("missing folder")) {
        path = dir.filePath(QStringLiteral("missing/list.txt"));
    } else {
        path = dir.path();
    }
    main_form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    g_save_path = QStringLiteral("/remembered/before");
    f.ui.answer_save(path);
    // Only this target is an existing file, so only here does the overwrite question come before
    // the error. The answers must be queued in that order.
    if (target == QLatin1String("read-only")) {
        f.ui.answer_message(message_answer::yes);
    }
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("msa2"))->trigger();

    QVERIFY(f.ui.all_answers_used());
    const auto& error = f.ui.messages().back();
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.icon, message_icon::error);
    QCOMPARE(error.buttons, message_buttons::ok);
    QVERIFY2(error.text.contains(path), qPrintable(error.text));
    QVERIFY2(error.text.contains(reason), qPrintable(error.text));
    // In the wording that the full disk tests expect, the fixed part takes 34 characters beside
    // the path. More than 40 therefore leaves at least 7 for the reason.
    QVERIFY2(error.text.size() > path.size() + 40, qPrintable(error.text)); // names a reason as well
    QCOMPARE(g_save_path, QString());
    if (target == QLatin1String("read-only")) {
        QCOMPARE(read_all(path), QByteArray("old"));
    }
    // A failed save must leave no file behind, neither a partial list nor a temporary one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             target == QLatin1String("read-only") ? QStringList{"list.txt"} : QStringList{});
}

void test_save_list::save_failure_keeps_the_path() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    main_form_fixture f;
    f.harvest(QStringLiteral("one@a.b"));
    f.ui.answer_save(path);
    f.command(QStringLiteral("msa2"))->trigger();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    f.harvest(QStringLiteral("two@a.b"));
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(f.ui.messages().size(), 1u);
    QCOMPARE(f.ui.messages()[0].title, QStringLiteral("Error"));
    QVERIFY(f.ui.messages()[0].text.contains(path));
    QCOMPARE(read_all(path), QByteArray("one@a.b\r\n"));
    // A failed Save keeps its path, so the user can put the cause right and save again, whereas a
    // failed Save As forgets it. The single request, from the first Save As, shows that the
    // failure opened no dialog.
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
    constexpr QFileDevice::Permissions everyone_reads =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone. Without this step "nobody" could not
    // even reach the file inside.
    QVERIFY(QFile::setPermissions(dir.path(), everyone_reads));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther));
    QVERIFY(QFile::setPermissions(folder, everyone_reads & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        ::setfsuid(65534);
    }
    // Set up before the probe and the checks, so a skip or a failed check restores everything too.
    // The file rights return before the permissions, which could not be changed without them, and
    // all of it happens before dir removes the folder.
    const auto back = qScopeGuard([&] {
        if (as_root) {
            ::setfsuid(0);
        }
        QFile::setPermissions(folder, everyone_reads);
    });
    if (write_file(folder + QStringLiteral("/probe"), "x")) {
        QSKIP("permission bits cannot close a folder for this user");
    }
    main_form_fixture f;
    f.harvest(QStringLiteral("new@a.b"));
    g_save_path = path;

    f.command(QStringLiteral("msa"))->trigger();

    // The text for a failure may be built even when the check holds, so it must not index an empty
    // list of messages.
    QVERIFY2(f.ui.messages().empty(), qPrintable(f.ui.messages().empty() ? QString() : f.ui.messages()[0].text));
    QCOMPARE(read_all(path), QByteArray("new@a.b\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

void test_save_list::full_disk_keeps_the_old_file_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("list_bytes");
    QTest::addColumn<bool>("path_kept"); // Save keeps the path it wrote to; a failed Save As forgets it
    // Up to 16 KiB the list can sit in a write buffer until the file is closed, so the first
    // write to fail may be the last one.
    QTest::newRow("save as, list that fits a write buffer") << "msa2" << 10000 << false;
    // The lists come to 10465 and 41837 bytes when saved, one on each side of the 16 KiB buffer.
    QTest::newRow("save as, list larger than a write buffer") << "msa2" << 40000 << false;
    QTest::newRow("save to the remembered file") << "msa" << 10000 << true;
}

void test_save_list::full_disk_keeps_the_old_file() {
    QFETCH(QString, command);
    QFETCH(int, list_bytes);
    QFETCH(bool, path_kept);
    full_disk disk;
    if (!disk.mounted()) {
        QSKIP(qPrintable(disk.why()));
    }
    const QString path = disk.file_path(QStringLiteral("list.txt"));
    QVERIFY(write_file(path, k_old_list));
    // The old list must be in place before the disk is filled. The one free page and the page of
    // the old list hold 8192 bytes together, still less than the shortest new list with 10465, so
    // the save cannot succeed even by giving up the old file.
    QVERIFY(disk.fill(4096));
    main_form_fixture f;
    f.harvest(addresses(list_bytes));
    if (command == QLatin1String("msa2")) {
        g_save_path = QStringLiteral("/remembered/before");
        f.ui.answer_save(path);
        // Save As asks before it overwrites, so "yes" is queued ahead of the "ok" for the error.
        // Save to the remembered path asks nothing and needs only the "ok".
        f.ui.answer_message(message_answer::yes);
    } else {
        g_save_path = path;
    }
    f.ui.answer_message(message_answer::ok);

    f.command(command)->trigger();

    QVERIFY(f.ui.all_answers_used());
    const auto& error = f.ui.messages().back();
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.text, QStringLiteral("The list could not be saved to %1.\r\nNo space left on device").arg(path));
    QVERIFY(read_all(path) == k_old_list);
    QCOMPARE(g_save_path, path_kept ? path : QString());
    // The filler belongs to full_disk; any third name would be a leftover of the failed save.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "list.txt"}));
}

// Written in place, the old list would be cut at the first write that the disk refuses.
void test_save_list::full_disk_in_a_closed_folder_keeps_the_old_file() {
    full_disk disk;
    if (!disk.mounted()) {
        QSKIP(qPrintable(disk.why()));
    }
    const QString folder = disk.file_path(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/list.txt");
    QVERIFY(write_file(path, k_old_list));
    QVERIFY(disk.fill(4096));
    // The disk is filled first because the filler could not be created with the rights of
    // "nobody". Declared after disk, this guard ends before it, so the file rights are back when
    // the disk is unmounted.
    const closed_folder closed(folder, path);
    if (!closed.closed()) {
        QSKIP("permission bits cannot close a folder for this user");
    }
    main_form_fixture f;
    f.harvest(addresses(10000));
    g_save_path = path;
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("msa"))->trigger();

    QCOMPARE(f.ui.messages().size(), 1u);
    QCOMPARE(f.ui.messages()[0].text,
             QStringLiteral("The list could not be saved to %1.\r\nNo space left on device").arg(path));
    QVERIFY(read_all(path) == k_old_list);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

void test_save_list::save_through_a_link_data() {
    QTest::addColumn<QString>("target"); // what the link a/list.txt says
    QTest::addColumn<QString>("hop");    // what a second link a/hop.txt says, "" for none
    QTest::addColumn<bool>("real_exists");
    QTest::newRow("absolute link") << "<dir>/b/real.txt"
                                   << "" << true;
    // A relative target counts from the folder that holds the link, here a, and not from the
    // working folder of the process.
    QTest::newRow("relative link into another folder") << "../b/real.txt"
                                                       << "" << true;
    QTest::newRow("link to a link") << "hop.txt"
                                    << "../b/real.txt" << true;
    // The link leads nowhere at first, so the save must create b/real.txt at its far end.
    QTest::newRow("link to a file not there yet") << "../b/real.txt"
                                                  << "" << false;
}

// A link replaced by a plain file would part the list from every other path to it.
void test_save_list::save_through_a_link() {
    QFETCH(QString, target);
    QFETCH(QString, hop);
    QFETCH(bool, real_exists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")) && QDir(dir.path()).mkpath(QStringLiteral("b")));
    // The temporary folder has no name until the test runs, so the data row holds a mark for it.
    // The relative targets do not contain the mark and stay as they are.
    target.replace(QLatin1String("<dir>"), dir.path());
    const QString real = dir.filePath(QStringLiteral("b/real.txt"));
    if (real_exists) {
        QVERIFY(write_file(real, k_old_list));
    }
    const QString path = dir.filePath(QStringLiteral("a/list.txt"));
    QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0);
    if (!hop.isEmpty()) {
        QVERIFY(::symlink(QFile::encodeName(hop).constData(),
                          QFile::encodeName(dir.filePath(QStringLiteral("a/hop.txt"))).constData()) == 0);
    }

    const save_result result = write_list_file(path, QString::fromLatin1(k_new_list));

    QVERIFY2(result.ok, qPrintable(result.error));
    char said[4096] = {};
    // readlink adds no closing zero, so its count is passed on as the length. If the link had
    // become a plain file, readlink would return -1, Qt would read the zeroed buffer as an empty
    // string and the comparison would fail.
    QCOMPARE(QString::fromLocal8Bit(said, ::readlink(QFile::encodeName(path).constData(), said, sizeof said)), target);
    QVERIFY(read_all(real) == k_new_list);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("b"))).entryList(QDir::Files | QDir::Hidden), QStringList{"real.txt"});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("a"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
             hop.isEmpty() ? QStringList{"list.txt"} : (QStringList{"hop.txt", "list.txt"}));
}

void test_save_list::save_gives_the_file_mode_data() {
    QTest::addColumn<int>("old_mode"); // -1 for no old file
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("private old file stays private") << 0600 << 0022 << 0600;
    // A file newly created under umask 0022 gets 0644 at most, so the old mode 0666 has to be set
    // explicitly on whatever takes the old file's place.
    QTest::newRow("old file keeps bits the umask would clear") << 0666 << 0022 << 0666;
    // Without an old file the usual rule applies: 0666 with the bits of 0027 cleared is 0640.
    QTest::newRow("new file gets what the umask leaves") << -1 << 0027 << 0640;
}

void test_save_list::save_gives_the_file_mode() {
    QFETCH(int, old_mode);
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    if (old_mode >= 0) {
        QVERIFY(write_file(path, k_old_list));
        // chmod ignores the umask, so the old file has exactly the mode of the row.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(old_mode)) == 0);
    }
    // The umask belongs to the whole process, so the guard puts it back on every way out, before
    // the next row runs. The local variable hides the function of the same name, hence the leading
    // colons.
    const mode_t before = ::umask(mode_t(umask));
    const auto back = qScopeGuard([&] { ::umask(before); });

    const save_result result = write_list_file(path, QString::fromLatin1(k_new_list));

    QVERIFY2(result.ok, qPrintable(result.error));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask drops the file type from st_mode and keeps the permission bits together with the
    // setuid, setgid and sticky bits, so none of those may appear either.
    QCOMPARE(int(st.st_mode & 07777), mode);
    QVERIFY(read_all(path) == k_new_list);
}

QTEST_MAIN(test_save_list)
#include "test_save_list.moc"
