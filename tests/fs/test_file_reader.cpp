#include "fs/file_reader.h"
#include "tests/support/temp_tree.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

using namespace temp_tree;

namespace {

// Lets a call that waits for a writer go on, so that a wrong wait fails the row instead of
// hanging the test: unless released first, it runs rescue once, long after any call that does
// not wait would have returned. rescued() says whether rescue ran and found someone waiting.
class unblocker {
public:
    explicit unblocker(std::function<bool()> rescue)
        : m_thread([this, rescue = std::move(rescue)] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; })) {
                  m_rescued = rescue();
              }
          }) {}
    ~unblocker() { release(); }
    unblocker(const unblocker&) = delete;
    unblocker& operator=(const unblocker&) = delete;

    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_done.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // Valid after release.
    bool rescued() const { return m_rescued; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_released = false;
    bool m_rescued = false;
    std::thread m_thread;
};

// The descriptor the next open would get: a call that leaves one open moves it on.
int next_free_descriptor() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(fd);
    return fd;
}

// Writing end of the FIFO, opened only when a reader is there: true when one was.
bool open_writer_for_a_waiting_reader(const std::string& fifo) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

const std::string k_text = "0123456789";

} // namespace

class test_file_reader : public QObject {
    Q_OBJECT

private slots:
    void open_regular_file_by_kind_data();
    void open_regular_file_by_kind();
    void read_at_most_by_source_data();
    void read_at_most_by_source();
};

void test_file_reader::open_regular_file_by_kind_data() {
    QTest::addColumn<QString>("entry"); // what the path names
    QTest::addColumn<bool>("opens");
    QTest::addColumn<qint64>("size"); // bytes the open file holds
    QTest::newRow("regular file") << "file" << true << qint64(k_text.size());
    QTest::newRow("empty regular file") << "empty" << true << qint64(0);
    QTest::newRow("file larger than a chunk") << "large" << true << qint64(file_reader::k_chunk_size + 1);
    QTest::newRow("link to a regular file") << "link to file" << true << qint64(k_text.size());
    QTest::newRow("folder") << "folder" << false << qint64(0);
    // With no writer, an open that waits would wait for good.
    QTest::newRow("FIFO with no writer, without waiting") << "fifo" << false << qint64(0);
    QTest::newRow("FIFO with a writer") << "fifo with writer" << false << qint64(0);
    QTest::newRow("device") << "device" << false << qint64(0);
    QTest::newRow("missing") << "missing" << false << qint64(0);
    QTest::newRow("link that leads nowhere") << "dangling link" << false << qint64(0);
}

