// File > Export... through the main window: what each name and filter writes, the file a
// refused or declined target keeps, and Cancel.

#include "core/address_list.h"
#include "tests/support/found_in_files.h"
#include "tests/support/main_form_fixture.h"
#include "ui/main_form/save_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the export command from menu trigger to bytes on disk. Each test queues the answers its
// dialogs will get, triggers the command, then checks the folder's files, the recorded save
// requests and the messages. The address list outlives the window fixture, so it is reset after
// every data row. The expected CSV and JSON lines texts below match what list_with_origins() puts
// in, so a change to one needs a change to the others.
const QString k_csv_filter = QStringLiteral("CSV (*.csv)");
const QString k_jsonl_filter = QStringLiteral("JSON lines (*.jsonl)");

// The marker keeps a missing file from passing as an empty one, which matters where the expected
// bytes are empty.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opened without the Text flag, so the bytes land unchanged on every platform; a short write
// counts as failure.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Hidden files are listed too: on Unix ".list.csv" would otherwise go unseen, as would any dot
// file left behind by an export.
QStringList files_in(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One address met in two files, one in a member whose path needs quotes in CSV, one from the
// clipboard (no file), and one with letters beyond ASCII (UTF-8 in every locale).
void list_with_origins(main_form_fixture& f) {
    found_in_files({{"a@x.org", 3, "/t/one.txt"}, {"b@y.org", 1, "/t/two.zip!in,ner.txt"}, {"a@x.org", 2, "/t/3"}});
    f.harvest(QStringLiteral("c@z.org"));
    // The literal is split after \xbc because the "c" that follows is a hex digit and would be
    // read as part of the escape.
    found_in_files({{"j\xc3\xbcrgen@b\xc3\xbc"
                     "cher.de",
                     1, "/t/\xc3\xa9t\xc3\xa9"}});
}

// Lines end in CRLF, and only the field holding a comma is quoted. The clipboard address has 0
// files and an empty last field.
const QByteArray k_csv = "address,occurrences,files,first_source\r\n"
                         "a@x.org,5,2,/t/one.txt\r\n"
                         "b@y.org,1,1,\"/t/two.zip!in,ner.txt\"\r\n"
                         "c@z.org,1,0,\r\n"
                         "j\xc3\xbcrgen@b\xc3\xbc"
                         "cher.de,1,1,/t/\xc3\xa9t\xc3\xa9\r\n";
// Lines end in a bare LF here. The comma in the path needs no escaping, and an address without a
// file keeps its first_source key with an empty string.
const QByteArray k_jsonl = "{\"address\":\"a@x.org\",\"occurrences\":5,\"files\":2,\"first_source\":\"/t/one.txt\"}\n"
                           "{\"address\":\"b@y.org\",\"occurrences\":1,\"files\":1,"
                           "\"first_source\":\"/t/two.zip!in,ner.txt\"}\n"
                           "{\"address\":\"c@z.org\",\"occurrences\":1,\"files\":0,\"first_source\":\"\"}\n"
                           "{\"address\":\"j\xc3\xbcrgen@b\xc3\xbc"
                           "cher.de\",\"occurrences\":1,\"files\":1,"
                           "\"first_source\":\"/t/\xc3\xa9t\xc3\xa9\"}\n";

} // namespace

class test_export_list : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, even a failed one, so no row starts with another's
    // addresses.
    void cleanup() { reset_list(); }
    void written_data();
    void written();
    void refused_target_kept();
    void nothing_written_data();
    void nothing_written();
};

void test_export_list::written_data() {
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written"); // the one file the folder then holds
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a .csv name") << true << "list.csv" << k_csv_filter << "list.csv" << k_csv;
    QTest::newRow("a .jsonl name") << true << "list.jsonl" << k_jsonl_filter << "list.jsonl" << k_jsonl;
    // The typed extension outranks the chosen filter and is matched without regard to case, while
    // the file name keeps its capitals.
    QTest::newRow("a .JSONL name under the CSV filter is JSON lines")
        << true << "list.JSONL" << k_csv_filter << "list.JSONL" << k_jsonl;
    QTest::newRow("a bare name under the CSV filter gets .csv")
        << true << "list" << k_csv_filter << "list.csv" << k_csv;
    QTest::newRow("a bare name under the JSON lines filter gets .jsonl")
        << true << "list" << k_jsonl_filter << "list.jsonl" << k_jsonl;
    QTest::newRow("another extension stays, and is CSV") << true << "list.txt" << k_csv_filter << "list.txt" << k_csv;
    // The leading dot starts the name rather than an extension, so ".list" becomes ".list.csv".
    QTest::newRow("a name that is all extension stays a name")
        << true << ".list" << k_csv_filter << ".list.csv" << k_csv;
    QTest::newRow("an empty list as CSV: the header alone") << false << "list.csv" << k_csv_filter << "list.csv"
                                                            << QByteArray("address,occurrences,files,first_source\r\n");
    // JSON lines have no header, so nothing is left to write, yet the file must still be created.
    QTest::newRow("an empty list as JSON lines: an empty file")
        << false << "list.jsonl" << k_jsonl_filter << "list.jsonl" << QByteArray();
}

