// Times the real file run through the main window (offscreen) on three inputs made once
// by a seeded generator of mail-like text, beside a plain read of the same files and,
// where ripgrep is installed, an rg pipeline that prints the same first-seen list. The run
// goes with 1, 2, 4 and all hardware threads, and as the window starts (the threads and the
// storage it finds); during each, a timer asks the status bar to
// repaint every 5 ms, and the worst gap between two of its paints is how long the window
// did not answer. Run as root, it also drops the page cache and times the run cold against
// a read of the same files by as many threads, done here.
//   QT_QPA_PLATFORM=offscreen bench_file_run [cache folder] [input name part, e.g. "sparse"]
// The inputs (about 1.4 GB) are kept in $OZRA_BENCH_DIR, or /tmp/ozra_bench_file_run.
#include "bench/bench_rng.h"
#include "fs/storage_kind.h"
#include "services/clipboard.h"
#include "services/modal_ui.h"
#include "services/qt_event_pump.h"
#include "services/settings_store.h"
#include "ui/main_form/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class no_clipboard final : public clipboard {
public:
    bool has_text() const override { return false; }
    QString text() const override { return {}; }
    void clear() override {}
    void set_text(const QString&) override {}
};

class no_settings final : public settings_store {
public:
    QString get(const QString&, const QString&, const QString& fallback) const override { return fallback; }
    bool set(const QString&, const QString&, const QString&) override { return false; }
};

using rng = bench_rng;

constexpr std::array k_words{"the",    "meeting",  "invoice", "project", "please", "regards",  "attached",
                             "review", "tomorrow", "office",  "update",  "thanks", "schedule", "report",
                             "budget", "client",   "release", "draft",   "notes",  "question", "answer",
                             "monday", "friday",   "team",    "offer",   "order",  "shipping", "contact"};
constexpr std::array k_names{"anna", "ben",   "carla", "david",  "eva",   "frank", "greta", "hugo", "ines",
                             "jan",  "karin", "lars",  "maria",  "nils",  "olga",  "paul",  "rita", "sven",
                             "tina", "uwe",   "vera",  "walter", "xenia", "yusuf", "zoe"};
constexpr std::array k_hosts{"mail", "post", "smtp", "mx", "inbox"};
constexpr std::array k_tlds{"com", "org", "net", "de", "co.uk", "info"};

std::vector<std::string> make_addresses(std::size_t n, rng& r) {
    std::vector<std::string> pool;
    pool.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string a = k_names[r.below(k_names.size())];
        a += r.below(2) == 0 ? "." : "_";
        a += k_names[r.below(k_names.size())];
        a += std::to_string(i);
        a += '@';
        a += k_hosts[r.below(k_hosts.size())];
        a += std::to_string(r.below(400));
        a += '.';
        a += k_tlds[r.below(k_tlds.size())];
        pool.push_back(std::move(a));
    }
    return pool;
}

// Appends address a to buf in one of the forms mail gives it: a From line, a mailto link or
// a name in brackets.
void append_address(std::string& buf, const std::string& a, rng& r) {
    switch (r.below(3)) {
    case 0:
        buf += "\r\nFrom: ";
        buf += k_names[r.below(k_names.size())];
        buf += " <";
        buf += a;
        buf += ">\r\n";
        break;
    case 1:
        buf += " mailto:";
        buf += a;
        buf += ", ";
        break;
    default:
        buf += " (";
        buf += a;
        buf += ") ";
    }
}

// Appends a word to buf and counts it into since_at and line, ending the line past 70 bytes.
void append_word(std::string& buf, std::size_t& since_at, std::size_t& line, rng& r) {
    const char* w = k_words[r.below(k_words.size())];
    buf += w;
    const std::size_t n = std::char_traits<char>::length(w);
    since_at += n + 1;
    line += n + 1;
    if (line > 70) {
        buf += ".\r\n";
        line = 0;
    } else {
        buf += ' ';
    }
}

