#include "cli/line_printer.h"

#include "core/address_list.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

using namespace temp_tree;
using namespace std::chrono_literals;

namespace {

// Long enough for a loaded machine under a sanitizer; a test never waits this long unless
// the program is wrong.
constexpr int k_patience_ms = 30000;

// The descriptor a pipe given to the program is read on, as /dev/fd/7 (a shell's <(cmd)).
constexpr int k_pipe_fd = 7;

// Where the program's standard streams go, and a pipe it may read as /dev/fd/7.
struct child_fds {
    int in = -1; // -1: the test's own
    int out = -1;
    int err = -1;
    int pipe = -1; // -1: none
};

// The built program started with raw argument bytes, SIGINT, SIGTERM and SIGPIPE at their
// defaults as a shell leaves them for a command in the foreground.
pid_t spawn_program(const std::vector<std::string>& args, const child_fds& fds) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fds.in >= 0) {
        posix_spawn_file_actions_adddup2(&actions, fds.in, STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, fds.out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds.err, STDERR_FILENO);
    if (fds.pipe >= 0) {
        // dup2 onto itself would leave close-on-exec set.
        QTEST_ASSERT(fds.pipe != k_pipe_fd);
        posix_spawn_file_actions_adddup2(&actions, fds.pipe, k_pipe_fd);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t to_default;
    sigemptyset(&to_default);
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) {
        sigaddset(&to_default, signal);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &to_default);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> argv_text{OZRA_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, OZRA_PROGRAM, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The child's wait status; -1 when it has not ended within the patience, and is killed.
int wait_for(pid_t pid) {
    int status = 0;
    for (int waited = 0; waited < k_patience_ms; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// A child started by a test, ended and reaped however the test ends.
struct child {
    explicit child(pid_t p) : pid(p) {}
    ~child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    child(const child&) = delete;
    child& operator=(const child&) = delete;
    // The wait status once it has ended, as wait_for gives it.
    int wait() { return wait_for(std::exchange(pid, -1)); }
    pid_t pid;
};

// Reads fd into into until into holds want (or, with want empty, to its end): false when
// the bytes stop coming first, within the patience.
bool read_until(int fd, QByteArray& into, const QByteArray& want = {}) {
    for (int rounds = 0; want.isEmpty() || !into.contains(want); ++rounds) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, k_patience_ms) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return want.isEmpty();
        }
        into.append(buffer, n);
    }
    return true;
}

bool write_all(int fd, const QByteArray& bytes) {
    return ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QByteArray summary(int found, int added, int total) {
    return QByteArray::fromStdString(status_summary(found, added, total)) + '\n';
}

QByteArray without_cr(QByteArray text) {
    return text.replace("\r\n", "\n");
}

// One run of the program with stdin_bytes on standard input (a pipe), to its end.
struct program_run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

program_run run_program(const std::vector<std::string>& args, const QByteArray& stdin_bytes) {
    program_run r;
    int in[2];
    int out[2];
    QTEST_ASSERT(stdin_bytes.size() < 60000); // the pipe takes it whole before the start
    QTEST_ASSERT(::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0);
    QTEST_ASSERT(write_all(in[1], stdin_bytes));
    ::close(in[1]);
    std::FILE* err = std::tmpfile();
    child program(spawn_program(args, {in[0], out[1], fileno(err), -1}));
    ::close(in[0]);
    ::close(out[1]);
    if (program.pid > 0) {
        read_until(out[0], r.out);
        r.status = program.wait();
    }
    ::close(out[0]);
    std::rewind(err);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) {
        r.err.append(buffer, static_cast<qsizetype>(n));
    }
    std::fclose(err);
    return r;
}

std::vector<std::string> placed(const QStringList& args, const std::string& tree, const std::string& beside) {
    std::vector<std::string> bytes;
    for (QString a : args) {
        a.replace(QLatin1Char('@'), QString::fromStdString(tree));
        a.replace(QLatin1Char('%'), QString::fromStdString(beside));
        bytes.push_back(a.toStdString());
    }
    return bytes;
}

// What a shell's wait shows as a clean exit with status.
bool exited_with(int status, int code) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// A terminal for the program's standard error: the master the test reads, the side it
// writes on.
struct terminal {
    int master = -1;
    int side = -1;
};

terminal open_terminal() {
    terminal t;
    t.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QTEST_ASSERT(t.master >= 0 && ::grantpt(t.master) == 0 && ::unlockpt(t.master) == 0);
    t.side = ::open(::ptsname(t.master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QTEST_ASSERT(t.side >= 0);
    return t;
}

// What the terminal has been given so far, without waiting for more.
void drain(int master, QByteArray& into) {
    for (;;) {
        pollfd p{master, POLLIN, 0};
        char buffer[4096];
        if (::poll(&p, 1, 0) <= 0) {
            return;
        }
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        into.append(buffer, n);
    }
}

// What the program wrote to err, a file of the test's own, which this closes.
QByteArray said_in(std::FILE* err) {
    std::rewind(err);
    char said[512] = {};
    std::fread(said, 1, sizeof said - 1, err);
    std::fclose(err);
    return QByteArray(said);
}

// Hands the program its source as source names it: a FIFO, a pipe read as /dev/fd/7, or a
// pipe on standard input, feed's writing end left to the test.
void give_source(const QString& source, const std::string& fifo, int (&feed)[2], child_fds& fds, QStringList& args) {
    if (source == QLatin1String("fifo")) {
        make_fifo(fifo);
        // Opened for reading too, the FIFO has a writer at once and keeps what is written
        // until the program opens it; the program sees its end once this is closed.
        ::close(feed[1]);
        feed[1] = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        QVERIFY(feed[1] >= 0);
        args << QString::fromStdString(fifo);
    } else if (source == QLatin1String("pipe")) {
        fds.pipe = feed[0];
        args << QStringLiteral("/dev/fd/%1").arg(k_pipe_fd);
    } else {
        fds.in = feed[0];
        args << QStringLiteral("-");
    }
}

// Feeds more addresses, one at a time, each read back from out, until the terminal has shown
// the progress line at least once; found counts them.
void feed_until_progress_shown(int feed, int out, int master, QByteArray& printed, QByteArray& shown, int& found) {
    for (int n = 0; !shown.contains("files read") && n < 1000; ++n) {
        const QByteArray line = "n" + QByteArray::number(n) + "@a.org\n";
        QVERIFY(write_all(feed, line));
        QVERIFY2(read_until(out, printed, line), printed.constData());
        ++found;
        drain(master, shown);
    }
}

} // namespace

class test_streaming : public QObject {
    Q_OBJECT

private slots:
    void arrives_before_the_end_data();
    void arrives_before_the_end();
    void signal_ends_the_run_data();
    void signal_ends_the_run();
    void sort_prints_at_the_end();
    void streamed_as_the_whole_list_data();
    void streamed_as_the_whole_list();
    void printer_flushes_by_the_clock_data();
    void printer_flushes_by_the_clock();
};

void test_streaming::arrives_before_the_end_data() {
    QTest::addColumn<QString>("source");     // "pipe": /dev/fd/7; "fifo": made by mkfifo; "-": standard input
    QTest::addColumn<QStringList>("before"); // arguments before the source; "@" stands for the tree
    QTest::addColumn<QByteArray>("first");   // what they print before the source has given anything
    QTest::newRow("a pipe named as /dev/fd/7") << "pipe" << QStringList() << QByteArray();
    QTest::newRow("a FIFO named outright") << "fifo" << QStringList() << QByteArray();
    QTest::newRow("standard input, a pipe") << "-" << QStringList() << QByteArray();
    QTest::newRow("a file before the pipe prints before the pipe gives anything")
        << "pipe" << QStringList{"@/a.txt"} << QByteArray("ann@x.org\n");
    QTest::newRow("three threads") << "pipe" << QStringList{"-j3", "@/a.txt"} << QByteArray("ann@x.org\n");
    QTest::newRow("CR LF, growing a list")
        << "fifo" << QStringList{"--crlf", "--append-to", "%/list.txt"} << QByteArray();
}

// A source that gives its bytes slowly: each address reaches standard output, through a
// pipe, while the source is still open, and the run then ends as any run does.
void test_streaming::arrives_before_the_end() {
    QFETCH(QString, source);
    QFETCH(QStringList, before);
    QFETCH(QByteArray, first);
    QTemporaryDir dir;
    QTemporaryDir beside;
    write_file(temp_path(dir) + "/a.txt", "to ann@x.org");
    const std::string fifo = temp_path(dir) + "/fifo";
    const bool crlf = before.contains(QStringLiteral("--crlf"));
    int feed[2];
    int out[2];
    QVERIFY(::pipe2(feed, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0);
    child_fds fds{-1, out[1], -1, -1};
    QStringList args = before;
    give_source(source, fifo, feed, fds, args);
    if (QTest::currentTestFailed()) {
        return;
    }
    std::FILE* err = std::tmpfile();
    fds.err = fileno(err);
    child program(spawn_program(placed(args, temp_path(dir), temp_path(beside)), fds));
    ::close(feed[0]);
    ::close(out[1]);
    QVERIFY(program.pid > 0);
    QByteArray printed;

    QVERIFY2(first.isEmpty() || read_until(out[0], printed, first), printed.constData());
    QVERIFY(write_all(feed[1], "one@a.org\n"));
    const QByteArray one = crlf ? "one@a.org\r\n" : "one@a.org\n";
    QVERIFY2(read_until(out[0], printed, one), printed.constData());
    int status = 0;
    QCOMPARE(::waitpid(program.pid, &status, WNOHANG), 0); // its source is open still
    QVERIFY(write_all(feed[1], "two@b.org one@a.org\n"));
    ::close(feed[1]);
    QVERIFY(read_until(out[0], printed));
    ::close(out[0]);
    status = program.wait();

    const QByteArray mine = crlf ? "one@a.org\r\ntwo@b.org\r\n" : "one@a.org\ntwo@b.org\n";
    QCOMPARE(printed, first + mine);
    const int found = 3 + (first.isEmpty() ? 0 : 1);
    QCOMPARE(said_in(err), summary(found, found - 1, found - 1));
    QVERIFY2(exited_with(status, 0), qPrintable(QString::number(status)));
    if (before.contains(QStringLiteral("--append-to"))) {
        QCOMPARE(file_bytes(beside.filePath(QStringLiteral("list.txt"))), QByteArray("one@a.org\r\ntwo@b.org\r\n"));
    }
}

void test_streaming::signal_ends_the_run_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("err_terminal"); // standard error a terminal, where a progress line is shown
    QTest::addColumn<bool>("append");       // --append-to a list holding zed@q.com
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << false << false;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << false << false;
    QTest::newRow("SIGINT, standard error a terminal: the progress line is cleared")
        << int(SIGINT) << 130 << true << false;
    QTest::newRow("SIGTERM, standard error a terminal") << int(SIGTERM) << 143 << true << false;
    QTest::newRow("SIGINT, growing a list: it keeps what was found") << int(SIGINT) << 130 << false << true;
}

// A signal while the run waits for a pipe's next bytes: what was found is printed (and an
// address cut where the bytes stopped is not), the summary follows, and the status tells
// which signal it was.
void test_streaming::signal_ends_the_run() {
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(bool, err_terminal);
    QFETCH(bool, append);
    QTemporaryDir beside;
    const QString list = beside.filePath(QStringLiteral("list.txt"));
    if (append) {
        write_file(list.toStdString(), "zed@q.com\n");
    }
    int feed[2];
    int out[2];
    QVERIFY(::pipe2(feed, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0);
    std::FILE* err_file = err_terminal ? nullptr : std::tmpfile();
    const terminal term = err_terminal ? open_terminal() : terminal{};
    std::vector<std::string> args{"/dev/fd/" + std::to_string(k_pipe_fd)};
    if (append) {
        args.insert(args.begin(), {"--append-to", list.toStdString()});
    }
    child program(spawn_program(args, {-1, out[1], err_terminal ? term.side : fileno(err_file), feed[0]}));
    ::close(feed[0]);
    ::close(out[1]);
    if (err_terminal) {
        ::close(term.side);
    }
    QVERIFY(program.pid > 0);

    QByteArray printed;
    QByteArray shown; // what the terminal got
    QVERIFY(write_all(feed[1], "one@a.org\n"));
    QVERIFY2(read_until(out[0], printed, "one@a.org\n"), printed.constData());
    int found = 1;
    if (err_terminal) {
        feed_until_progress_shown(feed[1], out[0], term.master, printed, shown, found);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY(!err_terminal || shown.contains("files read"));
    // One write, so one read: once two@b.org is out, the address cut after it has been read.
    QVERIFY(write_all(feed[1], "two@b.org cut@exam"));
    QVERIFY2(read_until(out[0], printed, "two@b.org\n"), printed.constData());
    ++found;
    const QByteArray before_signal = printed;
    QCOMPARE(::kill(program.pid, signal), 0);
    QVERIFY(read_until(out[0], printed)); // the pipe stays open: only the program's end ends this
    const int ended = program.wait();
    ::close(out[0]);
    ::close(feed[1]);

    QCOMPARE(printed, before_signal);
    QVERIFY(!printed.contains("cut@"));
    QVERIFY2(exited_with(ended, status), qPrintable(QString::number(ended)));
    const int total = found + (append ? 1 : 0);
    if (err_terminal) {
        drain(term.master, shown);
        ::close(term.master);
        // The terminal ends lines with CR LF; the line cleared, then the summary alone.
        QByteArray last = summary(found, found, total);
        last.replace('\n', "\r\n");
        QVERIFY2(shown.endsWith("\r\033[K" + last), shown.right(200).constData());
        QVERIFY(shown.lastIndexOf("files read") < shown.lastIndexOf("\r\033[K"));
    } else {
        QCOMPARE(said_in(err_file), summary(found, found, total));
    }
    if (append) {
        QCOMPARE(file_bytes(list), "zed@q.com\r\n" + QByteArray(printed).replace("\n", "\r\n"));
    }
}

// A sorted list can only be printed whole: the addresses come out at the end, sorted, not
// in the order the pipe gave them.
void test_streaming::sort_prints_at_the_end() {
    int feed[2];
    int out[2];
    QVERIFY(::pipe2(feed, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0);
    std::FILE* err = std::tmpfile();
    child program(spawn_program({"-q", "--sort", "user", "/dev/fd/" + std::to_string(k_pipe_fd)},
                                {-1, out[1], fileno(err), feed[0]}));
    ::close(feed[0]);
    ::close(out[1]);
    QVERIFY(program.pid > 0);
    QVERIFY(write_all(feed[1], "zed@z.org\n"));
    QVERIFY(write_all(feed[1], "amy@a.org\n"));
    ::close(feed[1]);
    QByteArray printed;
    QVERIFY(read_until(out[0], printed));
    ::close(out[0]);
    std::fclose(err);
    QVERIFY(exited_with(program.wait(), 0));
    QCOMPARE(printed, QByteArray("amy@a.org\nzed@z.org\n"));
}

void test_streaming::streamed_as_the_whole_list_data() {
    // "@" stands for the tree, "%" for a folder beside it holding list.txt (zed@q.com and
    // ann0@h0.org) before each run.
    QTest::addColumn<QStringList>("args");
    // The same run through the whole-list path: written with -o to %/whole.txt, or, for a
    // list grown, sorted, which prints the addresses added all at the end.
    QTest::addColumn<QStringList>("whole");
    QTest::addColumn<QByteArray>("input"); // standard input
    const QByteArray none;
    const QByteArray input = "from stdin: ann3@h1.org new@stdin.org ann3@h1.org\n";
    const auto row = [&](const char* tag, const QStringList& args, const QByteArray& in = {}) {
        QStringList whole = args;
        if (args.contains(QStringLiteral("--append-to"))) {
            whole << QStringLiteral("--sort") << QStringLiteral("user");
        } else {
            whole << QStringLiteral("-o") << QStringLiteral("%/whole.txt");
        }
        QTest::newRow(tag) << args << whole << in;
    };
    row("a folder with sub-folders", {"-r", "@"});
    row("files named, repeats across them", {"@/f1.txt", "@/f2.txt", "@/f1.txt", "@/sub/f5.txt", "@/f2.txt"});
    row("CR LF", {"--crlf", "-r", "@"});
    row("quiet", {"-q", "-r", "@"});
    row("standard input among files", {"@/f1.txt", "-", "@/f3.txt"}, input);
    row("one thread", {"-j1", "-r", "@"});
    row("three threads, a large file in ranges", {"-j3", "-r", "@"});
    row("inside documents", {"--documents", "-j2", "-r", "@"});
    row("sorted: not streamed", {"--sort", "server", "-r", "@"});
    row("growing a list prints what it adds", {"--append-to", "%/list.txt", "-r", "@"});
    row("growing a list, standard input, CR LF", {"--crlf", "--append-to", "%/list.txt", "@/f4.txt", "-"}, input);
}

// Streamed or printed whole at the end, the program prints the same bytes, says the same
// and ends with the same status.
void test_streaming::streamed_as_the_whole_list() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, whole);
    QFETCH(QByteArray, input);
    QTemporaryDir dir;
    QTemporaryDir beside;
    const std::string root = temp_path(dir);
    make_dir(root + "/sub");
    std::mt19937 rng(4711);
    const auto address = [&] {
        const int n = std::uniform_int_distribution<int>(0, 299)(rng);
        return "ann" + std::to_string(n) + "@h" + std::to_string(n % 7) + ".org";
    };
    for (int i = 0; i < 8; ++i) {
        std::string text;
        for (int w = 0; w < 200; ++w) {
            text += address() + (w % 5 == 0 ? "\n" : " x ");
        }
        write_file(root + (i >= 5 ? "/sub/f" : "/f") + std::to_string(i) + ".txt", text);
    }
    // More than one merge batch of new addresses and more than one range of the workers.
    std::string big;
    for (int i = 0; i < 140000; ++i) {
        big += "big" + std::to_string(i) + "@many.example.net " + (i % 3 == 0 ? address() + "\n" : "");
    }
    write_file(root + "/sub/big.log", big);
    const std::string list = temp_path(beside) + "/list.txt";
    const QByteArray seed = "zed@q.com\r\nann0@h0.org\r\n";

    write_file(list, seed.toStdString());
    const program_run streamed = run_program(placed(args, root, temp_path(beside)), input);
    const QByteArray grown = file_bytes(QString::fromStdString(list));
    write_file(list, seed.toStdString());
    const program_run reference = run_program(placed(whole, root, temp_path(beside)), input);

    QVERIFY(streamed.out.size() > 1000);
    QVERIFY2(exited_with(streamed.status, 0), qPrintable(QString::number(streamed.status)));
    QCOMPARE(streamed.err, reference.err);
    QCOMPARE(streamed.status, reference.status);
    const bool crlf = args.contains(QStringLiteral("--crlf"));
    if (args.contains(QStringLiteral("--append-to"))) {
        QCOMPARE(streamed.out, reference.out);
        QCOMPARE(grown, seed + (crlf ? streamed.out : QByteArray(streamed.out).replace("\n", "\r\n")));
    } else {
        const QByteArray saved = file_bytes(beside.filePath(QStringLiteral("whole.txt")));
        QCOMPARE(streamed.out, crlf ? saved : without_cr(saved));
        QCOMPARE(reference.out, QByteArray());
    }
}

void test_streaming::printer_flushes_by_the_clock_data() {
    QTest::addColumn<bool>("crlf");
    QTest::newRow("LF") << false;
    QTest::newRow("CR LF") << true;
}

// Lines printed wait in the buffer until a pump finds the last flush old enough, or until
// a flush is asked for: a pipe gets them a few times a second, not line by line.
void test_streaming::printer_flushes_by_the_clock() {
    QFETCH(bool, crlf);
    int ends[2];
    QVERIFY(::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0);
    std::FILE* out = ::fdopen(ends[1], "w");
    QVERIFY(out != nullptr);
    std::vector<char> buffer(1 << 16);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    line_printer::clock::time_point now;
    line_printer printer(out, crlf, 75ms, [&now] { return now; });
    const auto arrived = [&] {
        QByteArray got;
        char bytes[256];
        for (ssize_t n; (n = ::read(ends[0], bytes, sizeof bytes)) > 0;) {
            got.append(bytes, n);
        }
        return got;
    };
    const QByteArray end = crlf ? "\r\n" : "\n";

    printer.print("a@b.org\r\nc@d.org\r\n");
    now += 74ms;
    printer.pump();
    QCOMPARE(arrived(), QByteArray());
    now += 1ms;
    printer.pump();
    QCOMPARE(arrived(), "a@b.org" + end + "c@d.org" + end);
    now += 10ms;
    printer.print("e@f.org\r\n");
    now += 64ms; // 74 since the flush
    printer.pump();
    QCOMPARE(arrived(), QByteArray());
    QVERIFY(printer.flush());
    QCOMPARE(arrived(), "e@f.org" + end);
    printer.print("g@h.org\r\n");
    now += 74ms; // the flush asked for counts too
    printer.pump();
    QCOMPARE(arrived(), QByteArray());
    QCOMPARE(printer.error(), 0);
    std::fclose(out);
    ::close(ends[0]);
}

QTEST_MAIN(test_streaming)
#include "test_streaming.moc"
