// The command line's thread count on documents, timed from outside as a user runs it:
//  1. a mixed tree of slow PDFs (QPdfWriter, many pages of text with addresses) and
//     address-dense text files, read with `--documents -j K` for K = 1, 2, 4, 8 and with
//     nothing set (no -j, no OZRA_THREADS): the median time, the speed-up over -j 1 and that
//     speed-up against 0.6 x K;
//  2. the PDF folder alone: the cores kept busy, (user + sys CPU) / wall, by our run and by
//     `ls *.pdf | xargs -P K -n 1 pdftotext` for the same K;
//  3. a folder of Outlook data files written by the tests' writer: our run against
//     `readpst -S` with `rg -o` over what it writes, and the floor `strings -el | rg -o`.
//   QT_QPA_PLATFORM=offscreen bench_document_threads [repeats, default 3] [PDFs, default 48]
//                                                    [pages per PDF, default 40] [part: mixed, pdf, pst]
// The program timed is $OZRA_CLI, else ozra_email_extractor two folders above this program.
// The inputs are kept in $OZRA_BENCH_DIR/document_threads, or /tmp/ozra_bench_document_threads.
#include "bench/documents/bench_corpus.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/pst_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace bench_documents;

// One run of a program: its wall time, the CPU time of it and its children, its exit status.
struct timing {
    double wall = 0;
    double cpu = 0;
    int status = -1;
    double busy() const { return wall > 0 ? cpu / wall : 0; }
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The environment without OZRA_THREADS, so that a run without -j takes the program's own default.
std::vector<char*> environment() {
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "OZRA_THREADS=", 13) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(nullptr);
    return env;
}

