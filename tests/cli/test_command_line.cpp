#include "cli/command_line.h"
#include "cli/no_display.h"

#include "core/address_list.h"
#include "documents/inside_reader.h"
#include "documents/pdf_text.h"
#include "tests/documents/document_fixtures.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace temp_tree;

namespace {

// One run of the command line in this process, with what it printed.
struct cli_run {
    int status = -1;
    QString out;
    QString err;
};

QString read_back(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    std::fclose(f);
    return QString::fromLocal8Bit(bytes);
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The document readers linked into this test: the program's module lies beside the program,
// not beside the test.
document_reader_maker linked_readers(std::string&) {
    return [] { return std::make_unique<inside_reader>(); };
}

// args as raw bytes, the program's name before them.
cli_run run_cli_bytes(const std::vector<std::string>& args, std::FILE* out = std::tmpfile()) {
    std::FILE* err = std::tmpfile();
    QTEST_ASSERT(out != nullptr && err != nullptr);
    std::vector<std::string> argv{"ozra_email_extractor"};
    argv.insert(argv.end(), args.begin(), args.end());
    cli_run r;
    r.status = run_command_line(argv, out, err, linked_readers);
    r.out = read_back(out);
    r.err = read_back(err);
    return r;
}

cli_run run_cli(const QStringList& args) {
    std::vector<std::string> bytes;
    for (const QString& a : args) {
        bytes.push_back(a.toLocal8Bit().toStdString());
    }
    return run_cli_bytes(bytes);
}

// Every entry below root with its type, mode and bytes (a link's target), to show that a
// refused run left the tree exactly as it was.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat st {};
        QTEST_ASSERT(::lstat(entry.path().c_str(), &st) == 0);
        std::string what = std::to_string(st.st_mode) + ":";
        if (S_ISREG(st.st_mode)) {
            what += file_bytes(QString::fromLocal8Bit(entry.path().c_str())).toStdString();
        } else if (S_ISLNK(st.st_mode)) {
            what += std::filesystem::read_symlink(entry.path()).string();
        }
        entries[entry.path().string()] = what;
    }
    return entries;
}

// The built program started with raw argument bytes, standard output and error on the
// descriptors given, SIGPIPE ignored or at its default as a shell leaves it.
pid_t spawn_program(const std::vector<std::string>& args, int out_fd, int err_fd, bool ignore_sigpipe) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t to_default;
    sigemptyset(&to_default);
    sigaddset(&to_default, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &to_default);
    posix_spawnattr_setflags(&attributes, ignore_sigpipe ? 0 : POSIX_SPAWN_SETSIGDEF);
    const auto previous = std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    std::vector<std::string> argv_text{OZRA_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, OZRA_PROGRAM, &actions, &attributes, argv.data(), environ);
    std::signal(SIGPIPE, previous);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The child's wait status once it has ended; -1 when it is still going after a minute,
// far longer than a run of a few hundred kilobytes takes, and then it is killed.
int wait_for(pid_t pid) {
    int status = 0;
    for (int tries = 0; tries < 6000; ++tries) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

QString summary(int found, int added, int total) {
    return QString::fromStdString(status_summary(found, added, total)) + QLatin1Char('\n');
}

} // namespace

class test_command_line : public QObject {
    Q_OBJECT

private slots:
    void init() { reset_list(); }
    void harvests_data();
    void harvests();
    void faults_data();
    void faults();
    void a_failing_pdf_reader_is_named_data();
    void a_failing_pdf_reader_is_named();
    void output_file_and_append_to();
    void output_target_data();
    void output_target();
    void saved_lists_data();
    void saved_lists();
    void raw_names_data();
    void raw_names();
    void raw_name_through_the_program();
    void same_list_as_the_window();
    void runs_without_a_display();
    void documents_without_their_module();
    void no_display_data();
    void no_display();
    void closed_output_in_process();
    void closed_output_data();
    void closed_output();
    void help_ends_with_statuses_and_examples();

private:
    // A tree for the harvest rows, one sub-folder a level so that the order of a walk does
    // not hang on the order the file system lists a folder in; a FIFO among the files.
    void make_fixture_tree(const std::string& root) {
        make_dir(root + "/sub");
        make_dir(root + "/sub/deeper");
        write_file(root + "/a.txt", "to ann@x.org and bob@y.net");
        write_file(root + "/none.txt", "no address here");
        make_fifo(root + "/pipe");
        write_file(root + "/sub/c.txt", "cy@z.com ann@x.org");
        write_file(root + "/sub/deeper/B.LOG", "bob@y.net dee@w.com");
        // "ed@v.com" in UTF-16 with its byte-order mark: no address as bytes, one as text.
        write_file(root + "/wide.dat", std::string("\xFF\xFE"
                                                   "e\0d\0@\0v\0.\0c\0o\0m\0",
                                                   18));
    }
};

