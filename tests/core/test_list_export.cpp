// The list as another program imports it: CSV that Python's csv module reads back field for
// field, JSON lines, and the table of domains.

#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/list_export.h"
#include "tests/support/fake_list_box.h"
#include "tests/support/found_in_files.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

// Exports are made from the global list, which found_in_files fills from rows of address,
// occurrences and source path. The expected texts are written out in full, so a change in quoting,
// line ends or column order shows as a failure.
class test_list_export : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A failed QCOMPARE leaves its test function at once, so the rules set by domains() may
        // not have been put back there; this restores them for the next row.
        set_address_rules(address_rules{});
        reset_list();
    }
    void fields_data();
    void fields();
    void list_as_csv_and_json_lines();
    void python_reads_the_csv_back();
    void format_by_file_name_data();
    void format_by_file_name();
    void domains_data();
    void domains();
};

void test_list_export::fields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QByteArray("a@b.org") << QByteArray("a@b.org") << QByteArray("\"a@b.org\"");
    // A comma forces quotes around a CSV field, while a JSON string is quoted in either case.
    QTest::newRow("comma") << QByteArray("/x/a,b.txt") << QByteArray("\"/x/a,b.txt\"") << QByteArray("\"/x/a,b.txt\"");
    QTest::newRow("quotes doubled") << QByteArray("/x/\"q\".txt") << QByteArray("\"/x/\"\"q\"\".txt\"")
                                    << QByteArray("\"/x/\\\"q\\\".txt\"");
    QTest::newRow("line break kept inside quotes")
        << QByteArray("/x/a\r\nb") << QByteArray("\"/x/a\r\nb\"") << QByteArray("\"/x/a\\r\\nb\"");
    // Each byte that is not valid UTF-8 becomes U+FFFD, the three bytes EF BF BD, in both forms,
    // so the output stays valid UTF-8.
    QTest::newRow("invalid UTF-8 of a path")
        << QByteArray("/x/\xe9t\xe9.txt") << QByteArray("/x/\xEF\xBF\xBDt\xEF\xBF\xBD.txt")
        << QByteArray("\"/x/\xEF\xBF\xBDt\xEF\xBF\xBD.txt\"");
    QTest::newRow("valid UTF-8 kept") << QByteArray("/x/J\xc3\xbcrgen") << QByteArray("/x/J\xc3\xbcrgen")
                                      << QByteArray("\"/x/J\xc3\xbcrgen\"");
    // The replacement goes byte by byte: two bytes of an overlong form and three of a surrogate
    // give five U+FFFD.
    QTest::newRow("overlong form and surrogate are no UTF-8")
        << QByteArray("\xc0\xaf\xed\xa0\x80") << QByteArray(QByteArray("\xEF\xBF\xBD").repeated(5))
        << QByteArray("\"" + QByteArray("\xEF\xBF\xBD").repeated(5) + "\"");
    // An apostrophe goes in front of the "=" in CSV only, so that a spreadsheet shows the text and
    // does not evaluate it. JSON keeps the value unchanged.
    QTest::newRow("a formula is text to a spreadsheet")
        << QByteArray("=HYPERLINK(\"http://x\")") << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"")
        << QByteArray("\"=HYPERLINK(\\\"http://x\\\")\"");
    QTest::newRow("standard input's name is no formula") << QByteArray("-") << QByteArray("-") << QByteArray("\"-\"");
    QTest::newRow("control byte in JSON")
        << QByteArray("a\x01z") << QByteArray("a\x01z") << QByteArray("\"a\\u0001z\"");
}

// A field as the export writes it for a first source, in both forms.
void test_list_export::fields() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, json);
    // The text under test serves as the source path. One address found once in one file gives the
    // fixed "1,1" in front of it.
    found_in_files({{"a@b.org", 1, text.toStdString()}});
    const std::string c = export_list(export_format::csv);
    const std::string j = export_list(export_format::jsonl);
    const std::string csv_row = "a@b.org,1,1," + csv.toStdString() + "\r\n";
    QCOMPARE(c, "address,occurrences,files,first_source\r\n" + csv_row);
    QCOMPARE(j,
             "{\"address\":\"a@b.org\",\"occurrences\":1,\"files\":1,\"first_source\":" + json.toStdString() + "}\n");
}

