// Readers that take turns at a rotating disk: each gives a file's bytes exactly as its own
// reader would, whether the file fits in what a turn holds or not, and a turn always passes
// on, so that no other reader waits for ever behind a file read, failed or left open.

#include "fs/file_reader.h"
#include "pipeline/read_turns.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <thread>

namespace {

// A file reader that fails after its first chunks, as a disk with a bad block does.
class failing_reader final : public chunk_reader {
public:
    explicit failing_reader(int good_chunks) : m_good(good_chunks) {}
    bool open(const std::string& path) override {
        m_left = m_good;
        return m_inner.open(path);
    }
    std::optional<std::string_view> next() override {
        if (m_left-- <= 0) {
            return std::nullopt;
        }
        return m_inner.next();
    }
    void close() noexcept override { m_inner.close(); }

private:
    file_reader m_inner;
    int m_good;
    int m_left = 0;
};

std::string make_file(const QTemporaryDir& dir, const char* name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + i * 7 % 26);
    }
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Everything reader gives of path, and whether the read failed.
std::pair<std::string, bool> read_all(chunk_reader& reader, const std::string& path) {
    std::string got;
    if (!reader.open(path)) {
        return {got, true};
    }
    for (;;) {
        const std::optional<std::string_view> chunk = reader.next();
        if (!chunk) {
            reader.close();
            return {got, true};
        }
        if (chunk->empty()) {
            break;
        }
        got.append(*chunk);
    }
    reader.close();
    return {got, false};
}

} // namespace

class test_read_turns : public QObject {
    Q_OBJECT

private slots:
    void reads_what_the_file_holds_data();
    void reads_what_the_file_holds();
    void a_turn_passes_on_whatever_happens();
};

void test_read_turns::reads_what_the_file_holds_data() {
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("good_chunks"); // -1: no fault
    const qulonglong held = turn_reader::k_held;
    QTest::newRow("empty, in turn") << 0ULL << true << -1;
    QTest::newRow("small, in turn") << 1000ULL << true << -1;
    QTest::newRow("exactly what a turn holds") << held << true << -1;
    QTest::newRow("larger than a turn holds") << held * 2 + 12345 << true << -1;
    QTest::newRow("larger, turns off") << held * 2 + 12345 << false << -1;
    QTest::newRow("fails inside what a turn holds") << held << true << 1;
    QTest::newRow("fails past what a turn holds") << held * 4 << true << 3;
}

void test_read_turns::reads_what_the_file_holds() {
    QFETCH(qulonglong, size);
    QFETCH(bool, on);
    QFETCH(int, good_chunks);
    QTemporaryDir dir;
    const std::string path = make_file(dir, "f.txt", size);
    std::string expected;
    std::getline(std::ifstream(path, std::ios::binary), expected, '\0');

    read_turns turns;
    turns.set_on(on);
    std::unique_ptr<chunk_reader> inner;
    if (good_chunks >= 0) {
        inner = std::make_unique<failing_reader>(good_chunks);
    } else {
        inner = std::make_unique<file_reader>();
    }
    turn_reader reader(std::move(inner), turns);
    const auto [got, failed] = read_all(reader, path);
    QCOMPARE(failed, good_chunks >= 0);
    if (failed) {
        // What came before the failure is the file's head.
        QCOMPARE(got, expected.substr(0, got.size()));
        QCOMPARE(got.size(), std::size_t(good_chunks) * file_reader::k_chunk_size);
    } else {
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
    }
    // The turn was passed on: another reader opens at once.
    turn_reader other(std::make_unique<file_reader>(), turns);
    QVERIFY(other.open(path));
    other.close();
}

// A file that cannot be opened, one left open by a cancelled read, and one destroyed open:
// each passes its turn, or the reader behind it would wait for ever.
void test_read_turns::a_turn_passes_on_whatever_happens() {
    QTemporaryDir dir;
    const std::string big = make_file(dir, "big.txt", turn_reader::k_held * 2);
    read_turns turns;
    turns.set_on(true);
    turn_reader first(std::make_unique<file_reader>(), turns);
    QVERIFY(!first.open(dir.filePath("missing").toStdString()));
    QVERIFY(first.open(big));
    QVERIFY(first.next().has_value());
    // A second reader waits behind the open file until it closes.
    std::atomic<bool> second_opened{false};
    std::thread behind([&] {
        turn_reader second(std::make_unique<file_reader>(), turns);
        second_opened = second.open(big);
        // Destroyed with its file open and the turn held.
    });
    QTest::qWait(50);
    QVERIFY(!second_opened);
    first.close();
    behind.join();
    QVERIFY(second_opened);
    turn_reader third(std::make_unique<file_reader>(), turns);
    QVERIFY(third.open(big));
}

QTEST_GUILESS_MAIN(test_read_turns)
#include "test_read_turns.moc"