void test_command_line::harvests_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the tree's folder
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("status");
    const QString tree = QStringLiteral("@");
    const QString all = QStringLiteral("ann@x.org\nbob@y.net\ncy@z.com\ndee@w.com\n");
    QTest::newRow("folder, every file, flat") << QStringList{tree} << "ann@x.org\nbob@y.net\n" << summary(2, 2, 2) << 0;
    QTest::newRow("recursive") << QStringList{"-r", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("patterns repeat, case ignored")
        << QStringList{"-r", "-f", "*.txt", "--files", "*.log", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("a file named outright ignores the patterns")
        << QStringList{"-f", "*.none", "@/sub/deeper/B.LOG"} << "bob@y.net\ndee@w.com\n"
        << summary(2, 2, 2) << 0;
    QTest::newRow("a file named twice is read once")
        << QStringList{"@/a.txt", tree, "@/a.txt"} << "ann@x.org\nbob@y.net\n"
        << summary(2, 2, 2) << 0;
    QTest::newRow("sorted by server") << QStringList{"-r", "--sort", "server", tree}
                                      << "dee@w.com\nann@x.org\nbob@y.net\ncy@z.com\n"
                                      << summary(6, 4, 4) << 0;
    QTest::newRow("sorted by user") << QStringList{"-r", "--sort=user", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("-o - is standard output") << QStringList{"-o", "-", "@/a.txt"} << "ann@x.org\nbob@y.net\n"
                                             << summary(2, 2, 2) << 0;
    QTest::newRow("CR LF on standard output") << QStringList{"--crlf", "@/a.txt"} << "ann@x.org\r\nbob@y.net\r\n"
                                              << summary(2, 2, 2) << 0;
    QTest::newRow("no address found") << QStringList{"@/none.txt"} << "" << summary(0, 0, 0) << 1;
    QTest::newRow("quiet prints the list alone")
        << QStringList{"-q", "@/a.txt", "@/none.txt"} << "ann@x.org\nbob@y.net\n"
        << "" << 0;
    // A device is neither a file, a folder nor a FIFO: nothing the run reads.
    QTest::newRow("a file named that cannot be read is named, status 2")
        << QStringList{"/dev/null", "@/a.txt"} << "ann@x.org\nbob@y.net\n"
        << "ozra_email_extractor: cannot read /dev/null\n" + summary(2, 2, 2) << 2;
    QTest::newRow("quiet, a file named that cannot be read: status 2 alone")
        << QStringList{"-q", "@/a.txt", "/dev/null"} << "ann@x.org\nbob@y.net\n"
        << "" << 2;
    QTest::newRow("a missing path among others: the rest read, status 2")
        << QStringList{"@/gone.txt", "@/a.txt", "@/sub/c.txt"} << "ann@x.org\nbob@y.net\ncy@z.com\n"
        << "ozra_email_extractor: @/gone.txt: No such file or directory\n" + summary(4, 3, 3) << 2;
    QTest::newRow("only a missing path") << QStringList{"/nonexistent/ozra"} << ""
                                         << "ozra_email_extractor: /nonexistent/ozra: No such file or directory\n" +
                                                summary(0, 0, 0)
                                         << 2;
    QTest::newRow("a missing path, quiet") << QStringList{"-q", "@/a.txt", "@/gone"} << "ann@x.org\nbob@y.net\n"
                                           << "" << 2;
    QTest::newRow("short options together") << QStringList{"-rq", tree} << all << "" << 0;
    QTest::newRow("inside documents") << QStringList{"--documents", "@/wide.dat", "@/a.txt"}
                                      << "ed@v.com\nann@x.org\nbob@y.net\n"
                                      << summary(3, 3, 3) << 0;
    QTest::newRow("as bytes without --documents") << QStringList{"@/wide.dat"} << "" << summary(0, 0, 0) << 1;
    QTest::newRow("one thread") << QStringList{"-j", "1", "-r", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("three threads") << QStringList{"--threads=3", "-r", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("inside documents on one thread")
        << QStringList{"-j1", "--documents", "@/wide.dat", "@/a.txt"} << "ed@v.com\nann@x.org\nbob@y.net\n"
        << summary(3, 3, 3) << 0;
    QTest::newRow("inside documents on three threads")
        << QStringList{"-j3", "--documents", "@/wide.dat", "@/a.txt"} << "ed@v.com\nann@x.org\nbob@y.net\n"
        << summary(3, 3, 3) << 0;
}

void test_command_line::harvests() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, status);
    QTemporaryDir dir;
    const std::string root = temp_path(dir);
    make_fixture_tree(root);
    for (QString& a : args) {
        a.replace(QLatin1Char('@'), dir.path());
    }

    const cli_run r = run_cli(args);

    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QString(err).replace(QStringLiteral("@/"), dir.path() + QLatin1Char('/')));
    QCOMPARE(r.status, status);
}

void test_command_line::faults_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // the one line on standard error, after the program's name
    QTest::newRow("no PATH") << QStringList{"-r"} << "no PATH given (try --help)";
    QTest::newRow("unknown option") << QStringList{"--bogus", "x"} << "Unknown option 'bogus'. (try --help)";
    QTest::newRow("option without its value")
        << QStringList{"x", "--sort"} << "Missing value after '--sort'. (try --help)";
    QTest::newRow("sort by neither") << QStringList{"--sort", "size", "x"} << "--sort takes user or server, not 'size'";
    QTest::newRow("output and append-to")
        << QStringList{"-o", "a", "--append-to", "b", "x"} << "--output and --append-to cannot be used together";
    QTest::newRow("no threads") << QStringList{"-j", "0", "x"} << "--threads takes a number from 1 to 1024, not '0'";
    QTest::newRow("threads not a number")
        << QStringList{"--threads", "many", "x"} << "--threads takes a number from 1 to 1024, not 'many'";
    QTest::newRow("standard input twice") << QStringList{"-", "-"} << "standard input (-) can be read only once";
    QTest::newRow("output into a missing folder") << QStringList{"-q", "-o", "/nonexistent/ozra/list.txt", "/dev/null"}
                                                  << "/nonexistent/ozra/list.txt: No such file or directory";
    QTest::newRow("output onto a device")
        << QStringList{"-o", "/dev/full", "/dev/null"} << "/dev/full: The file is a device.";
    QTest::newRow("append-to a device") << QStringList{"--append-to", "/dev/null", "/dev/null"}
                                        << "/dev/null: The file is a device.";
}