void test_list_export::list_as_csv_and_json_lines() {
    found_in_files({{"b@x.org", 3, "/m/one.txt"}, {"a@y.net", 1, "/m/a.zip!in/b.eml"}, {"b@x.org", 2, "/m/two.txt"}});
    // A harvest of the clipboard: no file.
    fake_list_box box;
    std::int32_t found = 0;
    std::int32_t added = 0;
    // Both occurrences count, but without a file the count of files is 0 and the source is empty.
    // The CSV row still ends with its comma, which keeps four columns.
    add_emails(box, std::vector<std::string>{"c@z.com", "c@z.com"}, found, added);
    QCOMPARE(export_list(export_format::csv), std::string("address,occurrences,files,first_source\r\n"
                                                          "b@x.org,5,2,/m/one.txt\r\n"
                                                          "a@y.net,1,1,/m/a.zip!in/b.eml\r\n"
                                                          "c@z.com,2,0,\r\n"));
    QCOMPARE(
        export_list(export_format::jsonl),
        std::string("{\"address\":\"b@x.org\",\"occurrences\":5,\"files\":2,\"first_source\":\"/m/one.txt\"}\n"
                    "{\"address\":\"a@y.net\",\"occurrences\":1,\"files\":1,\"first_source\":\"/m/a.zip!in/b.eml\"}\n"
                    "{\"address\":\"c@z.com\",\"occurrences\":2,\"files\":0,\"first_source\":\"\"}\n"));
    reset_list();
    // The empty slot of an empty list must not become a row. CSV keeps its header line, and JSON
    // lines, having no header, come out as an empty string.
    QCOMPARE(export_list(export_format::csv), std::string("address,occurrences,files,first_source\r\n"));
    QCOMPARE(export_list(export_format::jsonl), std::string());
}

// The CSV as Python's csv module reads it, and the JSON lines as its json module does: each
// row back exactly, with the awkward paths a tree may hold.
void test_list_export::python_reads_the_csv_back() {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) {
        QSKIP("python3 is not installed");
    }
    // Paths with a comma, quotes, a line break and a non-ASCII letter, each of which could break a
    // row if quoted wrongly.
    const std::vector<std::string> sources{"/t/plain.txt", "/t/a,b \"c\".txt", "/t/line\nbreak.txt",
                                           "/t/J\xc3\xbcrgen.txt", "/t/a.zip!x/y.eml"};
    std::vector<std::tuple<std::string, std::uint32_t, std::string>> rows;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Occurrences run from 1 to 5, so a row out of place or a swapped column cannot pass
        // unseen.
        rows.emplace_back("u" + std::to_string(i) + "@x.org", static_cast<std::uint32_t>(i + 1), sources[i]);
    }
    found_in_files(rows);
    QTemporaryDir dir;
    const std::string csv_path = dir.filePath("list.csv").toStdString();
    const std::string json_path = dir.filePath("list.jsonl").toStdString();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it. Binary mode keeps CR LF and line breaks inside fields unchanged on every
    // platform.
    std::ofstream(csv_path, std::ios::binary) << export_list(export_format::csv);
    std::ofstream(json_path, std::ios::binary) << export_list(export_format::jsonl);
    // Both files as one repr per row, the header first.
    const char* script =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    for row in csv.reader(f): print(repr(row))\n"
        "with open(sys.argv[2], encoding='utf-8') as f:\n"
        "    for line in f:\n"
        "        o = json.loads(line)\n"
        "        print(repr([o['address'], str(o['occurrences']), str(o['files']), o['first_source']]))\n";
    QProcess p;
    p.start(python, {"-c", script, QString::fromStdString(csv_path), QString::fromStdString(json_path)});
    // False if Python did not start or took longer than 30 seconds, so a hanging script cannot
    // block the run.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One header and five rows from each file: 1 + 2 * 5 = 11. The JSON lines have no header of
    // their own.
    QCOMPARE(lines.size(), 1 + 2 * static_cast<int>(rows.size()));
    QCOMPARE(lines[0], QString("['address', 'occurrences', 'files', 'first_source']"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // No source holds a "'", so Python's repr quotes each with "'" and escapes only the line break.
        const QString source = QString::fromStdString(sources[i]).replace("\n", "\\n");
        // The source is filled in last, so nothing in a path can be taken for a place marker.
        const QString expected = QString("['u%1@x.org', '%2', '1', '%3']").arg(i).arg(i + 1).arg(source);
        QCOMPARE(lines[1 + static_cast<int>(i)], expected);
        QCOMPARE(lines[1 + static_cast<int>(rows.size() + i)], expected);
    }
}

