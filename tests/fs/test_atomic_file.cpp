#include "fs/atomic_file.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const QByteArray k_old_list = QByteArray("old@a.b\r\n").repeated(100);
const QByteArray k_new_list = QByteArray("new@a.b\r\n").repeated(300);

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The real calls, except that the at-th call of one kind fails with error (EINTR: it is
// interrupted once and then let through) and that a write takes at most chunk bytes (0: all).
// "growing fallocate" fails as fallocate does on a file system that keeps the blocks it got.
class scripted_io final : public file_io {
public:
    scripted_io(const QString& call, int at, int error, int chunk)
        : m_call(call == QLatin1String("growing fallocate") ? QStringLiteral("fallocate") : call),
          m_grows(call == QLatin1String("growing fallocate")), m_at(at), m_error(error), m_chunk(chunk) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        m_open.insert(fd);
        if (fails("write")) {
            return -1;
        }
        return file_io::write(fd, data, m_chunk > 0 ? std::min(size, std::size_t(m_chunk)) : size);
    }
    int fsync(int fd) override {
        m_open.insert(fd);
        return fails("fsync") ? -1 : file_io::fsync(fd);
    }
    // Like Linux, the descriptor is gone even when close reports an error.
    int close(int fd) override {
        m_open.erase(fd);
        const int rc = file_io::close(fd);
        return fails("close") ? -1 : rc;
    }
    int fallocate(int fd, off_t size) override {
        m_open.insert(fd);
        if (!fails("fallocate")) {
            return file_io::fallocate(fd, size);
        }
        if (m_grows && ::ftruncate(fd, size) != 0) {
            return EBADF;
        }
        return m_error;
    }

    // True when every descriptor the writer used went back through close.
    bool all_closed() const { return m_open.empty(); }

private:
    bool fails(const char* call) {
        if (m_call != QLatin1String(call) || ++m_calls != m_at) {
            return false;
        }
        errno = m_error;
        return true;
    }

    QString m_call;
    bool m_grows;
    int m_at;
    int m_error;
    int m_chunk;
    int m_calls = 0;
    std::set<int> m_open;
};

// A socket file at path, left behind once its descriptor is closed, as a program that quits
// without removing its socket leaves one.
void make_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY2(path.size() < sizeof address.sun_path, path.c_str());
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    QVERIFY2(bound == 0, path.c_str());
}

} // namespace

class test_atomic_file : public QObject {
    Q_OBJECT

private slots:
    void replace_file_on_a_failing_call_data();
    void replace_file_on_a_failing_call();
    void overwrite_in_place_on_a_failing_call_data();
    void overwrite_in_place_on_a_failing_call();
    void replace_refusal_by_kind_data();
    void replace_refusal_by_kind();
};

void test_atomic_file::replace_file_on_a_failing_call_data() {
    QTest::addColumn<QString>("call"); // the call that is failed or interrupted, "" for none
    QTest::addColumn<int>("at");       // which call of its kind, from 1
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("chunk");      // most bytes one write takes, 0 for all
    QTest::addColumn<bool>("old_file");  // a file is there to be replaced
    QTest::addColumn<QString>("reason"); // "" when the save must succeed
    QTest::newRow("first write: no space") << "write" << 1 << ENOSPC << 0 << true << "No space left on device";
    QTest::newRow("write after short writes: I/O error") << "write" << 3 << EIO << 1000 << true << "Input/output error";
    QTest::newRow("write to a new file: no space") << "write" << 1 << ENOSPC << 0 << false << "No space left on device";
    QTest::newRow("fsync: I/O error") << "fsync" << 1 << EIO << 0 << true << "Input/output error";
    QTest::newRow("fsync: no space") << "fsync" << 1 << ENOSPC << 0 << true << "No space left on device";
    QTest::newRow("close: I/O error") << "close" << 1 << EIO << 0 << true << "Input/output error";
    QTest::newRow("close: quota exceeded") << "close" << 1 << EDQUOT << 0 << true << "Disk quota exceeded";
    QTest::newRow("short writes all land") << "" << 0 << 0 << 7 << true << "";
    QTest::newRow("interrupted write is repeated") << "write" << 2 << EINTR << 1000 << true << "";
    QTest::newRow("interrupted fsync is repeated") << "fsync" << 1 << EINTR << 0 << true << "";
    QTest::newRow("interrupted close is not repeated") << "close" << 1 << EINTR << 0 << true << "";
}