// A fault is one line that names it, status 2, and nothing on standard output.
void test_command_line::faults() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const cli_run r = run_cli(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("ozra_email_extractor: ") + message + QLatin1Char('\n'));
}

// A PDF whose reader dies before its second page is named as a file that cannot be read; the
// address of its first page stays, the file after it is read, and the status says an error met.
void test_command_line::a_failing_pdf_reader_is_named_data() {
    QTest::addColumn<QString>("threads");
    QTest::newRow("one thread") << QStringLiteral("1");
    QTest::newRow("three threads") << QStringLiteral("3");
}
void test_command_line::a_failing_pdf_reader_is_named() {
    QFETCH(QString, threads);
    QTemporaryDir dir;
    const std::string root = temp_path(dir);
    write_file(root + "/two.pdf",
               pdf_fixture::hand_made_pdf({"first ann@pdf.org", "second bob@pdf.org"}).toStdString());
    write_file(root + "/a.txt", "to cy@z.com");

    pdf_text_internals::set_child_fault(pdf_text_internals::child_fault::abort_before_second_page);
    const cli_run r = run_cli({QStringLiteral("--documents"), QStringLiteral("-j"), threads,
                               dir.filePath(QStringLiteral("two.pdf")), dir.filePath(QStringLiteral("a.txt"))});
    pdf_text_internals::set_child_fault(pdf_text_internals::child_fault::none);

    QCOMPARE(r.out, QStringLiteral("ann@pdf.org\ncy@z.com\n"));
    QCOMPARE(r.err, QStringLiteral("ozra_email_extractor: cannot read ") + dir.filePath(QStringLiteral("two.pdf")) +
                        QLatin1Char('\n') + summary(2, 2, 2));
    // A file named outright that could not be read whole is an error, as one not read at all is.
    QCOMPARE(r.status, 2);
}

