// What a command line writes besides the list as text: the list with its origins as CSV or JSON
// lines (--format), the table of its domains (--domains) and its count (--count), to standard
// output or to a file, and the combinations refused.

#include "cli/command_line.h"
#include "core/address_list.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

using namespace temp_tree;

namespace {

struct cli_bytes {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray read_back(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    std::fclose(f);
    return bytes;
}

// The command line run in this process from an empty list, args as raw bytes.
cli_bytes run_here(const std::vector<std::string>& args) {
    reset_list();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QTEST_ASSERT(out != nullptr && err != nullptr);
    std::vector<std::string> argv{"ozra_email_extractor"};
    argv.insert(argv.end(), args.begin(), args.end());
    cli_bytes r;
    r.status = run_command_line(argv, out, err);
    r.out = read_back(out);
    r.err = read_back(err);
    return r;
}

QByteArray file_bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// "%" stands for the tree's folder in the rows' arguments and texts; "@" is the addresses'.
std::string placed(const QByteArray& text, const std::string& root) {
    return QByteArray(text).replace('%', QByteArray::fromStdString(root)).toStdString();
}

std::vector<std::string> placed(const QList<QByteArray>& args, const std::string& root) {
    std::vector<std::string> out;
    for (const QByteArray& a : args) {
        out.push_back(placed(a, root));
    }
    return out;
}

// Two files that repeat an address inside each and across both, a domain spelled in two
// letter cases, a file with no address, and one whose name a CSV field must quote. Read in
// the order named: zed@x.org, bob@y.net, ann@y.net, cy@Y.Net; zed@x.org 4 times in 2 files.
void make_tree(const std::string& root) {
    write_file(root + "/a.txt", "zed@x.org bob@y.net zed@x.org");
    write_file(root + "/b.txt", "ann@y.net zed@x.org cy@Y.Net\nzed@x.org");
    write_file(root + "/none.txt", "no address here");
    write_file(root + "/q,\"1\".txt", "to dee@w.com");
}

const QByteArray k_csv = "address,occurrences,files,first_source\r\n"
                         "zed@x.org,4,2,%/a.txt\r\n"
                         "bob@y.net,1,1,%/a.txt\r\n"
                         "ann@y.net,1,1,%/b.txt\r\n"
                         "cy@Y.Net,1,1,%/b.txt\r\n";
const QByteArray k_jsonl = "{\"address\":\"zed@x.org\",\"occurrences\":4,\"files\":2,\"first_source\":\"%/a.txt\"}\n"
                           "{\"address\":\"bob@y.net\",\"occurrences\":1,\"files\":1,\"first_source\":\"%/a.txt\"}\n"
                           "{\"address\":\"ann@y.net\",\"occurrences\":1,\"files\":1,\"first_source\":\"%/b.txt\"}\n"
                           "{\"address\":\"cy@Y.Net\",\"occurrences\":1,\"files\":1,\"first_source\":\"%/b.txt\"}\n";
const QByteArray k_domains_csv = "domain,addresses,occurrences\r\ny.net,3,3\r\nx.org,1,4\r\n";

} // namespace

class test_list_forms : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void to_a_file_data();
    void to_a_file();
    void refused_data();
    void refused();
    void text_is_the_list_as_ever_data();
    void text_is_the_list_as_ever();
};