// Writes bytes of mail-like text with one address from pool every `spacing` bytes or so.
void write_text(const std::string& path, std::size_t bytes, std::size_t spacing, const std::vector<std::string>& pool,
                rng& r) {
    std::ofstream out(path, std::ios::binary);
    std::string buf;
    buf.reserve((1u << 20) + 4096);
    std::size_t written = 0;
    std::size_t since_at = 0;
    std::size_t line = 0;
    while (written + buf.size() < bytes) {
        if (since_at >= spacing) {
            const std::size_t before = buf.size();
            append_address(buf, pool[r.below(pool.size())], r);
            since_at = buf.size() - before;
            line = 0;
        } else {
            append_word(buf, since_at, line, r);
        }
        if (buf.size() >= (1u << 20)) {
            out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
            written += buf.size();
            buf.clear();
        }
    }
    buf.resize(bytes - written);
    out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
}

// A tree of 40 folders (half of them one level deeper) holding files files in all.
void make_tree(const std::string& root, int files, std::size_t total, std::size_t spacing, std::uint64_t seed) {
    rng r(seed);
    const std::vector<std::string> pool = make_addresses(50'000, r);
    ::mkdir(root.c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        std::string folder = root + "/box" + std::to_string(i % 40);
        ::mkdir(folder.c_str(), 0755);
        if (i % 80 >= 40) {
            folder += "/archive";
            ::mkdir(folder.c_str(), 0755);
        }
        write_text(folder + "/message" + std::to_string(i) + ".eml", total / static_cast<std::size_t>(files), spacing,
                   pool, r);
    }
}

struct input {
    const char* name;
    std::string path; // a folder, or the folder holding the one file
};

std::vector<input> make_inputs(const std::string& cache) {
    const std::string done = cache + "/complete-v2";
    std::vector<input> inputs{
        {"dense tree", cache + "/dense"}, {"sparse tree", cache + "/sparse"}, {"1 GB file", cache + "/one_file"}};
    if (::access(done.c_str(), F_OK) == 0) {
        return inputs;
    }
    std::printf("building the inputs in %s ...\n", cache.c_str());
    std::fflush(stdout);
    QDir(QString::fromStdString(cache)).removeRecursively();
    QDir().mkpath(QString::fromStdString(cache));
    // 71 bytes apart: about 2.8 million addresses in 200 MB.
    make_tree(inputs[0].path, 2000, 200'000'000, 71, 1);
    make_tree(inputs[1].path, 2000, 200'000'000, 4096, 2);
    ::mkdir(inputs[2].path.c_str(), 0755);
    rng r(3);
    write_text(inputs[2].path + "/big.eml", 1'000'000'000, 71, make_addresses(50'000, r), r);
    std::ofstream(done) << "ok\n";
    return inputs;
}

// Every regular file below folder, read with a 1 MiB buffer; returns the bytes read.
std::size_t read_all(const std::string& folder, std::vector<char>& buf) {
    std::size_t total = 0;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) {
        return 0;
    }
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + e->d_name;
        if (e->d_type == DT_DIR) {
            total += read_all(path, buf);
        } else if (e->d_type == DT_REG) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t n = 0;
            while (fd >= 0 && (n = ::read(fd, buf.data(), buf.size())) > 0) {
                total += static_cast<std::size_t>(n);
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    closedir(d);
    return total;
}

// A piece of a file for the parallel read: a large file is read in pieces by several threads.
struct piece {
    std::string path;
    off_t offset;
    off_t length; // -1: to the end
};

void list_pieces(const std::string& folder, std::vector<piece>& out) {
    constexpr off_t k_piece = off_t{64} << 20;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) {
        return;
    }
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + e->d_name;
        if (e->d_type == DT_DIR) {
            list_pieces(path, out);
        } else if (e->d_type == DT_REG) {
            struct stat st {};
            ::stat(path.c_str(), &st);
            if (st.st_size <= k_piece) {
                out.push_back({path, 0, -1});
            }
            for (off_t at = 0; st.st_size > k_piece && at < st.st_size; at += k_piece) {
                out.push_back({path, at, k_piece});
            }
        }
    }
    closedir(d);
}

