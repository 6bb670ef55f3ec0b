// The command line's address rules, each on a small tree of its own: what is printed, the
// summary beside which the left-out count stands, and the exit status.

#include "cli/command_line.h"
#include "core/address_rules.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the command line inside the test process through run_command_line, with temporary files
// standing in for standard output and standard error, and compares the captured bytes and the
// status with what is expected. The _data functions fill tables whose columns the test of the same
// name fetches by name. Each test writes its input into a fresh temporary folder, so runs share no
// files; the process-wide address rules could still outlive a run, which each_option checks.
struct cli_run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Takes over the stream and closes it, so it can be called once per file and only after the run
// has finished writing. The flush and rewind are also what C requires between writing and reading
// on the same stream.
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

cli_run run(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QTEST_ASSERT(out != nullptr && err != nullptr);
    // The first element is the program's name, as in main, so the options start at index 1.
    std::vector<std::string> argv{"ozra_email_extractor"};
    argv.insert(argv.end(), args.begin(), args.end());
    cli_run r;
    r.status = run_command_line(argv, out, err);
    r.out = read_back(out);
    r.err = read_back(err);
    return r;
}

using strings = std::vector<std::string>;

} // namespace

// Lets Qt store the vector in a test table, as addColumn and QFETCH need. The macro specializes a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(strings)

class test_rule_options : public QObject {
    Q_OBJECT

private slots:
    void each_option_data();
    void each_option();
    void exclude_from_a_file_that_cannot_be_read();
    void saved_list_read_by_the_rules_data();
    void saved_list_read_by_the_rules();
};

void test_rule_options::each_option_data() {
    QTest::addColumn<strings>("options");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("summary_end");

    // Without rules "mkt+" is cut off and the two spellings of bob count as two addresses, which
    // gives 3.
    QTest::newRow("no option: as before")
        << strings{} << QByteArray("mkt+promo@company.com bob@x.org BOB@X.org")
        << QByteArray("promo@company.com\nbob@x.org\nBOB@X.org\n") << 0 << QByteArray("Total: 3\n");
    QTest::newRow("--plus") << strings{"--plus"} << QByteArray("mkt+promo@company.com")
                            << QByteArray("mkt+promo@company.com\n") << 0 << QByteArray("Total: 1\n");
    // The literals are split after \xbc because the "c" that follows is a hex digit and would be
    // read as part of the escape.
    QTest::newRow("--international") << strings{"--international"}
                                     << QByteArray("J\xc3\xbcrgen@b\xc3\xbc"
                                                   "cher.de ann@xn--bcher-kva.de")
                                     << QByteArray("J\xc3\xbcrgen@b\xc3\xbc"
                                                   "cher.de\nann@xn--bcher-kva.de\n")
                                     << 0 << QByteArray("Total: 2\n");
    QTest::newRow("--real-domains") << strings{"--real-domains"} << QByteArray("a@b user@localhost ann@example.com")
                                    << QByteArray("ann@example.com\n") << 0
                                    << QByteArray("Total: 1        2 left out by the address rules.\n");
    QTest::newRow("--trim") << strings{"--trim"} << QByteArray("write to support@company.com.")
                            << QByteArray("support@company.com\n") << 0 << QByteArray("Total: 1\n");
    // The first spelling met is the one printed, and the repeat is not counted as left out.
    QTest::newRow("--ignore-case") << strings{"--ignore-case"} << QByteArray("bob@company.com BOB@Company.com")
                                   << QByteArray("bob@company.com\n") << 0 << QByteArray("Total: 1\n");
    QTest::newRow("--written-out") << strings{"--written-out"} << QByteArray("ann(at)example.net x[at]example[dot]org")
                                   << QByteArray("ann@example.net\nx@example.org\n") << 0 << QByteArray("Total: 2\n");
    // One input for several rules: the plus part stays, the full stop after .com goes, Bob and bob
    // remain two, and a@b is left out, hence 3 and 1.
    QTest::newRow("--clean: all but letter case")
        << strings{"--clean"} << QByteArray("mkt+promo@company.com. Bob@Company.com bob@company.com a@b")
        << QByteArray("mkt+promo@company.com\nBob@Company.com\nbob@company.com\n") << 0
        << QByteArray("Total: 3        1 left out by the address rules.\n");
    // Each pattern removes one address, the first by its user part and the second by its domain,
    // so 2 are left out and both uses of the option must count.
    QTest::newRow("--exclude repeated") << strings{"--exclude", "noreply@*", "--exclude", "*.example.org"}
                                        << QByteArray("noreply@shop.com ann@mail.example.org bob@shop.com")
                                        << QByteArray("bob@shop.com\n") << 0
                                        << QByteArray("Total: 1        2 left out by the address rules.\n");
    // An address was found here, yet the status is 1 because none remained to print.
    QTest::newRow("everything left out: status 1")
        << strings{"--exclude", "*"} << QByteArray("ann@shop.com") << QByteArray() << 1
        << QByteArray("Total: 0        1 left out by the address rules.\n");
}