// Runs args with standard output into out and standard error dropped; wait4 counts the CPU
// time of the children it waited for too (a pipeline's tools under its shell).
timing run(const std::vector<std::string>& args, const std::string& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> env = environment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timing t;
    const double start = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
        rusage usage{};
        int status = 0;
        if (wait4(pid, &status, 0, &usage) == pid) {
            t.wall = now() - start;
            t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

timing shell(const std::string& command, const std::string& out) {
    return run({"/bin/sh", "-c", command}, out);
}

std::size_t lines_of(const std::string& path) {
    std::ifstream in(path);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
    }
    return n;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A line of a few words and an address, short enough for a page's width; its address planted.
QString planted_line(std::set<QString>& planted, corpus& c) {
    QString line;
    for (int i = 0; i < 4; ++i) {
        line += QLatin1String(k_words[c.r.below(std::size(k_words))]) + QLatin1Char(' ');
    }
    const QString a = c.address();
    planted.insert(a);
    return line + a + QStringLiteral(" end.");
}

// The mixed tree: pdf/ with its PDFs, text/ with dense text; the distinct addresses planted.
std::size_t make_mixed(const QString& dir, corpus& c, int pdfs, int pages) {
    std::set<QString> planted;
    // The addresses are drawn again on every start, to count them; the files are written once.
    const QString mark = dir + QStringLiteral(".made");
    const bool made = QFile::exists(mark);
    QDir().mkpath(dir + QStringLiteral("/pdf"));
    QDir().mkpath(dir + QStringLiteral("/text"));
    for (int i = 0; i < pdfs; ++i) {
        QList<QStringList> content;
        for (int p = 0; p < pages; ++p) {
            QStringList lines;
            for (int l = 0; l < 30; ++l) {
                lines << planted_line(planted, c);
            }
            content << lines;
        }
        if (!made) {
            write(dir + QStringLiteral("/pdf/slow%1.pdf").arg(i, 3, 10, QLatin1Char('0')),
                  pdf_fixture::written_pdf(content));
        }
    }
    for (int i = 0; i < 200; ++i) {
        QByteArray text;
        for (int l = 0; l < 3000; ++l) {
            text += planted_line(planted, c).toUtf8() + '\n';
        }
        if (!made) {
            write(dir + QStringLiteral("/text/dense%1.txt").arg(i, 3, 10, QLatin1Char('0')), text);
        }
    }
    write(mark, {});
    return planted.size();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct series {
    std::vector<timing> runs;
    std::size_t found = 0;
    double wall() const {
        std::vector<double> w;
        for (const timing& t : runs) {
            w.push_back(t.wall);
        }
        return median(w);
    }
    double busy() const {
        std::vector<double> b;
        for (const timing& t : runs) {
            b.push_back(t.busy());
        }
        return median(b);
    }
    double low() const {
        return std::min_element(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.wall < b.wall; })->wall;
    }
    double high() const {
        return std::max_element(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.wall < b.wall; })->wall;
    }
};

// Our command line over folder with K threads (0: nothing set), repeats times.
series ours(const std::string& cli, const std::string& folder, unsigned k, int repeats, const std::string& out) {
    std::vector<std::string> args = {cli, "--documents", "-r", "-q"};
    if (k > 0) {
        args.push_back("-j");
        args.push_back(std::to_string(k));
    }
    args.push_back(folder);
    series s;
    for (int i = 0; i < repeats; ++i) {
        s.runs.push_back(run(args, out));
    }
    s.found = lines_of(out);
    return s;
}

std::string k_name(unsigned k) {
    return k == 0 ? std::string("nothing set") : "-j " + std::to_string(k);
}

const unsigned k_threads[] = {1, 2, 4, 8, 0};

void mixed_rows(const std::string& cli, const std::string& root, std::size_t planted, int repeats) {
    const std::string out = root + "/ours.txt";
    ours(cli, root + "/mixed", 0, 1, out); // warms the page cache
    std::vector<series> all;
    for (const unsigned k : k_threads) {
        all.push_back(ours(cli, root + "/mixed", k, repeats, out));
    }
    const double one = all[0].wall();
    const double base = all.back().wall();
    std::printf("\nmixed tree, %zu distinct addresses planted; median of %d runs (fastest-slowest)\n", planted,
                repeats);
    std::printf("%-12s %8s %17s %9s %10s %11s %8s %9s\n", "threads", "wall s", "range s", "speed-up", "/(0.6 K)",
                "/nothing", "busy", "found");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const unsigned k = k_threads[i];
        const double up = one / all[i].wall();
        char target[16] = "-";
        if (k > 1) {
            std::snprintf(target, sizeof target, "%.2f", up / (0.6 * k));
        }
        std::printf("%-12s %8.3f %8.3f-%-8.3f %9.2f %10s %11.2f %8.2f %9zu\n", k_name(k).c_str(), all[i].wall(),
                    all[i].low(), all[i].high(), up, target, all[i].wall() / base, all[i].busy(), all[i].found);
    }
}

void pdf_rows(const std::string& cli, const std::string& root, int repeats) {
    const std::string pdf = root + "/mixed/pdf";
    const std::string out = root + "/ours.txt";
    std::printf("\nPDF folder alone: busy cores = (user + sys CPU) / wall, median of %d runs\n", repeats);
    std::printf("%-12s %9s %9s %12s %12s %10s\n", "threads", "ours s", "ours busy", "pdftotext s", "pdft. busy",
                "ours/pdft.");
    for (const unsigned k : k_threads) {
        const series o = ours(cli, pdf, k, repeats, out);
        if (k == 0) {
            std::printf("%-12s %9.3f %9.2f\n", k_name(k).c_str(), o.wall(), o.busy());
            continue;
        }
        series p;
        const std::string cmd =
            "cd '" + pdf + "' && ls *.pdf | xargs -P " + std::to_string(k) + " -I{} pdftotext {} /dev/null";
        for (int i = 0; i < repeats; ++i) {
            p.runs.push_back(shell(cmd, "/dev/null"));
        }
        std::printf("%-12s %9.3f %9.2f %12.3f %12.2f %10.2f\n", k_name(k).c_str(), o.wall(), o.busy(), p.wall(),
                    p.busy(), o.busy() / p.busy());
    }
}

// ---- Outlook data files ----------------------------------------------------------------

// PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS, PR_TRANSPORT_MESSAGE_HEADERS, PR_BODY; a recipient's PR_DISPLAY_NAME,
// PR_SMTP_ADDRESS.
constexpr std::uint16_t k_subject = 0x0037, k_sender = 0x0C1F, k_headers = 0x007D, k_body = 0x1000, k_name_id = 0x3001,
                        k_smtp = 0x39FE;
// The writer puts each B-tree on one leaf page; a Unicode page holds 20 blocks, the store's
// own nodes take 5 and a message without attachments 3, so 5 messages fill a store.
constexpr int k_messages_per_store = 5;

std::string utf8(const QString& s) {
    return s.toStdString();
}

// An address of the corpus, noted among those planted.
std::string plant_address(std::set<QString>& planted, corpus& c) {
    const QString a = c.address();
    planted.insert(a);
    return utf8(a);
}

// Message m of a store: a body of twenty planted lines, a sender and two recipients, and the
// headers a received message keeps.
pst_fixture::message make_pst_message(int m, std::set<QString>& planted, corpus& c) {
    pst_fixture::message message;
    std::string body;
    for (int l = 0; l < 20; ++l) {
        body += utf8(planted_line(planted, c)) + "\r\n";
    }
    const std::string subject = "report " + std::to_string(m);
    const std::string from = plant_address(planted, c);
    std::string to;
    for (int r = 0; r < 2; ++r) {
        const std::string a = plant_address(planted, c);
        to += (r > 0 ? ", " : "") + a;
        message.recipients.push_back({pst_fixture::text(true, k_name_id, "Rita"), pst_fixture::text(true, k_smtp, a)});
    }
    // A received message keeps the headers it came with; readpst prints them as they are.
    const std::string headers = "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\n";
    message.props = {pst_fixture::text(true, k_subject, subject), pst_fixture::text(true, k_sender, from),
                     pst_fixture::text(true, k_headers, headers), pst_fixture::text(true, k_body, body)};
    return message;
}

