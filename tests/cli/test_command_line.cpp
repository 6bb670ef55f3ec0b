#include "cli/command_line.h"

#include "core/address_list.h"
#include "documents/pdf_text.h"
#include "tests/documents/document_fixtures.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <random>
#include <sys/stat.h>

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

cli_run run_cli(const QStringList& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QTEST_ASSERT(out != nullptr && err != nullptr);
    cli_run r;
    r.status = run_command_line(QStringList{QStringLiteral("ozra_email_extractor")} + args, out, err);
    r.out = read_back(out);
    r.err = read_back(err);
    return r;
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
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
    void same_list_as_the_window();
    void runs_without_a_display();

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
    QTest::newRow("CR LF on standard output") << QStringList{"--crlf", "@/a.txt"} << "ann@x.org\r\nbob@y.net\r\n"
                                              << summary(2, 2, 2) << 0;
    QTest::newRow("no address found") << QStringList{"@/none.txt"} << "" << summary(0, 0, 0) << 1;
    QTest::newRow("quiet prints the list alone") << QStringList{"-q", "@/a.txt", "@/pipe"} << "ann@x.org\nbob@y.net\n"
                                                 << "" << 0;
    QTest::newRow("a file that cannot be read is named")
        << QStringList{"@/pipe", "@/a.txt"} << "ann@x.org\nbob@y.net\n"
        << "ozra_email_extractor: cannot read @/pipe\n" + summary(2, 2, 2) << 0;
    QTest::newRow("short options together") << QStringList{"-rq", tree} << all << "" << 0;
    QTest::newRow("inside documents") << QStringList{"--documents", "@/wide.dat", "@/a.txt"}
                                      << "ed@v.com\nann@x.org\nbob@y.net\n"
                                      << summary(3, 3, 3) << 0;
    QTest::newRow("as bytes without --documents") << QStringList{"@/wide.dat"} << "" << summary(0, 0, 0) << 1;
    QTest::newRow("one thread") << QStringList{"-j", "1", "-r", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("three threads") << QStringList{"--threads=3", "-r", tree} << all << summary(6, 4, 4) << 0;
    QTest::newRow("inside documents on one thread") << QStringList{"-j1", "--documents", "@/wide.dat", "@/a.txt"}
                                                    << "ed@v.com\nann@x.org\nbob@y.net\n"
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
    QTest::newRow("missing path") << QStringList{"/nonexistent/ozra"} << "/nonexistent/ozra: No such file or directory";
    QTest::newRow("no threads") << QStringList{"-j", "0", "x"} << "--threads takes a number from 1 to 1024, not '0'";
    QTest::newRow("threads not a number")
        << QStringList{"--threads", "many", "x"} << "--threads takes a number from 1 to 1024, not 'many'";
    QTest::newRow("standard input twice") << QStringList{"-", "-"} << "standard input (-) can be read only once";
    QTest::newRow("output into a missing folder") << QStringList{"-q", "-o", "/nonexistent/ozra/list.txt", "/dev/null"}
                                                  << "/nonexistent/ozra/list.txt: No such file or directory";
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
// address of its first page stays, and the file after it is read.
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
    QCOMPARE(r.status, 0);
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

QTEST_MAIN(test_command_line)
#include "test_command_line.moc"