void test_list_forms::forms_data() {
    QTest::addColumn<QList<QByteArray>>("args"); // -q and the two files follow
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("status");
    QTest::newRow("csv") << QList<QByteArray>{"--format", "csv"} << k_csv << 0;
    QTest::newRow("csv, the value after =") << QList<QByteArray>{"--format=csv"} << k_csv << 0;
    QTest::newRow("csv read with three threads") << QList<QByteArray>{"-j", "3", "--format", "csv"} << k_csv << 0;
    QTest::newRow("csv keeps CR LF without --crlf, and --crlf changes nothing")
        << QList<QByteArray>{"--crlf", "--format", "csv"} << k_csv << 0;
    QTest::newRow("jsonl") << QList<QByteArray>{"--format", "jsonl"} << k_jsonl << 0;
    QTest::newRow("jsonl keeps LF with --crlf") << QList<QByteArray>{"--format", "jsonl", "--crlf"} << k_jsonl << 0;
    QTest::newRow("csv sorted by user: the origins go with their addresses")
        << QList<QByteArray>{"--sort", "user", "--format", "csv"}
        << QByteArray("address,occurrences,files,first_source\r\n"
                      "ann@y.net,1,1,%/b.txt\r\n"
                      "bob@y.net,1,1,%/a.txt\r\n"
                      "cy@Y.Net,1,1,%/b.txt\r\n"
                      "zed@x.org,4,2,%/a.txt\r\n")
        << 0;
    QTest::newRow("csv after an exclusion of a domain") << QList<QByteArray>{"--exclude", "x.org", "--format", "csv"}
                                                        << QByteArray("address,occurrences,files,first_source\r\n"
                                                                      "bob@y.net,1,1,%/a.txt\r\n"
                                                                      "ann@y.net,1,1,%/b.txt\r\n"
                                                                      "cy@Y.Net,1,1,%/b.txt\r\n")
                                                        << 0;
    QTest::newRow("domains as text") << QList<QByteArray>{"--domains"} << QByteArray("y.net\t3\t3\nx.org\t1\t4\n") << 0;
    QTest::newRow("domains as text with --crlf")
        << QList<QByteArray>{"--domains", "--crlf"} << QByteArray("y.net\t3\t3\r\nx.org\t1\t4\r\n") << 0;
    QTest::newRow("domains as csv") << QList<QByteArray>{"--domains", "--format", "csv"} << k_domains_csv << 0;
    QTest::newRow("domains as jsonl") << QList<QByteArray>{"--format", "jsonl", "--domains"}
                                      << QByteArray("{\"domain\":\"y.net\",\"addresses\":3,\"occurrences\":3}\n"
                                                    "{\"domain\":\"x.org\",\"addresses\":1,\"occurrences\":4}\n")
                                      << 0;
    QTest::newRow("domains after an exclusion of an address")
        << QList<QByteArray>{"--domains", "--exclude", "zed@*"} << QByteArray("y.net\t3\t3\n") << 0;
    // The table keeps its own order; a domain is spelled as the first address the sorted list has with it.
    QTest::newRow("domains after --sort by server")
        << QList<QByteArray>{"--domains", "--format", "csv", "--sort", "server"}
        << QByteArray("domain,addresses,occurrences\r\nY.Net,3,3\r\nx.org,1,4\r\n") << 0;
    QTest::newRow("count") << QList<QByteArray>{"--count"} << QByteArray("4\n") << 0;
    QTest::newRow("count with --crlf") << QList<QByteArray>{"--count", "--crlf"} << QByteArray("4\r\n") << 0;
    QTest::newRow("count as csv") << QList<QByteArray>{"--count", "--format", "csv"} << QByteArray("count\r\n4\r\n")
                                  << 0;
    QTest::newRow("count as jsonl") << QList<QByteArray>{"--count", "--format", "jsonl"}
                                    << QByteArray("{\"count\":4}\n") << 0;
    QTest::newRow("count of the domains") << QList<QByteArray>{"--count", "--domains"} << QByteArray("2\n") << 0;
    QTest::newRow("count after an exclusion")
        << QList<QByteArray>{"--exclude", "zed@*", "--count"} << QByteArray("3\n") << 0;
}

// The two files named in order, every form written whole at the end, the status as the list's.
void test_list_forms::forms() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, out);
    QFETCH(int, status);
    QTemporaryDir dir;
    const std::string root = temp_path(dir);
    make_tree(root);
    std::vector<std::string> argv = placed(args, root);
    argv.insert(argv.end(), {"-q", root + "/a.txt", root + "/b.txt"});

    const cli_bytes r = run_here(argv);

    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, QByteArray::fromStdString(placed(out, root)));
    QCOMPARE(r.status, status);
}