// The folder of stores Outlook data files, written where it was not made before; the
// number of distinct addresses planted in them, the same whether they were written or not.
std::size_t make_pst_folder(const QString& dir, corpus& c, int stores) {
    std::set<QString> planted;
    const QString mark = dir + QStringLiteral(".made");
    const bool made = QFile::exists(mark);
    QDir().mkpath(dir);
    for (int s = 0; s < stores; ++s) {
        pst_fixture::store store;
        for (int m = 0; m < k_messages_per_store; ++m) {
            store.messages.push_back(make_pst_message(m, planted, c));
        }
        if (!made) {
            const std::string bytes = pst_fixture::write_store(store);
            write(dir + QStringLiteral("/store%1.pst").arg(s, 3, 10, QLatin1Char('0')),
                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
    write(mark, {});
    return planted.size();
}

const char* const k_rg = " | rg -o --no-filename --no-line-number '[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}'"
                         " | sort -u";

// The row of readpst, each store's messages written out and then searched, against o; a
// line that says so where readpst is not installed.
void readpst_row(const std::string& folder, const std::string& work, const std::string& out, int repeats,
                 const series& o) {
    if (std::system("command -v readpst > /dev/null") != 0) {
        std::printf("readpst is not installed (Debian: pst-utils)\n");
        return;
    }
    // readpst makes a folder per store; its messages, one file each, are then searched. With
    // -j 0 it forks no job of its own that could still be writing when rg starts.
    const std::string cmd = "rm -rf '" + work + "' && mkdir '" + work + "' && for f in '" + folder + "'/*.pst; do d='" +
                            work + "'/$(basename \"$f\"); mkdir \"$d\"; readpst -q -j 0 -S -o " +
                            "\"$d\" \"$f\"; done && rg -a -u -o --no-filename --no-line-number " +
                            "'[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}' '" + work + "' | sort -u";
    series p;
    for (int i = 0; i < repeats; ++i) {
        p.runs.push_back(shell(cmd, out));
    }
    p.found = lines_of(out);
    std::printf("%-34s %9.3f %9.2f %10zu\n", "readpst -j 0 -S, then rg -o", p.wall(), p.wall() / o.wall(), p.found);
}

// The row of the floor, the stores' UTF-16 strings searched, against o.
void strings_floor_row(const std::string& folder, const std::string& out, int repeats, const series& o) {
    series f;
    const std::string floor = "for f in '" + folder + "'/*.pst; do strings -el \"$f\"; done" + k_rg;
    for (int i = 0; i < repeats; ++i) {
        f.runs.push_back(shell(floor, out));
    }
    f.found = lines_of(out);
    std::printf("%-34s %9.3f %9.2f %10zu\n", "floor: strings -el, then rg -o", f.wall(), f.wall() / o.wall(), f.found);
}

void pst_rows(const std::string& cli, const std::string& root, corpus& c, int repeats) {
    const int stores = 200;
    const QString dir = QString::fromStdString(root) + QStringLiteral("/pst");
    const std::size_t planted = make_pst_folder(dir, c, stores);
    const std::string folder = dir.toStdString();
    const std::string out = root + "/pst_found.txt";
    const std::string work = root + "/readpst_out";
    ours(cli, folder, 0, 1, out);
    const series o = ours(cli, folder, 0, repeats, out);
    const series one = ours(cli, folder, 1, repeats, out);
    std::printf("\nOutlook data files: %d Unicode stores of %d messages, %zu distinct addresses planted; "
                "median of %d runs\n",
                stores, k_messages_per_store, planted, repeats);
    std::printf("%-34s %9s %9s %10s\n", "reader", "wall s", "/ ours", "found");
    std::printf("%-34s %9.3f %9.2f %10zu\n", "ours, --documents, nothing set", o.wall(), 1.0, o.found);
    std::printf("%-34s %9.3f %9.2f %10zu\n", "ours, --documents -j 1", one.wall(), one.wall() / o.wall(), one.found);
    readpst_row(folder, work, out, repeats, o);
    strings_floor_row(folder, out, repeats, o);
}

// Other work on the machine changes what the threads gain: the figures say how much there was.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line + "\n";
}

std::string program_to_time() {
    if (const char* cli = std::getenv("OZRA_CLI")) {
        return cli;
    }
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    for (int up = 0; up < 3; ++up) {
        path = path.substr(0, path.rfind('/'));
    }
    return path + "/ozra_email_extractor";
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int repeats = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    const int pdfs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 48);
    const int pages = std::max(1, argc > 3 ? std::atoi(argv[3]) : 40);
    const char* base = std::getenv("OZRA_BENCH_DIR");
    const std::string root =
        (base != nullptr ? std::string(base) + "/document_threads" : std::string("/tmp/ozra_bench_document_threads")) +
        "/" + std::to_string(pdfs) + "x" + std::to_string(pages);
    const std::string cli = program_to_time();
    if (access(cli.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no program to time at %s (set OZRA_CLI)\n", cli.c_str());
        return 2;
    }
    corpus c;
    rng pool(11);
    for (int i = 0; i < 20000; ++i) {
        c.addresses.push_back(
            QStringLiteral("user%1.n%2@host%3.example.org").arg(i).arg(pool.below(100)).arg(pool.below(50)));
    }
    std::printf("timing %s, %ld hardware threads, load average %s", cli.c_str(), sysconf(_SC_NPROCESSORS_ONLN),
                load_average().c_str());
    // The parts whose name holds the fourth argument run; the mixed tree is made in any case,
    // as the Outlook files draw their addresses after it.
    const std::string only = argc > 4 ? argv[4] : "";
    const auto wanted = [&only](const char* part) { return std::string(part).find(only) != std::string::npos; };
    const std::size_t planted = make_mixed(QString::fromStdString(root + "/mixed"), c, pdfs, pages);
    if (wanted("mixed")) {
        mixed_rows(cli, root, planted, repeats);
    }
    if (wanted("pdf")) {
        pdf_rows(cli, root, repeats);
    }
    if (wanted("pst")) {
        pst_rows(cli, root, c, repeats);
    }
    std::printf("\nload average at the end %s", load_average().c_str());
    return 0;
}