// -o saves as the window saves; --append-to grows a saved list and prints only what is new.
void test_command_line::output_file_and_append_to() {
    QTemporaryDir dir;
    make_fixture_tree(temp_path(dir));
    QTemporaryDir saved; // outside the tree, or the run would read the list too
    const QString list = saved.filePath(QStringLiteral("list.txt"));

    cli_run r = run_cli({QStringLiteral("-q"), QStringLiteral("-o"), list, dir.filePath(QStringLiteral("a.txt"))});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QString());
    QCOMPARE(file_bytes(list), QByteArray("ann@x.org\r\nbob@y.net\r\n"));

    reset_list();
    r = run_cli({QStringLiteral("--append-to"), list, QStringLiteral("-r"), dir.path()});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("cy@z.com\ndee@w.com\n"));
    QCOMPARE(r.err, summary(6, 2, 4));
    QCOMPARE(file_bytes(list), QByteArray("ann@x.org\r\nbob@y.net\r\ncy@z.com\r\ndee@w.com\r\n"));

    reset_list();
    r = run_cli({QStringLiteral("--append-to"), list, dir.filePath(QStringLiteral("a.txt"))});
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, summary(2, 0, 4));
    QCOMPARE(file_bytes(list), QByteArray("ann@x.org\r\nbob@y.net\r\ncy@z.com\r\ndee@w.com\r\n"));

    // A list that is not there yet starts empty.
    reset_list();
    const QString fresh = saved.filePath(QStringLiteral("new.txt"));
    r = run_cli({QStringLiteral("--append-to"), fresh, dir.filePath(QStringLiteral("a.txt"))});
    QCOMPARE(r.out, QStringLiteral("ann@x.org\nbob@y.net\n"));
    QCOMPARE(file_bytes(fresh), QByteArray("ann@x.org\r\nbob@y.net\r\n"));
}

void test_command_line::output_target_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the tree, "%" for a folder beside it
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal"); // after "ozra_email_extractor: "; "" when the list is written
    QTest::addColumn<QByteArray>("written");
    const QString reads = QStringLiteral(": the run reads this file, and the list would take its place");
    QTest::newRow("a file named") << QStringList{"-o", "@/a.txt", "@/a.txt"} << "@/a.txt"
                                  << "@/a.txt" + reads << QByteArray();
    QTest::newRow("a link to a file named") << QStringList{"-o", "%/link", "@/a.txt"} << "%/link"
                                            << "%/link" + reads << QByteArray();
    QTest::newRow("a file of a folder named") << QStringList{"-o", "@/none.txt", "@"} << "@/none.txt"
                                              << "@/none.txt" + reads << QByteArray();
    QTest::newRow("deep in a folder read with sub-folders")
        << QStringList{"-r", "-o", "@/sub/deeper/B.LOG", "@"} << "@/sub/deeper/B.LOG"
        << "@/sub/deeper/B.LOG" + reads << QByteArray();
    QTest::newRow("outside, reached by a link in a folder named")
        << QStringList{"-r", "-o", "%/outer.txt", "@"} << "%/outer.txt"
        << "%/outer.txt" + reads << QByteArray();
    QTest::newRow("a read-only file") << QStringList{"-o", "%/ro.txt", "@/a.txt"} << "%/ro.txt"
                                      << "%/ro.txt: The file is read-only." << QByteArray();
    QTest::newRow("a read-only list to grow") << QStringList{"--append-to", "%/ro.txt", "@/a.txt"} << "%/ro.txt"
                                              << "%/ro.txt: The file is read-only." << QByteArray();
    QTest::newRow("a FIFO") << QStringList{"-o", "@/pipe", "@/a.txt"} << "@/pipe"
                            << "@/pipe: The file is not a regular file." << QByteArray();
    QTest::newRow("a file of a sub-folder, read flat: written")
        << QStringList{"-q", "-o", "@/sub/c.txt", "@"} << "@/sub/c.txt"
        << "" << QByteArray("ann@x.org\r\nbob@y.net\r\n");
    QTest::newRow("a file the patterns leave out: written")
        << QStringList{"-q", "-r", "-f", "*.log", "-o", "@/none.txt", "@"} << "@/none.txt"
        << "" << QByteArray("bob@y.net\r\ndee@w.com\r\n");
}