// Every regular file below folder read by threads threads at once, large files in pieces;
// returns the bytes read.
std::size_t read_parallel(const std::string& folder, unsigned threads) {
    std::vector<piece> pieces;
    list_pieces(folder, pieces);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> total{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
            std::vector<char> buf(std::size_t{1} << 20);
            for (std::size_t k; (k = next++) < pieces.size();) {
                const piece& p = pieces[k];
                const int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC);
                off_t at = p.offset;
                const off_t end = p.length < 0 ? off_t{-1} : p.offset + p.length;
                for (ssize_t n = 1; fd >= 0 && n > 0 && (end < 0 || at < end);) {
                    const std::size_t want =
                        end < 0 ? buf.size() : std::min<std::size_t>(buf.size(), static_cast<std::size_t>(end - at));
                    n = ::pread(fd, buf.data(), want, at);
                    if (n > 0) {
                        at += n;
                        total += static_cast<std::size_t>(n);
                    }
                }
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    return total;
}

// Empties the page cache (root only); false when it could not.
bool drop_page_cache() {
    ::sync();
    std::ofstream f("/proc/sys/vm/drop_caches");
    f << "3\n";
    f.flush();
    return static_cast<bool>(f);
}

// The worst gap between two paints of a widget while a timer asks for one every 5 ms.
class paint_watch final : public QObject {
public:
    explicit paint_watch(QWidget& w) : m_widget(w) {
        w.installEventFilter(this);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &w, [&w] { w.update(); });
    }
    void start() {
        m_worst = 0;
        m_last.start();
        m_timer.start();
    }
    double stop_ms() {
        m_timer.stop();
        return std::max(m_worst, static_cast<double>(m_last.nsecsElapsed()) / 1e6);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &m_widget && e->type() == QEvent::Paint && m_last.isValid()) {
            m_worst = std::max(m_worst, static_cast<double>(m_last.nsecsElapsed()) / 1e6);
            m_last.restart();
        }
        return false;
    }

private:
    QWidget& m_widget;
    QTimer m_timer;
    QElapsedTimer m_last;
    double m_worst = 0;
};

