// The run on worker threads against the run on one thread: the same list, counts, summary
// and box text for any tree, however the files are cut into chunks and ranges; a stop that
// leaves a prefix of the list; the end of the program with workers in flight.

#include "core/address_list.h"
#include "core/module1.h"
#include "fs/file_reader.h"
#include "fs/storage_kind.h"
#include "pipeline/document_reader.h"
#include "pipeline/file_run.h"
#include "tests/support/fake_list_box.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unordered_set>

using namespace temp_tree;
using strings = std::vector<std::string>;

namespace {

class host final : public file_run_host {
public:
    bool sub_folders() override { return cs; }
    std::string folder() override { return tfo; }
    void pump() override {
        ++pumps;
        if (on_pump) {
            on_pump();
        }
    }
    // With waits, the run sleeps here for its workers: the wait runs the events (a pump) and
    // then blocks until a worker's wake, as the window's event loop does.
    void wait(std::chrono::milliseconds at_most) override {
        pump();
        std::unique_lock lock(m_wake_mutex);
        m_woken_cv.wait_for(lock, at_most, [this] { return m_woken; });
        m_woken = false;
        ++waited;
    }
    bool sleeps() const noexcept override { return waits; }
    void wake() override {
        {
            const std::lock_guard lock(m_wake_mutex);
            m_woken = true;
        }
        m_woken_cv.notify_one();
    }
    bool stop_requested() override { return stop || (stop_when && stop_when()); }
    bool abandon_requested() override { return abandon; }
    void progress(std::int32_t files_read, const std::string&) override {
        last_files_read = files_read;
        reading = true;
    }
    void skipped(const std::string& path) override { skipped_paths.push_back(path); }

    bool cs = true;
    std::string tfo;
    bool stop = false;
    bool abandon = false;
    int pumps = 0;
    std::int32_t last_files_read = 0;
    bool reading = false; // the run has shown progress in reading files
    std::function<void()> on_pump;
    std::function<bool()> stop_when; // besides stop
    strings skipped_paths;
    bool waits = false; // the host has events to wait in
    int waited = 0;     // waits that returned

private:
    std::mutex m_wake_mutex;
    std::condition_variable m_woken_cv;
    bool m_woken = false;
};

// POSIX reads in chunks of any size, with the faults a disk can have: a file whose name holds
// "locked" cannot be opened, one whose name holds "broken" fails at its first read.
class small_chunk_reader final : public chunk_reader {
public:
    explicit small_chunk_reader(std::size_t chunk) : m_buffer(chunk) {}
    ~small_chunk_reader() override { close(); }