void test_atomic_file::replace_file_on_a_failing_call() {
    QFETCH(QString, call);
    QFETCH(int, at);
    QFETCH(int, error);
    QFETCH(int, chunk);
    QFETCH(bool, old_file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    if (old_file) {
        QVERIFY(write_file(path, k_old_list));
    }
    scripted_io io(call, at, error, chunk);

    const int result = replace_file(QFile::encodeName(path).toStdString(), view(k_new_list), io);

    if (reason.isEmpty()) {
        QCOMPARE(result, 0);
    } else {
        QCOMPARE(QString::fromLocal8Bit(error_text(result)), reason);
    }
    if (reason.isEmpty()) {
        QVERIFY(read_all(path) == k_new_list);
    } else if (old_file) {
        QVERIFY(read_all(path) == k_old_list);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             old_file || reason.isEmpty() ? QStringList{"list.txt"} : QStringList{});
    QVERIFY(io.all_closed());
}

void test_atomic_file::overwrite_in_place_on_a_failing_call_data() {
    QTest::addColumn<QString>("call"); // the call that is failed or interrupted, "" for none
    QTest::addColumn<int>("at");       // which call of its kind, from 1
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("chunk"); // most bytes one write takes, 0 for all
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("reason"); // "" when the save must succeed
    QTest::addColumn<bool>("old_kept");  // after a failure, the old bytes are all still there
    QTest::newRow("room refused: no space")
        << "fallocate" << 1 << ENOSPC << 0 << k_new_list << "No space left on device" << true;
    QTest::newRow("room refused after the file grew")
        << "growing fallocate" << 1 << ENOSPC << 0 << k_new_list << "No space left on device" << true;
    QTest::newRow("first write: I/O error") << "write" << 1 << EIO << 0 << k_new_list << "Input/output error" << true;
    QTest::newRow("fsync: I/O error") << "fsync" << 1 << EIO << 0 << k_new_list << "Input/output error" << false;
    QTest::newRow("close: I/O error") << "close" << 1 << EIO << 0 << k_new_list << "Input/output error" << false;
    QTest::newRow("interrupted reservation is repeated") << "fallocate" << 1 << EINTR << 0 << k_new_list << "" << false;
    QTest::newRow("short and interrupted writes all land") << "write" << 2 << EINTR << 100 << k_new_list << "" << false;
    QTest::newRow("shorter list cuts the old file off")
        << "" << 0 << 0 << 0 << QByteArray("new@a.b\r\n") << "" << false;
    QTest::newRow("empty list empties the file") << "" << 0 << 0 << 0 << QByteArray() << "" << false;
}

void test_atomic_file::overwrite_in_place_on_a_failing_call() {
    QFETCH(QString, call);
    QFETCH(int, at);
    QFETCH(int, error);
    QFETCH(int, chunk);
    QFETCH(QByteArray, list);
    QFETCH(QString, reason);
    QFETCH(bool, old_kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(write_file(path, k_old_list));
    scripted_io io(call, at, error, chunk);

    const int result = overwrite_file_in_place(QFile::encodeName(path).toStdString(), view(list), io);

    if (reason.isEmpty()) {
        QCOMPARE(result, 0);
    } else {
        QCOMPARE(QString::fromLocal8Bit(error_text(result)), reason);
    }
    if (reason.isEmpty()) {
        QVERIFY(read_all(path) == list);
    } else if (old_kept) {
        QVERIFY(read_all(path) == k_old_list);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
    QVERIFY(io.all_closed());
}

void test_atomic_file::replace_refusal_by_kind_data() {
    QTest::addColumn<QString>("entry"); // what the save would replace
    QTest::addColumn<QString>("refusal");
    const QString read_only = QStringLiteral("The file is read-only.");
    const QString device = QStringLiteral("The file is a device.");
    const QString not_regular = QStringLiteral("The file is not a regular file.");
    const QString none;
    QTest::newRow("writable plain file") << "writable" << none;
    // Root passes access(W_OK) for any file: the bits alone must refuse it.
    QTest::newRow("plain file with no write bits, whoever asks") << "read-only" << read_only;
    // Root may write a file some write bit allows; anyone else is held to the owner's bits.
    QTest::newRow("plain file only its group may write") << "group-writable" << (::geteuid() == 0 ? none : read_only);
    QTest::newRow("device") << "device" << device;
    QTest::newRow("FIFO") << "fifo" << not_regular;
    QTest::newRow("socket") << "socket" << not_regular;
    // The save itself meets these and names its own reason.
    QTest::newRow("missing file") << "missing" << none;
    QTest::newRow("folder") << "folder" << none;
    QTest::newRow("link that leads nowhere") << "dangling link" << none;
    QTest::newRow("link to a writable file") << "link to writable" << none;
    QTest::newRow("link to a read-only file") << "link to read-only" << read_only;
    QTest::newRow("link to a device") << "link to device" << device;
}

void test_atomic_file::replace_refusal_by_kind() {
    QFETCH(QString, entry);
    QFETCH(QString, refusal);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const std::string f = temp_tree::temp_path(tmp);
    temp_tree::write_file(f + "/writable", "old");
    temp_tree::write_file(f + "/read-only", "old");
    QVERIFY(::chmod((f + "/read-only").c_str(), 0444) == 0);
    temp_tree::write_file(f + "/group-writable", "old");
    QVERIFY(::chmod((f + "/group-writable").c_str(), 0464) == 0);
    temp_tree::make_fifo(f + "/fifo");
    make_socket(f + "/socket");
    temp_tree::make_dir(f + "/folder");
    temp_tree::make_link(f + "/gone", f + "/dangling link");
    temp_tree::make_link(f + "/writable", f + "/link to writable");
    temp_tree::make_link(f + "/read-only", f + "/link to read-only");
    temp_tree::make_link("/dev/null", f + "/link to device");
    const std::string path =
        entry == QLatin1String("device") ? std::string("/dev/null") : f + "/" + entry.toStdString();

    QCOMPARE(QString::fromStdString(replace_refusal(path)), refusal);
}

QTEST_GUILESS_MAIN(test_atomic_file)
#include "test_atomic_file.moc"