void test_list_forms::to_a_file_data() {
    QTest::addColumn<QList<QByteArray>>("args"); // the files read; -o follows
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("summary");
    const QByteArray read_both = QByteArray::fromStdString(status_summary(7, 4, 4));
    const QByteArray read_one = QByteArray::fromStdString(status_summary(1, 1, 1));
    const QByteArray read_none = QByteArray::fromStdString(status_summary(0, 0, 0));
    const QList<QByteArray> both{"%/a.txt", "%/b.txt"};
    QTest::newRow("csv") << QList<QByteArray>{"--format", "csv"} + both << k_csv << 0 << read_both;
    QTest::newRow("jsonl") << QList<QByteArray>{"--format", "jsonl"} + both << k_jsonl << 0 << read_both;
    QTest::newRow("domains as text: CR LF, as -o writes the list")
        << QList<QByteArray>{"--domains"} + both << QByteArray("y.net\t3\t3\r\nx.org\t1\t4\r\n") << 0 << read_both;
    QTest::newRow("domains as csv") << QList<QByteArray>{"--domains", "--format", "csv"} + both << k_domains_csv << 0
                                    << read_both;
    QTest::newRow("count") << QList<QByteArray>{"--count"} + both << QByteArray("4\r\n") << 0 << read_both;
    QTest::newRow("a first source that CSV quotes")
        << QList<QByteArray>{"--format", "csv", "%/q,\"1\".txt"}
        << QByteArray("address,occurrences,files,first_source\r\ndee@w.com,1,1,\"%/q,\"\"1\"\".txt\"\r\n") << 0
        << read_one;
    QTest::newRow("nothing found, csv: the header alone, status 1")
        << QList<QByteArray>{"--format", "csv", "%/none.txt"}
        << QByteArray("address,occurrences,files,first_source\r\n") << 1 << read_none;
    QTest::newRow("nothing found, jsonl: no line, status 1")
        << QList<QByteArray>{"--format", "jsonl", "%/none.txt"} << QByteArray() << 1 << read_none;
    QTest::newRow("nothing found, count: 0, status 1")
        << QList<QByteArray>{"--count", "%/none.txt"} << QByteArray("0\r\n") << 1 << read_none;
}

// -o takes what standard output would, lines as -o writes them, in place of the file there;
// standard output stays empty and the summary is the list's.
void test_list_forms::to_a_file() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, written);
    QFETCH(int, status);
    QFETCH(QByteArray, summary);
    QTemporaryDir dir;
    QTemporaryDir saved;
    const std::string root = temp_path(dir);
    make_tree(root);
    const std::string target = temp_path(saved) + "/out.csv";
    write_file(target, "an older file, longer than any table written here, to be replaced whole\n"
                       "an older file, longer than any table written here, to be replaced whole\n"
                       "an older file, longer than any table written here, to be replaced whole\n"
                       "an older file, longer than any table written here, to be replaced whole\n"
                       "an older file, longer than any table written here, to be replaced whole\n");
    std::vector<std::string> argv = placed(args, root);
    argv.insert(argv.begin(), {"-o", target});

    const cli_bytes r = run_here(argv);

    QCOMPARE(r.out, QByteArray());
    QCOMPARE(file_bytes(target), QByteArray::fromStdString(placed(written, root)));
    QCOMPARE(r.status, status);
    QCOMPARE(r.err, summary + '\n');
}

void test_list_forms::refused_data() {
    QTest::addColumn<QList<QByteArray>>("args"); // "$" stands for the saved list
    QTest::addColumn<QByteArray>("message");     // after "ozra_email_extractor: "
    QTest::newRow("a --format that is none of the forms") << QList<QByteArray>{"--format", "xml", "%/a.txt"}
                                                          << QByteArray("--format takes text, csv or jsonl, not 'xml'");
    QTest::newRow("a form in capitals") << QList<QByteArray>{"--format=CSV", "%/a.txt"}
                                        << QByteArray("--format takes text, csv or jsonl, not 'CSV'");
    QTest::newRow("an empty --format") << QList<QByteArray>{"--format=", "%/a.txt"}
                                       << QByteArray("--format takes text, csv or jsonl, not ''");
    QTest::newRow("--append-to with csv") << QList<QByteArray>{"--append-to", "$", "--format", "csv", "%/a.txt"}
                                          << QByteArray("--append-to grows a list of addresses and cannot be used "
                                                        "with --format csv");
    QTest::newRow("--append-to with jsonl") << QList<QByteArray>{"--format=jsonl", "--append-to=$", "%/a.txt"}
                                            << QByteArray("--append-to grows a list of addresses and cannot be used "
                                                          "with --format jsonl");
    QTest::newRow("--append-to with --domains")
        << QList<QByteArray>{"--append-to", "$", "--domains", "%/a.txt"}
        << QByteArray("--append-to grows a list of addresses and cannot be used with --domains");
    QTest::newRow("--append-to with --count, --domains beside it")
        << QList<QByteArray>{"--domains", "--count", "--append-to", "$", "%/a.txt"}
        << QByteArray("--append-to grows a list of addresses and cannot be used with --count");
    QTest::newRow("-o onto a file the run reads, as csv")
        << QList<QByteArray>{"--format", "csv", "-o", "%/a.txt", "%"}
        << QByteArray("%/a.txt: the run reads this file, and the list would take its place");
    QTest::newRow("-o onto a device, as the domains") << QList<QByteArray>{"--domains", "-o", "/dev/null", "%/a.txt"}
                                                      << QByteArray("/dev/null: The file is a device.");
}