    bool open(const std::string& path) override {
        close();
        if (path.find("locked") != std::string::npos) {
            return false;
        }
        m_broken = path.find("broken") != std::string::npos;
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    std::optional<std::string_view> next() override {
        if (m_fd < 0 || m_broken) {
            return std::nullopt;
        }
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        return std::string_view(m_buffer.data(), static_cast<std::size_t>(n));
    }
    void close() noexcept override {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    bool seek(std::int64_t offset) override {
        // Every other reader reads its way to the range instead, as one that cannot seek must.
        if (m_buffer.size() % 2 == 0) {
            return false;
        }
        return m_fd >= 0 && ::lseek(m_fd, offset, SEEK_SET) == offset;
    }

private:
    std::vector<char> m_buffer;
    int m_fd = -1;
    bool m_broken = false;
};

// Texts whose addresses come from one pool, so that they repeat inside a file and across
// files, cut by every kind of separator, with runs of address characters too long to be a
// side and runs that hold no separator for longer than a range.
std::string random_text(std::mt19937& rng, std::size_t size, const strings& pool) {
    static constexpr std::string_view separators = " \n\r\t,;:<>\"()[]\x01\xe9\xff";
    static constexpr std::string_view address_chars = "abcxyzABZ019._-";
    std::string t;
    t.reserve(size + 64);
    while (t.size() < size) {
        const unsigned r = rng() % 100;
        if (r < 45) {
            t += pool[rng() % pool.size()];
        } else if (r < 52) {
            const std::size_t n = rng() % 8 == 0 ? 900 + rng() % 300 : 1 + rng() % 40;
            for (std::size_t i = 0; i < n; ++i) {
                t += address_chars[rng() % address_chars.size()];
            }
        } else if (r < 58) {
            t += '@';
        } else {
            t += separators[rng() % separators.size()];
        }
    }
    t.resize(size);
    return t;
}

strings address_pool(std::mt19937& rng, std::size_t n) {
    static constexpr std::string_view chars = "abcdefghij0123._-";
    strings pool;
    for (std::size_t i = 0; i < n; ++i) {
        std::string a;
        for (std::size_t k = 1 + rng() % 12; k > 0; --k) {
            a += chars[rng() % chars.size()];
        }
        a += '@';
        for (std::size_t k = 1 + rng() % 12; k > 0; --k) {
            a += chars[rng() % chars.size()];
        }
        a += rng() % 2 == 0 ? ".com" : ".example.org";
        pool.push_back(a);
    }
    return pool;
}

struct tree_shape {
    int files = 0;
    std::size_t max_size = 0;
    bool faults = false; // some files locked or broken
};

// A tree of two levels; returns its root.
std::string make_tree(const QTemporaryDir& dir, std::uint32_t seed, const tree_shape& shape) {
    std::mt19937 rng(seed);
    const strings pool = address_pool(rng, 40);
    const std::string root = temp_path(dir);
    make_dir(root + "/sub");
    make_dir(root + "/sub/deeper");
    static const char* const folders[] = {"", "/sub", "/sub/deeper"};
    static const char* const kinds[] = {".txt", ".eml", ".TXT", ".log"};
    for (int i = 0; i < shape.files; ++i) {
        std::string name = std::string(folders[rng() % 3]) + "/f" + std::to_string(i);
        if (shape.faults && rng() % 7 == 0) {
            name += rng() % 2 == 0 ? "_locked" : "_broken";
        }
        name += kinds[rng() % 4];
        // Sizes from nothing up, most small, some near the largest.
        const std::size_t size =
            rng() % 5 == 0 ? shape.max_size - rng() % (shape.max_size / 4 + 1) : rng() % (shape.max_size / 8 + 2);
        write_file(root + name, random_text(rng, size, pool));
    }
    return root;
}

struct outcome {
    std::string list;
    std::string box;
    std::string summary;
    std::int32_t found = 0;
    strings skipped;
};

outcome run(const std::string& root, const strings& entries, file_run_options options) {
    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    const file_run_result r = run_file_extraction(entries, box, h, options);
    return {copy_text(g_emails), box.text(), status_summary(r.found, r.added, g_total), r.found, h.skipped_paths};
}

// Counts the readers open at once; each read takes a while, so that readers left free to
// overlap do.
struct open_counts {
    std::mutex mutex;
    int open = 0;
    int most = 0;
    std::set<std::thread::id> threads; // that opened a file
};
class counting_reader final : public chunk_reader {
public:
    explicit counting_reader(open_counts& c) : m_counts(c), m_inner(1000) {}
    bool open(const std::string& path) override {
        {
            const std::lock_guard lock(m_counts.mutex);
            m_counts.most = std::max(m_counts.most, ++m_counts.open);
            m_counts.threads.insert(std::this_thread::get_id());
        }
        m_open = true;
        return m_inner.open(path);
    }
    std::optional<std::string_view> next() override {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return m_inner.next();
    }
    void close() noexcept override {
        if (m_open) {
            m_open = false;
            const std::lock_guard lock(m_counts.mutex);
            --m_counts.open;
        }
        m_inner.close();
    }

private:
    open_counts& m_counts;
    small_chunk_reader m_inner;
    bool m_open = false;
};

// A press of Stop and what the readers did around it. The host answers that Stop was asked
// once due says so; the readers of every thread count the chunks they hand out after that.
// With workers, a chunk asked for past hold_from waits until the run reads its clock after
// the press, which it does only once it has told the workers to stop: each worker then hands
// out at most the one chunk it was asking for, however the threads are scheduled.
struct stop_press {
    std::function<bool()> due;
    // From this chunk on a chunk asked for waits for the press, so that the workers cannot
    // read the whole text before the run has answered; -1 for never (one thread).
    int hold_from = -1;
    std::atomic<int> chunks{0}; // asked for in all
    std::atomic<bool> pressed{false};
    int chunks_at_press = -1;
    std::atomic<int> after{0}; // handed out after the press
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    bool held_too_long = false;

    bool answer() {
        if (!pressed && due()) {
            chunks_at_press = chunks;
            pressed = true;
        }
        return pressed;
    }
    void chunk_asked() {
        const int k = ++chunks;
        if (hold_from >= 0 && k > hold_from) {
            std::unique_lock lock(mutex);
            // Only a run that never answers the press, or never reads its clock after it,
            // keeps a chunk waiting this long; the test then fails instead of hanging.
            if (!cv.wait_for(lock, std::chrono::seconds(10), [this] { return released; })) {
                held_too_long = true;
                released = true;
            }
        }
        if (pressed) {
            ++after;
        }
    }
    void clock_read() {
        if (pressed) {
            {
                const std::lock_guard lock(mutex);
                released = true;
            }
            cv.notify_all();
        }
    }
};

// POSIX reads of a fixed chunk, each one counted by press.
class pressed_reader final : public chunk_reader {
public:
    pressed_reader(stop_press& press, std::size_t chunk) : m_press(press), m_buffer(chunk) {}
    ~pressed_reader() override { close(); }
    bool open(const std::string& path) override {
        close();
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    std::optional<std::string_view> next() override { return next_at_most(m_buffer.size()); }
    std::optional<std::string_view> next_at_most(std::size_t bytes) override {
        m_press.chunk_asked();
        const ssize_t n = ::read(m_fd, m_buffer.data(), std::min(bytes, m_buffer.size()));
        if (n < 0) {
            return std::nullopt;
        }
        return std::string_view(m_buffer.data(), static_cast<std::size_t>(n));
    }
    bool seek(std::int64_t offset) override { return m_fd >= 0 && ::lseek(m_fd, offset, SEEK_SET) == offset; }
    void close() noexcept override {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    stop_press& m_press;
    std::vector<char> m_buffer;
    int m_fd = -1;
};

// A document whose text is its bytes, handed to the sink a chunk at a time.
class pressed_document final : public document_reader {
public:
    pressed_document(stop_press& press, std::size_t chunk) : m_reader(press, chunk) {}
    outcome read(const std::string& path, text_sink& sink) override {
        if (!m_reader.open(path)) {
            return outcome::unreadable;
        }
        for (;;) {
            const std::optional<std::string_view> piece = m_reader.next();
            if (!piece || piece->empty()) {
                m_reader.close();
                return outcome::read;
            }
            if (!sink.text(*piece)) {
                m_reader.close();
                return outcome::stopped;
            }
        }
    }

private:
    pressed_reader m_reader;
};

bool separates(char c) {
    return c != '@' && !module1::is_email_char(c);
}

// The length of the prefix of text, ending just past a separator or at the text's end, whose
// scan is list; -1 when none is. A prefix that ends so holds only whole addresses, and their
// count only grows with its length.
std::int64_t prefix_scanned(const std::string& text, const strings& list) {
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (separates(text[i])) {
            ends.push_back(i + 1);
        }
    }
    ends.push_back(text.size());
    const auto scan = [&text](std::size_t n) { return module1::extract_emails(std::string_view(text).substr(0, n)); };
    std::size_t lo = 0;
    std::size_t hi = ends.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (scan(ends[mid]).size() < list.size()) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return scan(ends[lo]) == list ? static_cast<std::int64_t>(ends[lo]) : -1;
}

// The prefix of text up to its last separator within the first n bytes, past it.
std::size_t settled_end(const std::string& text, std::size_t n) {
    n = std::min(n, text.size());
    while (n > 0 && !separates(text[n - 1])) {
        --n;
    }
    return n;
}

// About 1.5 MB of addresses, each once, cut by separators of every width, so that the edges
// of chunks and ranges fall inside addresses, on their "@" and between them.
std::string unique_addresses_text() {
    static constexpr std::string_view separators[] = {" ", "\r\n", ", ", "<", "> ", ";\t", "\xe9", "   "};
    std::string t;
    for (int i = 0; t.size() < 1500000; ++i) {
        t += "user.";
        t += std::to_string(i);
        t += i % 3 == 0 ? "@mail.example.org" : "@h" + std::to_string(i % 97) + ".com";
        t += separators[static_cast<std::size_t>(i) % std::size(separators)];
    }
    return t;
}

file_run_options one_thread() {
    file_run_options o;
    o.threads = 1;
    return o;
}

// Each address once, in the order of its first occurrence.
strings first_occurrences(strings::const_iterator from, strings::const_iterator to) {
    strings first;
    std::unordered_set<std::string> seen;
    for (auto i = from; i != to; ++i) {
        if (seen.insert(*i).second) {
            first.push_back(*i);
        }
    }
    return first;
}

// The list as g_emails holds it: one empty slot when there is none.
strings as_listed(strings addresses) {
    return addresses.empty() ? strings{""} : addresses;
}

// Every address the one-thread run meets, repeats included, in the order of the run's text:
// each file's text as one reader read it, scanned whole. from gets, for each address, the
// path of the file it is in.
strings run_text_addresses(const std::string& root, const strings& entries, strings* from = nullptr) {
    struct recorder final : public chunk_reader {
        file_reader inner;
        strings texts;
        strings paths;
        bool open(const std::string& path) override {
            texts.emplace_back();
            paths.push_back(path);
            return inner.open(path);
        }
        std::optional<std::string_view> next() override {
            const auto c = inner.next();
            if (c) {
                texts.back().append(*c);
            }
            return c;
        }
        void close() noexcept override { inner.close(); }
    } rec;
    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    file_run_options o = one_thread();
    o.reader = &rec;
    run_file_extraction(entries, box, h, o);
    strings all;
    for (std::size_t i = 0; i < rec.texts.size(); ++i) {
        const strings found = module1::extract_emails(std::string_view(rec.texts[i]));
        all.insert(all.end(), found.begin(), found.end());
        if (from != nullptr) {
            from->insert(from->end(), found.size(), rec.paths[i]);
        }
    }
    return all;
}

// What the list is to know of where each address of text came from, from[i] the file of text[i].
std::map<std::string, address_origin> origins_of(const strings& text, const strings& from) {
    std::map<std::string, address_origin> origins;
    std::map<std::string, std::set<std::string>> files;
    for (std::size_t i = 0; i < text.size(); ++i) {
        address_origin& o = origins[text[i]];
        ++o.occurrences;
        files[text[i]].insert(from[i]);
    }
    for (auto& [address, o] : origins) {
        o.files = static_cast<std::uint32_t>(files[address].size());
    }
    return origins;
}

// The first file of each address of text.
std::map<std::string, std::string> first_files(const strings& text, const strings& from) {
    std::map<std::string, std::string> first;
    for (std::size_t i = 0; i < text.size(); ++i) {
        first.try_emplace(text[i], from[i]);
    }
    return first;
}

// Where g_emails' addresses came from, as the list tells it, against what the text says.
bool origins_agree(const std::map<std::string, address_origin>& expected,
                   const std::map<std::string, std::string>& first, std::string& why) {
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        if (g_emails[i].empty()) {
            continue;
        }
        const address_origin o = origin_of(i);
        const address_origin& e = expected.at(g_emails[i]);
        const std::string_view source = source_text(o.first_source);
        if (o.occurrences != e.occurrences || o.files != e.files || source != first.at(g_emails[i])) {
            why = g_emails[i] + ": " + std::to_string(o.occurrences) + " in " + std::to_string(o.files) + " from " +
                  std::string(source) + ", not " + std::to_string(e.occurrences) + " in " + std::to_string(e.files) +
                  " from " + first.at(g_emails[i]);
            return false;
        }
    }
    return true;
}

enum class mid_run { nothing, new_list, sort, stop };

} // namespace

class test_parallel_run : public QObject {
    Q_OBJECT

private slots:
    void matches_one_thread_data();
    void matches_one_thread();
    void thread_counts_of_one_path_data();
    void thread_counts_of_one_path();
    void stop_leaves_a_prefix();
    void closing_ends_the_workers();
    void one_reader_for_a_rotating_disk();
    void threads_given_outright_read_a_rotating_disk_in_parallel();
    void new_mid_run_with_repeats_in_flight();
    void pumps_while_merging_data();
    void pumps_while_merging();
    void stop_inside_a_large_file_data();
    void stop_inside_a_large_file();
};

void test_parallel_run::matches_one_thread_data() {
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("max_size");
    QTest::addColumn<int>("chunk"); // 0: the program's own reader
    QTest::addColumn<int>("range");
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<bool>("faults");

    QTest::newRow("byte chunks, byte ranges") << 1U << 40 << 600 << 1 << 1 << 4U << false;
    QTest::newRow("odd chunks, ranges of 7") << 2U << 60 << 3000 << 3 << 7 << 3U << false;
    QTest::newRow("chunks and ranges that do not divide") << 3U << 50 << 40000 << 1000 << 4093 << 8U << false;
    QTest::newRow("ranges shorter than a run without separators") << 4U << 30 << 20000 << 64 << 300 << 5U << false;
    QTest::newRow("files of MiBs, ranges of 256 KiB") << 5U << 12 << 3 << 0 << 256 * 1024 << 6U << false;
    QTest::newRow("locked and broken files") << 6U << 80 << 5000 << 17 << 1000 << 4U << true;
    QTest::newRow("two threads") << 7U << 40 << 9000 << 256 << 512 << 2U << true;
    QTest::newRow("more threads than files") << 8U << 3 << 9000 << 100 << 2000 << 16U << false;
}

void test_parallel_run::matches_one_thread() {
    QFETCH(std::uint32_t, seed);
    QFETCH(int, files);
    QFETCH(int, max_size);
    QFETCH(int, chunk);
    QFETCH(int, range);
    QFETCH(unsigned, threads);
    QFETCH(bool, faults);

    QTemporaryDir dir;
    // A max_size below 16 is in MiB.
    const std::size_t largest = max_size < 16 ? std::size_t(max_size) << 20 : std::size_t(max_size);
    const std::string root = make_tree(dir, seed, {files, largest, faults});
    // Patterns that meet the same files more than once, across entries and case.
    const strings entries = {"*.txt", "*.*", "f1*", "*.TXT"};

    // One thread reads through one reader object, as the run always did; the workers each
    // through one of their own.
    file_run_options single = one_thread();
    small_chunk_reader single_reader(std::size_t(chunk > 0 ? chunk : 1));
    if (chunk > 0) {
        single.reader = &single_reader;
    }
    const outcome expected = run(root, entries, single);

    file_run_options parallel;
    if (chunk > 0) {
        parallel.make_reader = [chunk] { return std::make_unique<small_chunk_reader>(std::size_t(chunk)); };
    }
    parallel.threads = threads;
    parallel.range_size = range;
    parallel.one_reader_for = [](const std::string&) { return false; };
    const outcome got = run(root, entries, parallel);

    QVERIFY(expected.found > 0);
    QCOMPARE(got.list, expected.list);
    QCOMPARE(got.box, expected.box);
    QCOMPARE(got.summary, expected.summary);
    QCOMPARE(got.skipped, expected.skipped);
    if (faults) {
        QVERIFY(!expected.skipped.empty());
    }
}

void test_parallel_run::thread_counts_of_one_path_data() {
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("max_size");
    QTest::addColumn<int>("chunk"); // 0: the program's own reader
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("action"); // a mid_run, at the second pump
    QTest::addColumn<bool>("waits"); // the host sleeps in its events while the workers read

    const auto n = [](mid_run m) { return static_cast<int>(m); };
    QTest::newRow("byte chunks and ranges, nothing mid-run")
        << 21U << 30 << 500 << 1 << 1 << n(mid_run::nothing) << false;
    QTest::newRow("byte chunks, New mid-run") << 22U << 30 << 500 << 1 << 3 << n(mid_run::new_list) << true;
    QTest::newRow("odd chunks, sort mid-run") << 23U << 50 << 3000 << 7 << 100 << n(mid_run::sort) << true;
    QTest::newRow("odd chunks, Stop mid-run") << 24U << 50 << 3000 << 5 << 64 << n(mid_run::stop) << false;
    QTest::newRow("large chunks, New mid-run, waits in events")
        << 25U << 40 << 40000 << 1000 << 4093 << n(mid_run::new_list) << true;
    QTest::newRow("own reader, sort mid-run") << 26U << 20 << 200000 << 0 << 65536 << n(mid_run::sort) << false;
    QTest::newRow("own reader, Stop mid-run, waits in events")
        << 27U << 20 << 200000 << 0 << 8192 << n(mid_run::stop) << true;
    QTest::newRow("small chunks, nothing mid-run, waits in events")
        << 28U << 60 << 4000 << 3 << 50 << n(mid_run::nothing) << true;
}

// One path at 1, 2 and 15 threads, and with one reader for a rotating disk, over a random
// tree: with nothing done mid-run each gives the first occurrences of the run's text; New
// mid-run leaves those of a suffix of it, a sort the same addresses, Stop those of a prefix,
// and the counts and the box agree with the list every time.
void test_parallel_run::thread_counts_of_one_path() {
    QFETCH(std::uint32_t, seed);
    QFETCH(int, files);
    QFETCH(int, max_size);
    QFETCH(int, chunk);
    QFETCH(int, range);
    QFETCH(int, action);
    QFETCH(bool, waits);
    const auto what = static_cast<mid_run>(action);

    QTemporaryDir dir;
    const std::string root = make_tree(dir, seed, {files, std::size_t(max_size), false});
    const strings entries = {"*.txt", "*.*"};
    strings from;
    const strings text = run_text_addresses(root, entries, &from);
    QVERIFY(text.size() > 20);
    const strings whole = first_occurrences(text.begin(), text.end());
    const auto origins = origins_of(text, from);
    const auto first = first_files(text, from);
    // Addresses met in several files, so that files counts more than one somewhere.
    QVERIFY(what == mid_run::new_list ||
            std::any_of(origins.begin(), origins.end(), [](const auto& o) { return o.second.files > 1; }));

    struct mode {
        const char* name;
        unsigned threads;
        bool rotating;
    };
    for (const mode m : {mode{"1 thread", 1, false}, mode{"2 threads", 2, false}, mode{"15 threads", 15, false},
                         mode{"15 threads, a rotating disk", 15, true}}) {
        reset_list();
        fake_list_box box;
        host h;
        h.tfo = root;
        h.waits = waits;
        h.on_pump = [&h, &box, what] {
            if (h.pumps != 2) {
                return;
            }
            if (what == mid_run::new_list) {
                new_list(box);
            } else if (what == mid_run::sort && !g_emails[0].empty()) {
                replace_emails(module1::sort_emails(g_emails, 1));
                box.set_text(copy_text(g_emails));
            } else if (what == mid_run::stop) {
                h.stop = true;
            }
        };
        file_run_options o;
        o.threads = m.threads;
        o.range_size = range;
        o.pump_interval = std::chrono::milliseconds(0);
        if (chunk > 0) {
            o.make_reader = [chunk] { return std::make_unique<small_chunk_reader>(std::size_t(chunk)); };
        }
        o.one_reader_for = [rotating = m.rotating](const std::string&) { return rotating; };
        const file_run_result r = run_file_extraction(entries, box, h, o);
        const std::string at = m.name;

        QVERIFY2(h.pumps >= 2, at.c_str());
        QCOMPARE(box.text(), g_emails[0].empty() ? std::string() : copy_text(g_emails));
        if (what == mid_run::stop) {
            QVERIFY2(r.stopped, at.c_str());
            QVERIFY2(std::size_t(r.found) <= text.size(), at.c_str());
            const strings kept = first_occurrences(text.begin(), text.begin() + r.found);
            QVERIFY2(g_emails == as_listed(kept), at.c_str());
            QCOMPARE(r.added, std::int32_t(kept.size()));
            continue;
        }
        QVERIFY2(!r.stopped, at.c_str());
        QCOMPARE(std::size_t(r.found), text.size());
        if (what != mid_run::new_list) {
            // However the text was cut into chunks, ranges and threads, and across a sort.
            std::string why;
            QVERIFY2(origins_agree(origins, first, why), (at + ": " + why).c_str());
        }
        if (what == mid_run::nothing) {
            QVERIFY2(g_emails == whole, at.c_str());
            QCOMPARE(r.added, std::int32_t(whole.size()));
        } else if (what == mid_run::sort) {
            strings listed = g_emails;
            strings expected = whole;
            std::sort(listed.begin(), listed.end());
            std::sort(expected.begin(), expected.end());
            QVERIFY2(listed == expected, at.c_str());
            QCOMPARE(r.added, std::int32_t(whole.size()));
        } else {
            // The list is what the text from some point on gives: look for that point.
            bool suffix = false;
            for (std::size_t c = 0; c <= text.size() && !suffix; ++c) {
                if (c == text.size() || text[c] == g_emails[0] || g_emails[0].empty()) {
                    suffix = g_emails == as_listed(first_occurrences(text.begin() + std::ptrdiff_t(c), text.end()));
                }
            }
            QVERIFY2(suffix, at.c_str());
            QCOMPARE(g_total, std::int32_t(g_emails[0].empty() ? 0 : g_emails.size()));
        }
    }
}

// Esc from the pump part way: the list is the first occurrences of the addresses of the first
// k files read, for some k, and the summary counts exactly those.
void test_parallel_run::stop_leaves_a_prefix() {
    QTemporaryDir dir;
    const std::string root = make_tree(dir, 11, {120, 64 * 1024, false});
    const strings entries = {"*.*"};

    // The addresses of each file in the one-thread run's order, from one run per file.
    std::vector<strings> per_file;
    {
        reset_list();
        fake_list_box box;
        host h;
        h.tfo = root;
        struct recorder final : public chunk_reader {
            file_reader inner;
            std::vector<std::string> texts;
            bool open(const std::string& path) override {
                texts.emplace_back();
                return inner.open(path);
            }
            std::optional<std::string_view> next() override {
                const auto c = inner.next();
                if (c) {
                    texts.back().append(*c);
                }
                return c;
            }
            void close() noexcept override { inner.close(); }
        } rec;
        file_run_options o = one_thread();
        o.reader = &rec;
        run_file_extraction(entries, box, h, o);
        for (const std::string& t : rec.texts) {
            per_file.push_back(module1::extract_emails(std::string_view(t)));
        }
    }
    QVERIFY(per_file.size() > 100);

    for (int stop_at : {1, 3, 8}) {
        reset_list();
        fake_list_box box;
        host h;
        h.tfo = root;
        h.on_pump = [&h, stop_at] { h.stop = h.pumps >= stop_at; };
        file_run_options o;
        o.threads = 4;
        o.pump_interval = std::chrono::milliseconds(0);
        o.range_size = 4096;
        o.one_reader_for = [](const std::string&) { return false; };
        const file_run_result r = run_file_extraction(entries, box, h, o);
        QVERIFY(r.stopped);

        // The k files whose addresses the run took in, whole.
        strings all;
        std::size_t k = 0;
        while (static_cast<std::int64_t>(all.size()) < r.found && k < per_file.size()) {
            all.insert(all.end(), per_file[k].begin(), per_file[k].end());
            ++k;
        }
        QCOMPARE(static_cast<std::int64_t>(all.size()), std::int64_t{r.found});
        QVERIFY2(k < per_file.size(), "a stop from the first pumps left files unread");
        strings first;
        std::unordered_set<std::string> seen;
        for (const std::string& a : all) {
            if (seen.insert(a).second) {
                first.push_back(a);
            }
        }
        const strings listed = first.empty() ? strings{""} : first;
        QCOMPARE(g_emails, listed);
        QCOMPARE(std::int64_t{r.added}, static_cast<std::int64_t>(first.size()));
        QCOMPARE(g_total, r.added);
    }
}

// The program ending at a pump with the workers busy on large files: the run returns at
// once, the file being merged dropped, the workers joined (the sanitizer build sees any
// leak or use after free).
void test_parallel_run::closing_ends_the_workers() {
    QTemporaryDir dir;
    const std::string root = make_tree(dir, 12, {24, std::size_t{2} << 20, false});
    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    int pumps_reading = 0;
    int pumps_at_end = 0;
    h.on_pump = [&] {
        pumps_reading += h.reading ? 1 : 0;
        if (pumps_reading == 2) {
            h.abandon = true;
            pumps_at_end = h.pumps;
        }
    };
    file_run_options o;
    o.threads = 8;
    o.pump_interval = std::chrono::milliseconds(0);
    o.progress_interval = std::chrono::milliseconds(0);
    o.range_size = 64 * 1024;
    o.make_reader = [] { return std::make_unique<small_chunk_reader>(4097); };
    o.one_reader_for = [](const std::string&) { return false; };
    const file_run_result r = run_file_extraction({"*.*"}, box, h, o);
    QVERIFY(r.stopped);
    QVERIFY(h.abandon);
    QCOMPARE(h.pumps, pumps_at_end);
    QVERIFY2(h.last_files_read < 20, "the run read on past the end of the program");
    // What was merged is in the list and the box alike.
    QCOMPARE(box.text(), copy_text(g_emails) == "\r\n" ? std::string() : copy_text(g_emails));
}

// Storage that reports a rotating disk is read by one reader, one file after the other, as on
// one thread; other storage by several readers at once. Either way the list is the same.
void test_parallel_run::one_reader_for_a_rotating_disk() {
    QTemporaryDir dir;
    const std::string root = make_tree(dir, 13, {40, 20000, false});
    const std::string expected = run(root, {"*.*"}, one_thread()).list;
    for (const bool rotating : {true, false}) {
        open_counts c;
        strings asked;
        file_run_options o;
        o.threads = 4;
        o.range_size = 3000;
        o.make_reader = [&c] { return std::make_unique<counting_reader>(c); };
        o.one_reader_for = [&asked, rotating](const std::string& path) {
            asked.push_back(path);
            return rotating;
        };
        const outcome got = run(root, {"*.*"}, o);
        QCOMPARE(got.list, expected);
        QCOMPARE(asked, strings{root});
        if (rotating) {
            // One file open at a time, and its files read and scanned by several workers in turn.
            QCOMPARE(c.most, 1);
            QVERIFY2(c.threads.size() > 1, "one worker read every file");
        } else {
            QVERIFY2(c.most > 1, "the readers never overlapped");
        }
    }
}

// Left to itself the run asks the kernel about the storage; a number of threads given
// outright is taken as it is. Only a temporary folder on a disk that calls itself rotating
// tells the two apart.
void test_parallel_run::threads_given_outright_read_a_rotating_disk_in_parallel() {
    QTemporaryDir dir;
    const std::string root = make_tree(dir, 15, {40, 20000, false});
    if (!on_rotating_disk(root)) {
        QSKIP("the temporary folder is not on a disk the kernel reports as rotating");
    }
    const std::string expected = run(root, {"*.*"}, one_thread()).list;
    for (const unsigned threads : {0U, 4U}) {
        open_counts c;
        file_run_options o;
        o.threads = threads;
        o.range_size = 3000;
        o.make_reader = [&c] { return std::make_unique<counting_reader>(c); };
        QCOMPARE(run(root, {"*.*"}, o).list, expected);
        if (threads == 0) {
            QCOMPARE(c.most, 1);
        } else {
            QVERIFY2(c.most > 1, "four threads asked for, and the readers never overlapped");
        }
    }
}

// The workers leave out what the list holds; a New from the pump while their parts wait for
// the merge empties the list, and those addresses are no repeats any more. Every file holds
// the same addresses, the list holds them before the run, and the pump waits until the
// workers are done before it does New: the list must end with all of them again.
void test_parallel_run::new_mid_run_with_repeats_in_flight() {
    QTemporaryDir dir;
    std::mt19937 rng(14);
    const strings pool = address_pool(rng, 5000);
    std::string text;
    for (const std::string& a : pool) {
        text += a + "\n";
    }
    const std::string root = temp_path(dir);
    for (int i = 0; i < 12; ++i) {
        write_file(root + "/same" + std::to_string(i) + ".txt", text);
    }
    strings expected;
    std::unordered_set<std::string> seen;
    for (const std::string& a : pool) {
        if (seen.insert(a).second) {
            expected.push_back(a);
        }
    }
    for (const unsigned threads : {1U, 4U}) {
        reset_list();
        fake_list_box box;
        std::int32_t f = 0;
        std::int32_t a = 0;
        add_emails(box, pool, f, a);
        host h;
        h.tfo = root;
        h.cs = false; // no walk, so the first pump comes while files are read
        h.on_pump = [&h, &box] {
            if (h.pumps == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                new_list(box);
            }
        };
        file_run_options o;
        o.threads = threads;
        o.pump_interval = std::chrono::milliseconds(0);
        o.one_reader_for = [](const std::string&) { return false; };
        const file_run_result r = run_file_extraction({"*.txt"}, box, h, o);
        QVERIFY(h.pumps > 1);
        QCOMPARE(g_emails, expected);
        QCOMPARE(box.text(), copy_text(expected));
        QCOMPARE(r.found, std::int32_t(12 * pool.size()));
    }
}

void test_parallel_run::pumps_while_merging_data() {
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<bool>("merging_interval"); // a short interval for while workers read
    QTest::addColumn<bool>("often");            // pumped at least once every few clock reads
    QTest::newRow("workers, a short interval while merging") << 4U << true << true;
    QTest::newRow("workers, the one interval") << 4U << false << false;
    QTest::newRow("one thread reads: the one interval, whatever is set for merging") << 1U << true << false;
}

// The run's thread only merging while workers read is pumped at the interval set for that; a
// run whose thread reads too keeps the other one.
void test_parallel_run::pumps_while_merging() {
    QFETCH(unsigned, threads);
    QFETCH(bool, merging_interval);
    QFETCH(bool, often);
    QTemporaryDir dir;
    const std::string root = make_tree(dir, 31, {60, 20000, false});
    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    h.cs = false; // no walk, whose pumps come before each file whatever the interval
    file_run_options o;
    o.threads = threads;
    o.one_reader_for = [](const std::string&) { return false; };
    // The clock moves a millisecond at each look: pumps come by the looks, not by the machine.
    std::chrono::steady_clock::time_point t;
    int looks = 0;
    o.clock = [&] {
        ++looks;
        return t += std::chrono::milliseconds(1);
    };
    o.pump_interval = std::chrono::milliseconds(100000);
    if (merging_interval) {
        o.pump_interval_while_merging = std::chrono::milliseconds(1);
    }
    run_file_extraction({"*.*"}, box, h, o);
    QVERIFY(looks > 20);
    if (often) {
        QVERIFY2(h.pumps >= looks / 16, "pumped seldom while merging");
    } else {
        QCOMPARE(h.pumps, 0);
    }
}

void test_parallel_run::stop_inside_a_large_file_data() {
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("document"); // read through a document reader, a piece a chunk
    QTest::addColumn<int>("at_chunk");  // Stop is due once this many chunks were asked for
    QTest::addColumn<int>("at_ms");     // with at_chunk -1: due at this time of the run's clock

    QTest::newRow("one thread: Stop after 40 chunks") << 1U << 4093 << 0 << false << 40 << 0;
    QTest::newRow("one thread: Stop at a time of the clock") << 1U << 4096 << 0 << false << -1 << 150;
    QTest::newRow("one thread: Stop before the first chunk keeps nothing") << 1U << 4096 << 0 << false << 0 << 0;
    QTest::newRow("one thread: a document, Stop after 25 pieces") << 1U << 1000 << 0 << true << 25 << 0;
    QTest::newRow("four threads: Stop after 40 chunks, ranges of 64 KiB") << 4U << 4093 << 65536 << false << 40 << 0;
    QTest::newRow("eight threads: ranges of one chunk") << 8U << 4096 << 4096 << false << 100 << 0;
    QTest::newRow("two threads: Stop after the first chunk") << 2U << 4096 << 65536 << false << 1 << 0;
    QTest::newRow("four threads: a document, Stop after 25 pieces") << 4U << 1000 << 0 << true << 25 << 0;
    QTest::newRow("four threads: Stop before the first chunk keeps nothing") << 4U << 4096 << 65536 << false << 0 << 0;
}

// Stop inside the one file of the run: the list is the scan of a prefix of its text, with
// one thread that of exactly the chunks read before the press, the address open at their
// end left out; no thread reads more than the chunk it was reading, and the summary counts
// what was merged.
void test_parallel_run::stop_inside_a_large_file() {
    QFETCH(unsigned, threads);
    QFETCH(int, chunk);
    QFETCH(int, range);
    QFETCH(bool, document);
    QFETCH(int, at_chunk);
    QFETCH(int, at_ms);
    QTemporaryDir dir;
    const std::string root = temp_path(dir);
    const std::string text = unique_addresses_text();
    write_file(root + "/big.txt", text);
    const strings whole = module1::extract_emails(std::string_view(text));

    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    h.cs = false;
    stop_press press;
    std::chrono::steady_clock::time_point t;
    const std::chrono::steady_clock::time_point start = t;
    press.due = [&] {
        return at_chunk >= 0 ? press.chunks >= at_chunk : t - start >= std::chrono::milliseconds(at_ms);
    };
    press.hold_from = threads > 1 ? at_chunk : -1;
    h.stop_when = [&press] { return press.answer(); };
    file_run_options o;
    o.threads = threads;
    o.one_reader_for = [](const std::string&) { return false; };
    o.clock = [&] {
        press.clock_read();
        return t += std::chrono::milliseconds(1);
    };
    const auto size = static_cast<std::size_t>(chunk);
    o.make_reader = [&press, size] { return std::make_unique<pressed_reader>(press, size); };
    if (document) {
        o.make_documents = [&press, size] { return std::make_unique<pressed_document>(press, size); };
    }
    if (range > 0) {
        o.range_size = range;
    }
    const file_run_result r = run_file_extraction({"*.txt"}, box, h, o);

    QVERIFY(r.stopped);
    QVERIFY(press.pressed);
    QVERIFY(!press.held_too_long);
    const strings list = g_emails == strings{""} ? strings{} : g_emails;
    QVERIFY2(prefix_scanned(text, list) >= 0, "the list is the scan of no prefix of the text");
    QVERIFY(list.size() < whole.size());
    if (threads == 1) {
        QCOMPARE(press.after.load(), 0);
        const std::size_t read = static_cast<std::size_t>(press.chunks_at_press) * size;
        QCOMPARE(list, module1::extract_emails(std::string_view(text).substr(0, settled_end(text, read))));
    } else {
        QVERIFY(press.after <= static_cast<int>(threads));
    }
    if (at_chunk == 0) {
        QVERIFY(list.empty());
    }
    QCOMPARE(static_cast<std::size_t>(r.found), list.size());
    QCOMPARE(r.added, r.found);
    QCOMPARE(g_total, r.found);
    QCOMPARE(box.text(), list.empty() ? std::string() : copy_text(g_emails));
}

QTEST_GUILESS_MAIN(test_parallel_run)
#include "test_parallel_run.moc"
