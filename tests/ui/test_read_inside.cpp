/*
 * Harvests seven small files through the main form, with the "read inside documents" box ticked
 * and unticked, and compares the resulting list in full. The files are built in memory and written
 * to a temporary folder, and the form is pointed at them by name. Ticked, the result must be a
 * fixed list of nine addresses; unticked, it must equal what module1::extract_emails finds in the
 * same raw bytes. The fixed list follows the order in which make_seven_files returns the files, so
 * a change to one needs the same change to the other.
 */
#include "core/module1.h"
#include "tests/documents/document_fixtures.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>

using namespace temp_tree;

namespace {

struct fixture_file {
    const char* name;
    QByteArray bytes;
};

// Seven small files of the kinds people keep, nine addresses in all.
QList<fixture_file> make_seven_files() {
    // The address is cut in two by a change to bold: "ann.cv" ends one run and "@jobs.example"
    // begins the next. Neither half is an address, so it is found only if the runs of a paragraph
    // are joined without a gap.
    const QByteArray docx = package_fixture::office_package(
        {{"word/document.xml",
          "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
          "main\"><w:body><w:p><w:r><w:t>Write to ann.cv</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
          "<w:t>@jobs.example</w:t></w:r></w:p></w:body></w:document>"}});
    const QByteArray xlsx = package_fixture::office_package(
        {{"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                                  "spreadsheetml/2006/main\"><si><t>sheet@contacts.example</t></si></sst>"}});
    const QByteArray pdf = pdf_fixture::written_pdf(
        {{QStringLiteral("Invoice from billing@shop.example")}, {QStringLiteral("Questions: help@shop.example")}});
    const QByteArray utf16 = archive_fixture::encoded(QStringLiteral("export: win@tools.example\r\n"), false, false);
    const QByteArray gz =
        archive_fixture::compressed(ARCHIVE_FILTER_GZIP, "12:00 login by admin@logs.example\n12:01 logout\n");
    // One address stands readable in the From header and the other only inside the base64 body, so
    // this file gives one address unticked and two ticked.
    const QByteArray eml = "From: Mail Sender <sender@mail.example>\r\n"
                           "To: someone\r\nSubject: hello\r\nMIME-Version: 1.0\r\n"
                           "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                           QByteArray("Call me at body@mail.example today.\r\n").toBase64() + "\r\n";
    const QByteArray plain = "notes: plain@notes.example\n";
    return {{"cv.docx", docx},  {"contacts.xlsx", xlsx}, {"invoice.pdf", pdf}, {"export.txt", utf16},
            {"app.log.gz", gz}, {"mail.eml", eml},       {"notes.txt", plain}};
}

// The last address gets its newline too, while an empty list gives an empty string and not a lone
// newline.
QString lines(const QStringList& addresses) {
    return addresses.isEmpty() ? QString() : addresses.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class test_read_inside : public QObject {
    Q_OBJECT

private slots:
    void the_box_starts_unticked();
    void seven_files_data();
    void seven_files();
};

void test_read_inside::the_box_starts_unticked() {
    main_form_fixture f;
    auto* cd = f.child<QCheckBox>("cd");
    QVERIFY(!cd->isChecked());
    QCOMPARE(cd->accessibleName(), QStringLiteral("Read inside documents"));
    QCOMPARE(cd->text(), QStringLiteral("read inside &documents"));
    // Positions are relative to the parent, so the two checks that follow mean something only if
    // both boxes share one.
    QCOMPARE(cd->parentWidget(), f.child<QCheckBox>("cs")->parentWidget());
    QCOMPARE(cd->y(), f.child<QCheckBox>("cs")->y());
    QVERIFY(cd->x() >= f.child<QCheckBox>("cs")->geometry().right());
}

void test_read_inside::seven_files_data() {
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked: the text inside each file") << true;
    QTest::newRow("unticked: the bytes of each file, as ever") << false;
}

// The files are named in the selection text, so they are read in its order whatever the
// order of the folder's listing.
void test_read_inside::seven_files() {
    QFETCH(bool, ticked);
    QTemporaryDir dir;
    const QList<fixture_file> files = make_seven_files();
    QString tf;
    QStringList raw;
    for (const fixture_file& file : files) {
        write_file(temp_path(dir) + "/" + file.name, std::string_view(file.bytes.constData(), file.bytes.size()));
        tf += QLatin1String(file.name) + QStringLiteral(", ");
        for (const std::string& a :
             module1::extract_emails(std::string_view(file.bytes.constData(), file.bytes.size()))) {
            // An address met again, in the same file or a later one, keeps its first place only.
            if (!raw.contains(QString::fromStdString(a))) {
                raw << QString::fromStdString(a);
            }
        }
    }
    main_form_fixture f;
    f.set_sources(temp_path(dir), tf, false);
    f.child<QCheckBox>("cd")->setChecked(ticked);

    f.click_cex();

    const QStringList inside{"ann.cv@jobs.example", "sheet@contacts.example", "billing@shop.example",
                             "help@shop.example",   "win@tools.example",      "admin@logs.example",
                             "sender@mail.example", "body@mail.example",      "plain@notes.example"};
    QCOMPARE(f.te(), lines(ticked ? inside : raw));
    if (!ticked) {
        // The bytes give only the addresses that stand in plain 8-bit text (and whatever
        // packed bytes happen to look like one): the rest is packed or encoded.
        QStringList plain_ones;
        for (const QString& a : inside) {
            if (raw.contains(a)) {
                plain_ones << a;
            }
        }
        // The unticked list is computed with the extractor itself, so comparing against it cannot
        // show which addresses were missed. This check names the two that must be found in the raw
        // bytes.
        QCOMPARE(plain_ones, (QStringList{"sender@mail.example", "plain@notes.example"}));
    }
}

QTEST_MAIN(test_read_inside)
#include "test_read_inside.moc"