void test_rule_options::each_option() {
    QFETCH(strings, options);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, printed);
    QFETCH(int, status);
    QFETCH(QByteArray, summary_end);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    temp_tree::write_file(root + "/page.txt",
                          std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    strings args = options;
    args.push_back(root);
    const cli_run r = run(args);
    QCOMPARE(r.out, printed);
    QCOMPARE(r.status, status);
    // Only the end is compared, which still catches an unexpected left-out count: "Total: 1\n"
    // does not match when more text follows the number.
    QVERIFY2(r.err.endsWith(summary_end), r.err.constData());
    // All rows run in one process, so rules still installed after a run could change the next one.
    QVERIFY(current_address_rules() == nullptr);
}

void test_rule_options::exclude_from_a_file_that_cannot_be_read() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    temp_tree::write_file(root + "/page.txt", "noreply@shop.com ann@shop.com\n");
    temp_tree::write_file(root + "/patterns", "# bounces\nnoreply@*\n\n");
    const cli_run good = run({"--exclude-from", root + "/patterns", root + "/page.txt"});
    QCOMPARE(good.out, QByteArray("ann@shop.com\n"));
    QCOMPARE(good.status, 0);
    // The page is the one the good run has just read, so the missing pattern file alone accounts
    // for status 2 and the empty output.
    const cli_run bad = run({"--exclude-from", root + "/missing", root + "/page.txt"});
    QCOMPARE(bad.status, 2);
    QCOMPARE(bad.out, QByteArray());
    QVERIFY2(bad.err.contains("/missing"), bad.err.constData());
}

// A list grown with --append-to under rules holds what those rules harvest, and is read back
// as a list by the same rules; it is taken as it is, their verdicts on domains aside.
void test_rule_options::saved_list_read_by_the_rules_data() {
    QTest::addColumn<strings>("options");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("status");
    QTest::newRow("sub-address with --plus") << strings{"--plus"} << QByteArray("mkt+promo@company.com\r\n") << 0;
    QTest::newRow("letters beyond ASCII with --international")
        << strings{"--international"} << QByteArray("J\xc3\xbcrgen@example.de\r\n") << 0;
    QTest::newRow("a saved entry that --real-domains would leave out stays")
        << strings{"--real-domains"} << QByteArray("user@localhost\r\n") << 0;
    // With no rule for the plus sign the saved line does not read as one whole address, so the run
    // ends with status 2 instead of growing the list.
    QTest::newRow("sub-address without the rule is no list line")
        << strings{} << QByteArray("mkt+promo@company.com\r\n") << 2;
}

void test_rule_options::saved_list_read_by_the_rules() {
    QFETCH(strings, options);
    QFETCH(QByteArray, saved);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    temp_tree::write_file(root + "/list.txt",
                          std::string_view(saved.constData(), static_cast<std::size_t>(saved.size())));
    temp_tree::write_file(root + "/page.txt", "ann@example.com");
    strings args = options;
    args.insert(args.end(), {"--append-to", root + "/list.txt", root + "/page.txt"});
    const cli_run r = run(args);
    QCOMPARE(r.status, status);
    QFile list(QString::fromStdString(root + "/list.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), status == 0 ? saved + "ann@example.com\r\n" : saved);
}

// The tests need no window system, so the main function is built on QCoreApplication.
QTEST_GUILESS_MAIN(test_rule_options)
#include "test_rule_options.moc"