void test_list_export::format_by_file_name_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("jsonl");
    QTest::newRow("csv") << "list.csv" << false;
    QTest::newRow("jsonl") << "list.jsonl" << true;
    QTest::newRow("jsonl in capitals") << "LIST.JSONL" << true;
    // Only the extension jsonl, in either letter case, selects JSON lines; other names fall back
    // to CSV.
    QTest::newRow("json is no JSON lines") << "list.json" << false;
    QTest::newRow("no extension") << "list" << false;
    // The extension is that of the last path component; a dot in a folder's name does not count.
    QTest::newRow("jsonl as a folder's name") << "a.jsonl/list.txt" << false;
}

void test_list_export::format_by_file_name() {
    QFETCH(QString, name);
    QFETCH(bool, jsonl);
    QCOMPARE(export_format_for(name.toStdString()) == export_format::jsonl, jsonl);
}

void test_list_export::domains_data() {
    QTest::addColumn<bool>("international");
    QTest::addColumn<QString>("expected");
    // Each entry is domain, addresses, occurrences. x.org and X.ORG join to 3 addresses with 2 + 1
    // + 3 = 6 occurrences. Without the international rule the two forms of the other domain stay
    // apart.
    QTest::newRow("letter case ignored, most addresses first") << false
                                                               << "x.org 3 6|b\xc3\xbc"
                                                                  "cher.de 1 4|xn--bcher-kva.de 1 1|y.net 1 1";
    // The encoded and the plain form become one row, 1 + 1 addresses and 4 + 1 occurrences, shown
    // in the plain form.
    QTest::newRow("one domain in its two forms under the rules") << true
                                                                 << "x.org 3 6|b\xc3\xbc"
                                                                    "cher.de 2 5|y.net 1 1";
}

void test_list_export::domains() {
    QFETCH(bool, international);
    QFETCH(QString, expected);
    if (international) {
        address_rules rules;
        rules.international = true;
        set_address_rules(rules);
    }
    // The literals are split after \xbc because a hex escape takes in all hex digits that follow,
    // and the "c" of "cher" is one.
    found_in_files({{"a@x.org", 2, "/1"},
                    {"b@X.ORG", 1, "/1"},
                    {"b\xc3\xbc"
                     "cher@b\xc3\xbc"
                     "cher.de",
                     4, "/2"},
                    {"y@y.net", 1, "/2"},
                    {"c@x.org", 3, "/3"},
                    {"info@xn--bcher-kva.de", 1, "/3"}});
    QStringList got;
    const std::vector<domain_row> rows = domain_table();
    for (const domain_row& r : rows) {
        got << QString::fromStdString(r.domain + " " + std::to_string(r.addresses) + " " +
                                      std::to_string(r.occurrences));
    }
    QCOMPARE(got.join('|'), expected);
    // The same rows go through the three formats, and only the start of each is checked: plain
    // text has tabs and no header, CSV has a header and CR LF, JSON has one object per line.
    const std::string text = domains_text(rows, table_format::text);
    QVERIFY(text.starts_with("x.org\t3\t6\n"));
    const std::string csv = domains_text(rows, table_format::csv);
    QVERIFY(csv.starts_with("domain,addresses,occurrences\r\nx.org,3,6\r\n"));
    const std::string json = domains_text(rows, table_format::jsonl);
    QVERIFY(json.starts_with("{\"domain\":\"x.org\",\"addresses\":3,\"occurrences\":6}\n"));
    set_address_rules(address_rules{});
}

// Creates a QCoreApplication without any GUI, for the test that runs Python through QProcess.
QTEST_GUILESS_MAIN(test_list_export)
#include "test_list_export.moc"
