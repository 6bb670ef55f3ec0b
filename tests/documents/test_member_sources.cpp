// Where the addresses of a run that reads inside documents came from: a member of an archive
// is its first source as the archive's path, "!" and the member's path, nested archives
// joined by "!"; the counts of files and occurrences are the same on one thread and on many.

#include "core/address_list.h"
#include "documents/inside_reader.h"
#include "pipeline/file_run.h"
#include "tests/documents/document_fixtures.h"
#include "tests/support/fake_list_box.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

namespace {

class host final : public file_run_host {
public:
    bool sub_folders() override { return false; }
    std::string folder() override { return tfo; }
    void pump() override {}
    bool stop_requested() override { return false; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}

    std::string tfo;
};

void write(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary) << bytes.toStdString();
}

// The list as "address occurrences/files/first source" lines.
QStringList origins() {
    QStringList lines;
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        if (!g_emails[i].empty()) {
            const address_origin o = origin_of(i);
            lines << QString::fromStdString(g_emails[i] + " " + std::to_string(o.occurrences) + "/" +
                                            std::to_string(o.files) + " " + std::string(source_text(o.first_source)));
        }
    }
    return lines;
}

} // namespace

class test_member_sources : public QObject {
    Q_OBJECT

private slots:
    void members_are_first_sources_data();
    void members_are_first_sources();
};

void test_member_sources::members_are_first_sources_data() {
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("one thread") << 1U;
    QTest::newRow("four threads") << 4U;
}

void test_member_sources::members_are_first_sources() {
    QFETCH(unsigned, threads);
    using archive_fixture::member;
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    const QByteArray inner = archive_fixture::written_archive(ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_NONE,
                                                              {member{"notes.txt", "deep@z.com and b@y.net\n"}});
    // The first file (by name) holds an address twice; the archive repeats it in a member and
    // brings two addresses of its own, one only inside a tar inside it.
    write(root + "/1.txt", "a@x.org b@y.net a@x.org\n");
    write(root + "/2.zip",
          archive_fixture::written_archive(
              ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE,
              {member{"in/", ""}, member{"in/two.txt", "c@z.com a@x.org\n"}, member{"in/inner.tar", inner}}));
    write(root + "/3.txt", "c@z.com\n");

    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    file_run_options o;
    o.threads = threads;
    o.one_reader_for = [](const std::string&) { return false; };
    o.make_documents = [] { return std::make_unique<inside_reader>(); };
    // One entry a file, so that the order of the run is the order of the names.
    const file_run_result r = run_file_extraction({"1.txt", "2.zip", "3.txt"}, box, h, o);
    QCOMPARE(r.found, 8);

    const QString zip = QString::fromStdString(root + "/2.zip");
    QCOMPARE(origins(),
             (QStringList{QString::fromStdString("a@x.org 3/2 " + root + "/1.txt"),
                          QString::fromStdString("b@y.net 2/2 " + root + "/1.txt"),
                          "c@z.com 2/2 " + zip + "!in/two.txt", "deep@z.com 1/1 " + zip + "!in/inner.tar!notes.txt"}));
}

QTEST_GUILESS_MAIN(test_member_sources)
#include "test_member_sources.moc"