// How long a call queued to the window from another thread waits for the window's thread:
// a thread posts one every 5 ms, stamped, and the window notes when each runs.
class post_watch final : public QObject {
public:
    void start() {
        m_waits_ms.clear();
        m_going = true;
        m_clock.start();
        m_poster = std::thread([this] {
            while (m_going.load()) {
                const qint64 posted = m_clock.nsecsElapsed();
                QMetaObject::invokeMethod(
                    this,
                    [this, posted] {
                        m_waits_ms.push_back(static_cast<double>(m_clock.nsecsElapsed() - posted) / 1e6);
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // The median wait in ms, and how many calls ran.
    double stop_median_ms(std::size_t& calls) {
        m_going = false;
        m_poster.join();
        calls = m_waits_ms.size();
        if (m_waits_ms.empty()) {
            return 0;
        }
        std::vector<double> w = m_waits_ms;
        std::nth_element(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2), w.end());
        return w[w.size() / 2];
    }

private:
    QElapsedTimer m_clock; // read from both threads; QElapsedTimer only reads the monotonic clock
    std::atomic<bool> m_going{false};
    std::thread m_poster;
    std::vector<double> m_waits_ms; // the window's thread only
};

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double status_mib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == std::string(field) + ":") {
            double kib = 0;
            in >> kib;
            return kib / 1024.0;
        }
    }
    return 0;
}

// Lets the peak resident size start again from the present one.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool have_rg() {
    return std::system("command -v rg >/dev/null 2>&1") == 0;
}

// Runs the rg pipeline on path; returns the seconds taken and sets lines to its output's count.
double time_rg(const std::string& path, bool one_thread, long& lines) {
    const std::string out = "/tmp/ozra_bench_rg_out.txt";
    const std::string cmd = std::string("rg ") + (one_thread ? "-j1 " : "") +
                            "-o -a -I -N '[A-Za-z0-9_.-]+@[A-Za-z0-9_.-]+' '" + path + "' | awk '!seen[$0]++' > " + out;
    QElapsedTimer t;
    t.start();
    const int rc = std::system(cmd.c_str());
    const double s = seconds(t);
    lines = 0;
    std::ifstream in(out);
    for (std::string l; std::getline(in, l);) {
        ++lines;
    }
    std::remove(out.c_str());
    return rc == 0 ? s : -1;
}

// The thread counts the window runs with: 1, 2, 4 and every hardware thread, each once and
// none beyond the hardware's.
std::vector<unsigned> thread_counts(unsigned all) {
    std::vector<unsigned> counts{1, 2, 4, all};
    counts.erase(std::remove_if(counts.begin(), counts.end(), [all](unsigned n) { return n > all; }), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// The window under test and what watches it while it runs.
struct bench_window {
    main_form& form;
    paint_watch& watch;
    post_watch& posts;
};

// One run of the window over in with n threads: seconds, worst paint gap, RSS rise, summary,
// the median wait of a call posted to the window during the run.
struct run_figures {
    double seconds;
    double gap_ms;
    double rss_rise;
    QString summary;
    double post_ms;
    std::size_t posts;
};

run_figures run_window(bench_window& w, const input& in, unsigned n) {
    w.form.findChild<QAction*>(QStringLiteral("mn"))->trigger();
    w.form.findChild<QLineEdit*>(QStringLiteral("tfo"))->setText(QFile::decodeName(in.path.c_str()));
    w.form.findChild<QLineEdit*>(QStringLiteral("tf"))->setText(QStringLiteral("*.*, "));
    w.form.findChild<QCheckBox*>(QStringLiteral("cs"))->setChecked(true);
    // 0: as the window starts, with the threads and the storage it finds.
    if (n == 0) {
        ::unsetenv("OZRA_THREADS");
    } else {
        ::setenv("OZRA_THREADS", std::to_string(n).c_str(), 1);
    }
    QApplication::processEvents();
    const double rss_before = status_mib("VmRSS");
    reset_peak();
    QElapsedTimer t;
    w.watch.start();
    w.posts.start();
    t.start();
    w.form.findChild<QPushButton*>(QStringLiteral("cex"))->click();
    const double run_s = seconds(t);
    const double gap = w.watch.stop_ms();
    std::size_t calls = 0;
    const double post_ms = w.posts.stop_median_ms(calls);
    // Calls posted near the end run here, after the run: none is to count.
    QApplication::processEvents();
    const double peak = status_mib("VmHWM");
    return run_figures{
        run_s,   gap,  peak - rss_before, w.form.findChild<QStatusBar*>(QStringLiteral("sb"))->currentMessage(),
        post_ms, calls};
}

// The plain reads of an input, its cache warmed first: by one thread, the base of the ratios,
// and by every hardware thread.
struct plain_reads {
    std::size_t bytes;
    double one_s;
    double all_s;
};

plain_reads time_plain_reads(const input& in, unsigned all, std::vector<char>& buf) {
    read_all(in.path, buf); // warms the cache for what follows
    QElapsedTimer t;
    t.start();
    const std::size_t bytes = read_all(in.path, buf);
    const double read_s = seconds(t);
    t.restart();
    read_parallel(in.path, all);
    return {bytes, read_s, seconds(t)};
}

// The seconds of the warm runs the rg pipelines are measured against.
struct warm_runs {
    double all_s;   // with the last of the thread counts, every hardware thread
    double start_s; // as the window starts
};

// Runs the window over in with each count of threads, then as it starts, and prints each
// run's figures and the summary, which every run must give alike.
warm_runs time_warm_runs(bench_window& w, const input& in, const std::vector<unsigned>& counts, double read_s) {
    QString summary;
    warm_runs warm{};
    for (const unsigned n : counts) {
        const run_figures f = run_window(w, in, n);
        if (!summary.isEmpty() && f.summary != summary) {
            std::printf("THE SUMMARY DIFFERS: %s\n", f.summary.toUtf8().constData());
        }
        summary = f.summary;
        warm.all_s = f.seconds;
        std::printf("file run, %2u threads:   %.3f s  run/read %.2f  worst paint gap %.1f ms  RSS +%.1f MiB  "
                    "posted call median wait %.2f ms (%zu)\n",
                    n, f.seconds, f.seconds / read_s, f.gap_ms, f.rss_rise, f.post_ms, f.posts);
    }
    {
        const run_figures f = run_window(w, in, 0);
        if (f.summary != summary) {
            std::printf("THE SUMMARY DIFFERS: %s\n", f.summary.toUtf8().constData());
        }
        std::printf("file run, as it starts (%s): %.3f s  run/read %.2f  worst paint gap %.1f ms  RSS +%.1f MiB  "
                    "posted call median wait %.2f ms (%zu)\n",
                    on_rotating_disk(in.path) ? "rotating disk: one reader" : "every thread", f.seconds,
                    f.seconds / read_s, f.gap_ms, f.rss_rise, f.post_ms, f.posts);
        warm.start_s = f.seconds;
    }
    std::printf("summary:    %s\n", summary.toUtf8().constData());
    ::unsetenv("OZRA_THREADS");
    return warm;
}

// With the page cache dropped before each (root only): the plain reads and the runs with
// every hardware thread and as the window starts, the runs against the parallel read.
void time_cold(bench_window& w, const input& in, unsigned all, std::vector<char>& buf) {
    if (!drop_page_cache()) {
        std::printf("cold cache skipped: dropping the page cache needs root\n");
        return;
    }
    QElapsedTimer t;
    t.start();
    read_all(in.path, buf);
    const double cold_read_s = seconds(t);
    drop_page_cache();
    t.restart();
    read_parallel(in.path, all);
    const double cold_par_s = seconds(t);
    drop_page_cache();
    const run_figures f = run_window(w, in, all);
    drop_page_cache();
    const run_figures f0 = run_window(w, in, 0);
    ::unsetenv("OZRA_THREADS");
    std::printf("cold: read 1 thread %.3f s, read %u threads %.3f s, file run %u threads %.3f s  "
                "run/parallel read %.2f; as it starts %.3f s  run/parallel read %.2f\n",
                cold_read_s, all, cold_par_s, all, f.seconds, f.seconds / cold_par_s, f0.seconds,
                f0.seconds / cold_par_s);
}

// The rg pipelines over in, on one thread and on all, beside the warm runs.
void time_rg_pipelines(const input& in, const warm_runs& warm) {
    long lines1 = 0;
    long lines_n = 0;
    const double rg1 = time_rg(in.path, true, lines1);
    const double rgn = time_rg(in.path, false, lines_n);
    std::printf("rg -j1:     %.3f s   (%ld addresses; rg -j1 / run = %.2f)\n", rg1, lines1, rg1 / warm.all_s);
    std::printf("rg:         %.3f s   (%ld addresses; rg / run = %.2f; rg / run as it starts = %.2f)\n", rgn, lines_n,
                rgn / warm.all_s, rgn / warm.start_s);
}

// Every figure of one input, printed as it is taken.
void bench_input(bench_window& w, const input& in, const std::vector<unsigned>& counts, unsigned all,
                 std::vector<char>& buf, bool rg) {
    const plain_reads reads = time_plain_reads(in, all, buf);
    std::printf("\n== %s: %.0f MB in %s\n", in.name, static_cast<double>(reads.bytes) / 1e6, in.path.c_str());
    std::printf("plain read, 1 thread:   %.3f s (the base of the ratios)\n", reads.one_s);
    std::printf("plain read, %2u threads: %.3f s\n", all, reads.all_s);
    const warm_runs warm = time_warm_runs(w, in, counts, reads.one_s);
    time_cold(w, in, all, buf);
    if (rg) {
        time_rg_pipelines(in, warm);
    } else {
        std::printf("rg pipelines skipped (rg not installed, or OZRA_BENCH_NO_RG set)\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const char* env = std::getenv("OZRA_BENCH_DIR");
    const std::string cache = argc > 1 ? argv[1] : env != nullptr ? env : "/tmp/ozra_bench_file_run";
    const std::vector<input> inputs = make_inputs(cache);
    const bool rg = have_rg() && std::getenv("OZRA_BENCH_NO_RG") == nullptr;

    qt_modal_ui ui;
    no_clipboard clip;
    qt_event_pump pump;
    no_settings settings;
    main_form form({ui, clip, pump, settings, [] {}});
    form.show();
    QApplication::processEvents();

    std::vector<char> buf(std::size_t{1} << 20);
    const unsigned all = std::max(1U, std::thread::hardware_concurrency());
    const std::vector<unsigned> counts = thread_counts(all);
    paint_watch watch(*form.findChild<QStatusBar*>(QStringLiteral("sb")));
    std::printf("hardware threads: %u\n", all);
    post_watch posts;
    bench_window window{form, watch, posts};

    for (const input& in : inputs) {
        if (argc > 2 && std::string(in.name).find(argv[2]) == std::string::npos) {
            continue;
        }
        bench_input(window, in, counts, all, buf, rg);
    }
    return 0;
}