void test_file_reader::open_regular_file_by_kind() {
    QFETCH(QString, entry);
    QFETCH(bool, opens);
    QFETCH(qint64, size);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const std::string f = temp_path(tmp);
    write_file(f + "/file", k_text);
    write_file(f + "/empty", "");
    write_file(f + "/large", std::string(file_reader::k_chunk_size + 1, 'x'));
    make_link(f + "/file", f + "/link to file");
    make_dir(f + "/folder");
    make_fifo(f + "/fifo");
    make_link(f + "/gone", f + "/dangling link");
    int writer = -1;
    if (entry == QLatin1String("fifo with writer")) {
        // Open for reading and writing, a FIFO is open at once and has a writer.
        writer = ::open((f + "/fifo").c_str(), O_RDWR | O_CLOEXEC);
        QVERIFY(writer >= 0);
    }
    const auto close_writer = qScopeGuard([writer] {
        if (writer >= 0) {
            ::close(writer);
        }
    });
    const std::string path = entry == QLatin1String("device")             ? std::string("/dev/null")
                             : entry == QLatin1String("fifo with writer") ? f + "/fifo"
                                                                          : f + "/" + entry.toStdString();
    const int free_before = next_free_descriptor();

    unblocker guard([&] { return open_writer_for_a_waiting_reader(f + "/fifo"); });
    const int fd = open_regular_file(path);
    guard.release();

    QVERIFY2(!guard.rescued(), "the open waited for a writer");
    if (!opens) {
        QCOMPARE(fd, -1);
        QCOMPARE(next_free_descriptor(), free_before);
        return;
    }
    QVERIFY(fd >= 0);
    const int flags = ::fcntl(fd, F_GETFL);
    const int fd_flags = ::fcntl(fd, F_GETFD);
    std::string bytes(file_reader::k_chunk_size + 2, '\0');
    std::size_t got = 0;
    for (ssize_t n = 0; (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0;) {
        got += std::size_t(n);
    }
    ::close(fd);
    QCOMPARE(flags & O_ACCMODE, O_RDONLY);
    QVERIFY(fd_flags & FD_CLOEXEC);
    QCOMPARE(qint64(got), size);
    if (entry == QLatin1String("file") || entry == QLatin1String("link to file")) {
        QCOMPARE(bytes.substr(0, got), k_text);
    }
}

void test_file_reader::read_at_most_by_source_data() {
    QTest::addColumn<QString>("source"); // what the descriptor reads
    QTest::addColumn<int>("size");       // most bytes asked for
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("file, fewer bytes asked than it holds") << "file" << 4 << true << QByteArray("0123");
    QTest::newRow("file, more bytes asked than it holds") << "file" << 64 << true << QByteArray("0123456789");
    QTest::newRow("file at its end is empty, no error") << "file at end" << 64 << true << QByteArray();
    QTest::newRow("empty file") << "empty" << 64 << true << QByteArray();
    QTest::newRow("folder is a read error") << "folder" << 64 << false << QByteArray();
    QTest::newRow("pipe holding bytes gives what is there") << "pipe with bytes" << 64 << true << QByteArray("abc");
    // A descriptor that does not wait reports EAGAIN: an error, not a read to repeat.
    QTest::newRow("empty pipe that does not wait, without waiting") << "empty pipe" << 64 << false << QByteArray();
    QTest::newRow("pipe whose writer left is at its end") << "pipe without writer" << 64 << true << QByteArray();
    QTest::newRow("descriptor not open") << "closed" << 64 << false << QByteArray();
}

void test_file_reader::read_at_most_by_source() {
    QFETCH(QString, source);
    QFETCH(int, size);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const std::string f = temp_path(tmp);
    write_file(f + "/file", k_text);
    write_file(f + "/empty", "");
    int fd = -1;
    int pipe_ends[2] = {-1, -1};
    if (source.startsWith(QLatin1String("file")) || source == QLatin1String("empty")) {
        fd = ::open((f + (source == QLatin1String("empty") ? "/empty" : "/file")).c_str(), O_RDONLY | O_CLOEXEC);
        if (source == QLatin1String("file at end")) {
            QCOMPARE(::lseek(fd, 0, SEEK_END), off_t(k_text.size()));
        }
    } else if (source == QLatin1String("folder")) {
        fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else if (source.contains(QLatin1String("pipe"))) {
        QVERIFY(::pipe2(pipe_ends, O_NONBLOCK | O_CLOEXEC) == 0);
        fd = pipe_ends[0];
        if (source == QLatin1String("pipe with bytes")) {
            QCOMPARE(::write(pipe_ends[1], "abc", 3), ssize_t(3));
        } else if (source == QLatin1String("pipe without writer")) {
            ::close(pipe_ends[1]);
            pipe_ends[1] = -1;
        }
    }
    QVERIFY(fd >= 0 || source == QLatin1String("closed"));
    std::string buffer(std::size_t(size), '\0');

    // A read that went on after EAGAIN would spin until a byte came; one then comes.
    unblocker guard([&] { return pipe_ends[1] >= 0 && ::write(pipe_ends[1], "!", 1) == 1; });
    const std::optional<std::string_view> got = read_at_most(fd, buffer.data(), buffer.size());
    guard.release();

    if (pipe_ends[1] >= 0) {
        ::close(pipe_ends[1]);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    QVERIFY2(!guard.rescued(), "the read waited for bytes");
    QCOMPARE(got.has_value(), ok);
    if (ok) {
        QCOMPARE(QByteArray(got->data(), qsizetype(got->size())), bytes);
        QVERIFY(got->empty() || got->data() == buffer.data());
    }
}

QTEST_GUILESS_MAIN(test_file_reader)
#include "test_file_reader.moc"