// A refused target is named before anything is read, and every file is left as it was.
void test_command_line::output_target() {
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    QTemporaryDir outer;
    const std::string root = temp_path(dir);
    const std::string beside = temp_path(outer);
    make_fixture_tree(root);
    write_file(beside + "/outer.txt", "old@o.org\n");
    make_link(beside + "/outer.txt", root + "/sub/outer.txt");
    make_link(root + "/a.txt", beside + "/link");
    write_file(beside + "/ro.txt", "old@o.org\n");
    QVERIFY(::chmod((beside + "/ro.txt").c_str(), 0444) == 0);
    const auto place = [&](QString text) {
        return text.replace(QLatin1Char('@'), dir.path()).replace(QLatin1Char('%'), outer.path());
    };
    for (QString& a : args) {
        a = place(a);
    }
    auto tree_before = snapshot(root);
    auto beside_before = snapshot(beside);

    const cli_run r = run_cli(args);

    if (refusal.isEmpty()) {
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(file_bytes(place(target)), written);
        tree_before.erase(place(target).toStdString());
        auto tree_after = snapshot(root);
        tree_after.erase(place(target).toStdString());
        QVERIFY(tree_after == tree_before);
    } else {
        QCOMPARE(r.err, QStringLiteral("ozra_email_extractor: ") + place(refusal) + QLatin1Char('\n'));
        QCOMPARE(r.out, QString());
        QCOMPARE(r.status, 2);
        QVERIFY(snapshot(root) == tree_before);
    }
    QVERIFY(snapshot(beside) == beside_before);
}

void test_command_line::saved_lists_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("bad_line"); // 0 when the list is taken
    QTest::addColumn<QByteArray>("grown");
    QTest::addColumn<QString>("out");
    QTest::newRow("CR LF lines") << QByteArray("zed@q.com\r\nann@x.org\r\n") << 0
                                 << QByteArray("zed@q.com\r\nann@x.org\r\nbob@y.net\r\n") << "bob@y.net\n";
    QTest::newRow("LF lines, empty ones, no last end")
        << QByteArray("\nzed@q.com\n\nann@x.org") << 0 << QByteArray("zed@q.com\r\nann@x.org\r\nbob@y.net\r\n")
        << "bob@y.net\n";
    QTest::newRow("a word among the addresses")
        << QByteArray("zed@q.com\r\nhello\r\nann@x.org\r\n") << 2 << QByteArray() << "";
    QTest::newRow("two addresses on a line") << QByteArray("zed@q.com ann@x.org\n") << 1 << QByteArray() << "";
    QTest::newRow("an address inside text") << QByteArray("To: zed@q.com\n") << 1 << QByteArray() << "";
    std::mt19937 rng(77);
    QByteArray noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(rng());
    }
    QTest::newRow("64 KiB of random bytes") << noise << 1 << QByteArray() << "";
    QTest::newRow("one line of 3 MiB") << QByteArray(3 << 20, 'a') << 1 << QByteArray() << "";
    QTest::newRow("one line of 3 MiB after a good one")
        << QByteArray("zed@q.com\n") + QByteArray(3 << 20, 'a') + "@b.org\n"
        << 2 << QByteArray() << "";
}