void test_export_list::written() {
    QFETCH(bool, filled);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The dialog opens where Save As opens: here the folder the program was started in.
    main_form_fixture f({QStringLiteral("/no/program"), dir.path(), QStringLiteral("/no/home")},
                        [&dir](const QString& folder) { return folder == dir.path(); });
    if (filled) {
        list_with_origins(f);
    }
    // Taken after the list is filled, so that the later comparison covers the export alone.
    const QString status = f.status();
    g_save_path = QStringLiteral("/saved/before");
    // Answers must be queued before the trigger, since the dialog asks for them while the command
    // runs.
    f.ui.answer_save(dir.filePath(typed), filter);

    f.command(QStringLiteral("mexport"))->trigger();

    QVERIFY(f.ui.all_answers_used());
    QCOMPARE(f.ui.messages().size(), 0u);
    QCOMPARE(f.ui.save_requests().size(), 1u);
    // A failed QCOMPARE returns from the test, so this index is reached only when there is exactly
    // one request.
    const save_dialog_request& request = f.ui.save_requests()[0];
    QCOMPARE(request.title, QStringLiteral("Export to..."));
    // CSV is the filter offered first in every row, including those where the answer picks JSON
    // lines.
    QCOMPARE(request.filter, k_csv_filter);
    QCOMPARE(request.more_filters, QStringList{k_jsonl_filter});
    QCOMPARE(request.start_folder, dir.path());
    QCOMPARE(files_in(dir), QStringList{written});
    QCOMPARE(read_all(dir.filePath(written)), expected);
    // An export is no save: Save still writes where it wrote, and the status bar tells what it told.
    QCOMPARE(g_save_path, QStringLiteral("/saved/before"));
    QCOMPARE(f.status(), status);
}

// Told as a failed save is told, and the read-only file keeps its bytes.
void test_export_list::refused_target_kept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    // The old content has to go in before the permissions are taken away.
    QVERIFY(write_file(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    main_form_fixture f;
    list_with_origins(f);
    f.ui.answer_save(path, k_csv_filter);
    // Answers are used in order: Yes to "File Exists" lets the export go on to the refusal, and OK
    // closes the error that follows.
    f.ui.answer_message(message_answer::yes); // overwrite
    f.ui.answer_message(message_answer::ok);

    f.command(QStringLiteral("mexport"))->trigger();

    QVERIFY(f.ui.all_answers_used());
    QCOMPARE(f.ui.messages().size(), 2u);
    QCOMPARE(f.ui.messages()[0].title, QStringLiteral("File Exists"));
    const auto& error = f.ui.messages()[1];
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.icon, message_icon::error);
    QCOMPARE(error.buttons, message_buttons::ok);
    QCOMPARE(error.text, QStringLiteral("The list could not be saved to %1.\r\nThe file is read-only.").arg(path));
    QCOMPARE(read_all(path), QByteArray("old"));
    QCOMPARE(files_in(dir), QStringList{"list.csv"});
}

void test_export_list::nothing_written_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("declined"); // the overwrite question answered No, then Cancel
    QTest::newRow("Cancel") << "list.csv" << false;
    QTest::newRow("overwrite of the named file declined") << "list.csv" << true;
    QTest::newRow("overwrite of the .csv a bare name makes declined") << "list" << true;
}

void test_export_list::nothing_written() {
    QFETCH(QString, typed);
    QFETCH(bool, declined);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("list.csv"));
    QVERIFY(write_file(existing, "old"));
    main_form_fixture f;
    list_with_origins(f);
    // Answering No brings the save dialog back, so a declined row needs a second save answer, the
    // Cancel queued below.
    if (declined) {
        f.ui.answer_save(dir.filePath(typed), k_csv_filter);
        f.ui.answer_message(message_answer::no);
    }
    f.ui.answer_save(std::nullopt);

    f.command(QStringLiteral("mexport"))->trigger();

    QVERIFY(f.ui.all_answers_used());
    QCOMPARE(f.ui.save_requests().size(), declined ? 2u : 1u);
    QCOMPARE(f.ui.messages().size(), declined ? 1u : 0u);
    if (declined) {
        // For the typed name "list" the question names list.csv, which shows that the extension is
        // added before the check for an existing file.
        QCOMPARE(f.ui.messages()[0].text, QStringLiteral("%1 exists, overwrite?").arg(existing));
    }
    // Also proves that no file called plain "list" was left by the bare-name row.
    QCOMPARE(files_in(dir), QStringList{"list.csv"});
    QCOMPARE(read_all(existing), QByteArray("old"));
}

// Supplies main(); the .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(test_export_list)
#include "test_export_list.moc"