// A refusal is one line, status 2, nothing on standard output, and every file as it was.
void test_list_forms::refused() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QTemporaryDir saved;
    const std::string root = temp_path(dir);
    make_tree(root);
    const std::string list = temp_path(saved) + "/list.txt";
    write_file(list, "old@o.org\r\n");
    std::vector<std::string> argv;
    for (const QByteArray& a : args) {
        argv.push_back(placed(QByteArray(a).replace("$", QByteArray::fromStdString(list)), root));
    }

    const cli_bytes r = run_here(argv);

    QCOMPARE(r.err, "ozra_email_extractor: " + QByteArray::fromStdString(placed(message, root)) + '\n');
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.status, 2);
    QCOMPARE(file_bytes(list), QByteArray("old@o.org\r\n"));
    QCOMPARE(file_bytes(root + "/a.txt"), QByteArray("zed@x.org bob@y.net zed@x.org"));
}

void test_list_forms::text_is_the_list_as_ever_data() {
    QTest::addColumn<QList<QByteArray>>("args"); // "$" stands for a file beside the tree
    QTest::addColumn<int>("status");
    QTest::newRow("streamed") << QList<QByteArray>{"%/a.txt", "%/b.txt"} << 0;
    QTest::newRow("CR LF") << QList<QByteArray>{"--crlf", "%"} << 0;
    QTest::newRow("sorted by server") << QList<QByteArray>{"--sort", "server", "%"} << 0;
    QTest::newRow("to a file") << QList<QByteArray>{"-o", "$", "%/b.txt"} << 0;
    QTest::newRow("growing a list") << QList<QByteArray>{"--append-to", "$", "%/a.txt", "%/b.txt"} << 0;
    QTest::newRow("nothing found") << QList<QByteArray>{"%/none.txt"} << 1;
    QTest::newRow("a missing path") << QList<QByteArray>{"%/gone.txt", "%/a.txt"} << 2;
}

// --format text is what the command line writes without it: the same bytes on standard output
// and standard error, in the file, and the same status.
void test_list_forms::text_is_the_list_as_ever() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    QTemporaryDir saved;
    const std::string root = temp_path(dir);
    make_tree(root);
    const std::string file = temp_path(saved) + "/list.txt";
    std::vector<std::string> argv;
    for (const QByteArray& a : args) {
        argv.push_back(placed(QByteArray(a).replace("$", QByteArray::fromStdString(file)), root));
    }
    std::vector<std::string> with_text = argv;
    with_text.insert(with_text.begin(), {"--format", "text"});

    write_file(file, "old@o.org\r\n");
    const cli_bytes plain = run_here(argv);
    const QByteArray plain_file = file_bytes(file);
    write_file(file, "old@o.org\r\n");
    const cli_bytes text = run_here(with_text);

    QCOMPARE(plain.status, status);
    QCOMPARE(text.out, plain.out);
    QCOMPARE(text.err, plain.err);
    QCOMPARE(text.status, plain.status);
    QCOMPARE(file_bytes(file), plain_file);
}

QTEST_GUILESS_MAIN(test_list_forms)
#include "test_list_forms.moc"