// --append-to takes a file of addresses, one a line, and nothing else; a file it refuses
// is named and left exactly as it was.
void test_command_line::saved_lists() {
    QFETCH(QByteArray, list);
    QFETCH(int, bad_line);
    QFETCH(QByteArray, grown);
    QFETCH(QString, out);
    QTemporaryDir dir;
    QTemporaryDir saved;
    make_fixture_tree(temp_path(dir));
    const std::string path = temp_path(saved) + "/list.txt";
    write_file(path, std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
    const QString name = QString::fromStdString(path);

    const cli_run r = run_cli({QStringLiteral("--append-to"), name, dir.filePath(QStringLiteral("a.txt"))});

    QCOMPARE(r.out, out);
    if (bad_line == 0) {
        QCOMPARE(r.status, 0);
        QCOMPARE(file_bytes(name), grown);
    } else {
        QCOMPARE(r.err, QStringLiteral("ozra_email_extractor: %1: line %2 is no address, so this is no list of "
                                       "addresses; it was left as it is\n")
                            .arg(name)
                            .arg(bad_line));
        QCOMPARE(r.status, 2);
        QCOMPARE(file_bytes(name), list);
    }
}

void test_command_line::raw_names_data() {
    QTest::addColumn<QByteArray>("name"); // made in the tree; "@" in args stands for the tree
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QByteArray>("written"); // the bytes of "@/out\xff.txt" after the run; "" for none
    const QByteArray latin1 = "caf\xe9.txt";
    QTest::newRow("a Latin-1 name named outright") << latin1 << QList<QByteArray>{"@/" + latin1} << "c@d.org\n"
                                                   << QByteArray();
    QTest::newRow("a Latin-1 name through its folder") << latin1 << QList<QByteArray>{"@"} << "c@d.org\n"
                                                       << QByteArray();
    QTest::newRow("a Latin-1 pattern") << latin1 << QList<QByteArray>{"-f", "caf\xe9*", "@"} << "c@d.org\n"
                                       << QByteArray();
    QTest::newRow("an output named in bytes")
        << latin1 << QList<QByteArray>{"-o", "@/out\xff.txt", "@/" + latin1} << "" << QByteArray("c@d.org\r\n");
    QTest::newRow("a name cut inside a UTF-8 character")
        << QByteArray("x\xc3.txt") << QList<QByteArray>{"--output=@/out\xff.txt", "@/x\xc3.txt"} << ""
        << QByteArray("c@d.org\r\n");
}

// A path is the bytes given: a name that is not valid UTF-8 reaches the file system as it is.
void test_command_line::raw_names() {
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, args);
    QFETCH(QString, out);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const std::string root = temp_path(dir);
    const temp_tree::removed_at_end file(root + "/" + name.toStdString());
    write_file(file.path, "to c@d.org");
    const temp_tree::removed_at_end output(root + "/out\xff.txt");
    std::vector<std::string> argv{"-q"};
    for (QByteArray a : args) {
        argv.push_back(a.replace('@', QByteArray::fromStdString(root)).toStdString());
    }

    const cli_run r = run_cli_bytes(argv);

    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, out);
    QCOMPARE(r.status, 0);
    struct stat st {};
    QCOMPARE(::stat(output.path.c_str(), &st) == 0, !written.isEmpty());
    if (!written.isEmpty()) {
        std::FILE* f = std::fopen(output.path.c_str(), "rb");
        QVERIFY(f != nullptr);
        QCOMPARE(read_back(f).toLatin1(), written);
    }
}

// The program itself, given a name in Latin-1 as the bytes of its argv.
void test_command_line::raw_name_through_the_program() {
    QTemporaryDir dir;
    const temp_tree::removed_at_end file(temp_path(dir) + "/caf\xe9.txt");
    write_file(file.path, "to c@d.org");
    int out[2];
    QVERIFY(::pipe2(out, O_CLOEXEC) == 0);
    std::FILE* err = std::tmpfile();
    QVERIFY(err != nullptr);
    const pid_t pid = spawn_program({"-q", file.path}, out[1], fileno(err), false);
    ::close(out[1]);
    QVERIFY(pid > 0);
    QByteArray printed;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, n);
    }
    ::close(out[0]);
    const int status = wait_for(pid);
    QCOMPARE(read_back(err), QString());
    QCOMPARE(printed, QByteArray("c@d.org\n"));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// Random trees read by the window's Extract From File(s) and by the command line: the same
// list in the same order, and the same summary.
void test_command_line::same_list_as_the_window() {
    std::mt19937 rng(1213);
    const char* words[] = {"a@b.c", "x", "Ann@X.org", "@", "b@c@d", "q.r@s-t", " ", "\n", "a@b.c.", "z@z"};
    for (int round = 0; round < 12; ++round) {
        QTemporaryDir dir;
        const std::string root = temp_path(dir);
        const bool recursive = round % 2 == 0;
        std::vector<std::string> folders{root};
        for (int i = 0; i < 3; ++i) {
            folders.push_back(folders[std::uniform_int_distribution<std::size_t>(0, folders.size() - 1)(rng)] + "/d" +
                              std::to_string(i));
            make_dir(folders.back());
        }
        for (int i = 0; i < 10; ++i) {
            std::string text;
            for (int w = std::uniform_int_distribution<int>(0, 30)(rng); w > 0; --w) {
                text += words[std::uniform_int_distribution<std::size_t>(0, std::size(words) - 1)(rng)];
            }
            const std::string ext = i % 3 == 0 ? ".log" : ".txt";
            write_file(folders[std::uniform_int_distribution<std::size_t>(0, folders.size() - 1)(rng)] + "/f" +
                           std::to_string(i) + ext,
                       text);
        }

        reset_list();
        main_form_fixture w;
        w.set_sources(root, QStringLiteral("*.txt, *.LOG, "), recursive);
        w.click_cex();
        const QString window_list = w.te();
        const QString window_summary = w.status();
        w.form.reset();

        reset_list();
        QStringList args{QStringLiteral("-f"), QStringLiteral("*.txt"), QStringLiteral("-f"), QStringLiteral("*.LOG"),
                         dir.path()};
        if (recursive) {
            args.prepend(QStringLiteral("-r"));
        }
        const cli_run r = run_cli(args);
        QCOMPARE(r.out, window_list);
        QCOMPARE(r.err, window_summary + QLatin1Char('\n'));
    }
}

