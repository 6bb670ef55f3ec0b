/*
 * Checks that read_archive hands the regular members of an archive to a member_reader in order,
 * however much of each one the reader takes. Rows of archive bytes built in memory are run through
 * a seekable source and, where the format allows, a plain stream. One recorder notes the members
 * as "name=content" while a separate sink gathers text sent to it directly, so a row can tell
 * members from bytes passed on as plain text.
 */
#include "documents/archive_text.h"
#include "tests/documents/document_fixtures.h"

#include <QTest>

#include <string>
#include <vector>

using namespace archive_fixture;
using strings = std::vector<std::string>;

// The data table stores its columns as Qt metatypes, so the vector has to be declared as one,
// outside any namespace.
Q_DECLARE_METATYPE(strings)

namespace {

class collecting_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        all.append(piece);
        return true;
    }
    std::string all;
};

// Takes the first `take` bytes of each member (all of them when negative) and notes what it got.
class noting_members final : public member_reader {
public:
    explicit noting_members(qsizetype take) : m_take(take) {}
    bool read_member(std::string_view name, byte_source& in, text_sink&) override {
        std::string got;
        // A negative take reads until the source ends. With a take of 0 the condition fails at
        // once, so next() is not called and the member is left wholly unread.
        while (m_take < 0 || static_cast<qsizetype>(got.size()) < m_take) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                break;
            }
            got.append(*chunk);
        }
        // Chunks do not stop at the limit: with a take of 3, a first chunk of 100 bytes ends the
        // loop and is cut to its first 3 here.
        if (m_take >= 0 && static_cast<qsizetype>(got.size()) > m_take) {
            got.resize(static_cast<std::size_t>(m_take));
        }
        // Noted even when nothing was read, so a skipped member still shows up as "dir/a=" and its
        // place in the order is checked.
        seen.push_back(std::string(name) + "=" + got);
        return true;
    }
    strings seen;

private:
    qsizetype m_take;
};

} // namespace

class test_archive_text : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by its _data suffix and runs the test once for each
    // row.
    void hands_each_member_over_data();
    void hands_each_member_over();
};

void test_archive_text::hands_each_member_over_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("take");
    QTest::addColumn<bool>("streams"); // the format can be read from a stream too
    QTest::addColumn<strings>("seen");
    QTest::addColumn<QByteArray>("text"); // what goes to the sink itself, line breaks left out

    // Members longer than a block of expansion, so that one left half read leaves the archive
    // in the middle of its data.
    const QByteArray a = QByteArray(100000, 'a') + "A";
    // The last byte differs from the rest, so the row that reads members whole also shows that
    // their ends arrived.
    const QByteArray b = QByteArray(200000, 'b') + "B";
    // The directory entry has no counterpart in the expected lists: it must not reach the reader.
    const QList<member> two{{"dir/", {}}, {"dir/a", a}, {"b", b}};
    const strings whole{"dir/a=" + a.toStdString(), "b=" + b.toStdString()};
    const strings heads{"dir/a=aaa", "b=bbb"};
    const strings nothing{"dir/a=", "b="};
    QTest::newRow("tar.gz, read whole") << tar_gz(two) << qsizetype{-1} << true << whole << QByteArray();
    QTest::newRow("tar.gz, only the heads read") << tar_gz(two) << qsizetype{3} << true << heads << QByteArray();
    QTest::newRow("tar.xz, nothing read") << written_archive(ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_XZ, two)
                                          << qsizetype{0} << true << nothing << QByteArray();
    QTest::newRow("zip, only the heads read") << zip(two) << qsizetype{3} << true << heads << QByteArray();
    QTest::newRow("7z, only the heads read") << seven_zip(two) << qsizetype{3} << false << heads << QByteArray();
    QTest::newRow("cpio") << written_archive(ARCHIVE_FORMAT_CPIO_SVR4_NOCRC, ARCHIVE_FILTER_NONE, two) << qsizetype{3}
                          << true << heads << QByteArray();
    QTest::newRow("ISO 9660") << written_archive(ARCHIVE_FORMAT_ISO9660, ARCHIVE_FILTER_NONE, {{"a", "iso text"}})
                              << qsizetype{-1} << true << strings{"a=iso text"} << QByteArray();
    QTest::newRow("gz of one file, its own text: no member name")
        << compressed(ARCHIVE_FILTER_GZIP, "one text") << qsizetype{-1} << true << strings{"=one text"} << QByteArray();
    // The bytes open with a zip signature but hold no zip, so no member is seen and the sink gets
    // them unchanged.
    QTest::newRow("not an archive: the bytes themselves")
        << QByteArray("PK\3\4 no zip here") << qsizetype{-1} << true << strings{} << QByteArray("PK\3\4 no zip here");
    QTest::newRow("nothing after the mark")
        << QByteArray("7z\xBC\xAF\x27\x1C") << qsizetype{-1} << true << strings{} << QByteArray("7z\xBC\xAF\x27\x1C");
}

// From a stream and from memory it can seek in alike, every regular member is handed over,
// in order, whatever part of the one before its reader took.
void test_archive_text::hands_each_member_over() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, take);
    QFETCH(bool, streams);
    QFETCH(strings, seen);
    QFETCH(QByteArray, text);
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (const bool seekable : {true, false}) {
        if (!seekable && !streams) {
            continue;
        }
        // Reader, sink, budget and sources are made anew for each pass, so the stream pass starts
        // with nothing seen or spent by the seekable one.
        noting_members members(take);
        collecting_sink sink;
        expansion_budget budget(reading_limits{}.max_total_bytes);
        memory_source stream(view, 4096);
        memory_seekable held(view, 4096);
        const bool going = seekable ? read_archive(held, members, sink, reading_limits{}, budget)
                                    : read_archive(stream, members, sink, reading_limits{}, budget);
        // Holds for the rows that are no archive too: falling back to the plain bytes counts as
        // success.
        QVERIFY(going);
        QCOMPARE(members.seen, seen);
        std::string own = sink.all;
        // Line breaks are dropped from the result only, so a row's expected text must contain
        // none.
        std::erase(own, '\n');
        QCOMPARE(own, text.toStdString());
    }
}

QTEST_APPLESS_MAIN(test_archive_text)
#include "test_archive_text.moc"