// The program itself, started with arguments where there is no display at all: no window
// system is asked for, and standard input is read as "-".
void test_command_line::runs_without_a_display() {
    QTemporaryDir dir;
    write_file(temp_path(dir) + "/a.txt", "x ann@x.org y");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OZRA_PROGRAM), {QStringLiteral("-"), dir.path()});
    QVERIFY(program.waitForStarted());
    program.write("from stdin: zed@q.com\n");
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), QStringLiteral("zed@q.com\nann@x.org\n"));
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), summary(2, 2, 2));
    QCOMPARE(program.exitCode(), 0);
}

// The document readers are a module beside the program, loaded by --documents alone: a copy of
// the program in a folder without it harvests plain files as ever, and with --documents says in
// one line where it looked, reads nothing and ends with 2.
void test_command_line::documents_without_their_module() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program_copy = dir.filePath(QStringLiteral("bin/ozra_email_extractor"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QFile::copy(QStringLiteral(OZRA_PROGRAM), program_copy));
    write_file(temp_path(dir) + "/a.txt", "x ann@x.org y");
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    write_file(list.toStdString(), "old@list.org\n");
    QByteArray grown;
    for (const bool documents : {false, true}) {
        QProcess program;
        QStringList args{QStringLiteral("--append-to"), list, dir.filePath(QStringLiteral("a.txt"))};
        if (documents) {
            args.prepend(QStringLiteral("--documents"));
        }
        program.start(program_copy, args);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        if (!documents) {
            QCOMPARE(program.exitCode(), 0);
            grown = file_bytes(list);
            QVERIFY2(grown.contains("ann@x.org"), grown.constData());
            continue;
        }
        const QRegularExpression why(QStringLiteral("^ozra_email_extractor: cannot read inside documents: ") +
                                     QRegularExpression::escape(dir.filePath(QStringLiteral("bin/"))) +
                                     QStringLiteral("[^\\n]*/ozra_documents\\.so is not there\\n$"));
        QVERIFY2(why.match(err).hasMatch(), qPrintable(err));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(file_bytes(list), grown);
        QCOMPARE(program.exitCode(), 2);
    }
}

void test_command_line::no_display_data() {
    QTest::addColumn<QString>("platform"); // "" leaves QT_QPA_PLATFORM unset
    QTest::addColumn<QString>("display");  // "" leaves DISPLAY unset
    QTest::newRow("X11 asked for") << "xcb"
                                   << "";
    QTest::newRow("nothing asked for") << ""
                                       << "";
    QTest::newRow("Wayland, then X11") << "wayland;xcb"
                                       << "";
    // Only Qt's own try finds out that no server answers there.
    QTest::newRow("a display named that nobody serves") << "xcb"
                                                        << ":65000";
}

// Started without arguments and without a display (over SSH, from cron): one line that
// names both ways to use the program, and status 2, not Qt's abort.
void test_command_line::no_display() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    if (!platform.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OZRA_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
             QString::fromStdString(no_display_message()) + QLatin1Char('\n'));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(no_display_message().find("--help") != std::string::npos);
    QVERIFY(no_display_message().find("window") != std::string::npos);
}

// Where SIGPIPE is ignored, a closed standard output ends the run quietly: no message, no
// summary, and the status a shell shows for a program that SIGPIPE ended.
void test_command_line::closed_output_in_process() {
    QTemporaryDir dir;
    write_file(temp_path(dir) + "/a.txt", "ann@x.org bob@y.net");
    int ends[2];
    QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    ::close(ends[0]);
    std::FILE* out = ::fdopen(ends[1], "w");
    QVERIFY(out != nullptr);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // read_back rewinds and reads: on a pipe that finds nothing, which is what a pipe gets.
    const cli_run r = run_cli_bytes({temp_path(dir) + "/a.txt"}, out);
    std::signal(SIGPIPE, previous);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 128 + SIGPIPE);
}

void test_command_line::closed_output_data() {
    QTest::addColumn<bool>("ignore_sigpipe");
    QTest::addColumn<bool>("append");
    QTest::newRow("SIGPIPE at its default") << false << false;
    QTest::newRow("SIGPIPE ignored") << true << false;
    QTest::newRow("growing a list, SIGPIPE at its default") << false << true;
}

// The program's list read by something that stops after the first line (head -n 1): it ends
// at once, says nothing beyond its summary, and ends by SIGPIPE, with 141 or with 0. A list
// grown in its file (--append-to) is harvested and written whole all the same, then 141.
void test_command_line::closed_output() {
    QFETCH(bool, ignore_sigpipe);
    QFETCH(bool, append);
    QTemporaryDir dir;
    // Far more than a pipe holds, so the program is still writing when the reader goes.
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += "user" + std::to_string(i) + "@example.org\n";
    }
    write_file(temp_path(dir) + "/many.txt", text);
    int out[2];
    QVERIFY(::pipe2(out, O_CLOEXEC) == 0);
    std::FILE* err = std::tmpfile();
    QVERIFY(err != nullptr);
    const std::string list = temp_path(dir) + "/list.txt";
    std::vector<std::string> arguments{temp_path(dir) + "/many.txt"};
    if (append) {
        arguments.insert(arguments.begin(), {"--append-to", list});
    }
    const pid_t pid = spawn_program(arguments, out[1], fileno(err), ignore_sigpipe);
    ::close(out[1]);
    QVERIFY(pid > 0);
    QByteArray first;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
        first.append(c);
    }
    ::close(out[0]);
    const int status = wait_for(pid);
    QVERIFY2(status != -1, "the program did not end once its output was closed");
    QCOMPARE(first, QByteArray("user0@example.org"));
    const QString said = read_back(err);
    QVERIFY2(said.isEmpty() || said == summary(40000, 40000, 40000), qPrintable(said));
    const bool by_sigpipe = WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
    const bool exited = WIFEXITED(status) && (WEXITSTATUS(status) == 128 + SIGPIPE || WEXITSTATUS(status) == 0);
    QVERIFY2(by_sigpipe || exited, qPrintable(QString::number(status)));
    QVERIFY(!ignore_sigpipe || said.isEmpty());
    if (append) {
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPIPE, qPrintable(QString::number(status)));
        QFile grown(QString::fromStdString(list));
        QVERIFY(grown.open(QIODevice::ReadOnly));
        QCOMPARE(grown.readAll(), QByteArray::fromStdString(text).replace("\n", "\r\n"));
    }
}

// The help ends with what a script needs: the statuses, examples and where to read more;
// -V is --version.
void test_command_line::help_ends_with_statuses_and_examples() {
    const cli_run help = run_cli({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QCOMPARE(help.err, QString());
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(QStringLiteral("Exit status:"));
    QVERIFY2(at > 0, qPrintable(help.out));
    const QStringList tail = lines.mid(at);
    QCOMPARE(tail.size(), 15);
    QVERIFY(tail[1].startsWith(QStringLiteral("  0    addresses were found")));
    QVERIFY(tail[2].startsWith(QStringLiteral("  1    no address was found")));
    QVERIFY(tail[3].startsWith(QStringLiteral("  2    an error")));
    QVERIFY(tail[5].startsWith(QStringLiteral("  130  SIGINT (Ctrl+C) ended the run")));
    QVERIFY(tail[6].startsWith(QStringLiteral("  141  standard output was closed")));
    QVERIFY(tail[7].startsWith(QStringLiteral("  143  SIGTERM ended the run")));
    QCOMPARE(tail[9], QStringLiteral("Examples:"));
    QVERIFY(tail[10].startsWith(QStringLiteral("  ozra_email_extractor ")));
    QVERIFY(tail[11].startsWith(QStringLiteral("  ozra_email_extractor ")));
    QCOMPARE(tail[13], QStringLiteral("See man ozra_email_extractor"));
    QCOMPARE(tail.last(), QString());
    QVERIFY(help.out.contains(QStringLiteral("-V, --version")));

    const cli_run version = run_cli({QStringLiteral("--version")});
    const cli_run short_version = run_cli({QStringLiteral("-V")});
    QVERIFY(version.out.startsWith(QStringLiteral("ozra_email_extractor ")));
    QCOMPARE(short_version.out, version.out);
    QCOMPARE(short_version.status, 0);
}

QTEST_MAIN(test_command_line)
#include "test_command_line.moc"
