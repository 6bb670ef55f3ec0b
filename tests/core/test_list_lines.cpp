/*
 * Tests a reader that takes a list with one address per line, fed to it in pieces of any size.
 * Addresses go to a batch as their lines are read, and the first line that is not exactly one
 * address stops the reading and gives its number. After the last piece finish() has to be called,
 * since it settles a last line without an end. The same texts are cut in several ways, which must
 * make no difference to the result.
 */
#include "core/list_lines.h"

#include <QStringList>
#include <QTest>

#include <string>

namespace {

// bad_line counts from 1, so 0 is free to mean that no line was bad.
struct reading {
    QStringList addresses;
    int bad_line = 0;
    bool good = false;
};

// The text handed over in pieces of step bytes (the last one shorter), then finished.
reading read_in_steps(const std::string& text, std::size_t step) {
    list_line_reader reader;
    email_batch out;
    reading r;
    r.good = true;
    // Feeding stops at the first refusal, so the pieces behind a bad line are not handed over.
    for (std::size_t at = 0; at < text.size() && r.good; at += step) {
        r.good = reader.feed(std::string_view(text).substr(at, step), out);
    }
    // finish() stands on the left so that it runs even after a refusal; the other way round, &&
    // would skip it.
    r.good = reader.finish(out) && r.good;
    for (std::size_t i = 0; i < out.size(); ++i) {
        r.addresses.append(QString::fromLatin1(out[i].data(), static_cast<qsizetype>(out[i].size())));
    }
    r.bad_line = static_cast<int>(reader.bad_line());
    return r;
}

} // namespace

class test_list_lines : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void long_line_settled_before_its_end();
};

void test_list_lines::lines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("addresses"); // those taken before the first bad line
    QTest::addColumn<int>("bad_line");          // 0 for a whole list
    // The limit is 1024 characters on each side, so the longest line is 1024 + 1 + 1024 = 2049
    // characters. The next text goes one over on the left side only.
    const std::string longest = std::string(1024, 'u') + "@" + std::string(1024, 's');
    const std::string too_long = std::string(1025, 'u') + "@s.org";
    QTest::newRow("CR LF lines") << QByteArray("ann@x.org\r\nbob@y.net\r\n") << QStringList{"ann@x.org", "bob@y.net"}
                                 << 0;
    // Empty lines are skipped and are not bad, whether they end in LF or CR LF.
    QTest::newRow("LF lines, empty ones between")
        << QByteArray("\nann@x.org\n\n\r\nbob@y.net\n") << QStringList{"ann@x.org", "bob@y.net"} << 0;
    QTest::newRow("last line without an end")
        << QByteArray("ann@x.org\nbob@y.net") << QStringList{"ann@x.org", "bob@y.net"} << 0;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << 0;
    QTest::newRow("the longest address") << QByteArray::fromStdString(longest + "\r\n")
                                         << QStringList{QString::fromStdString(longest)} << 0;
    QTest::newRow("a word after addresses")
        << QByteArray("ann@x.org\r\nhello\r\nbob@y.net\r\n") << QStringList{"ann@x.org"} << 2;
    QTest::newRow("two addresses on a line") << QByteArray("ann@x.org bob@y.net\n") << QStringList{} << 1;
    QTest::newRow("an address inside text")
        << QByteArray("ann@x.org\nto: bob@y.net\n") << QStringList{"ann@x.org"} << 2;
    QTest::newRow("nothing before the @") << QByteArray("@x.org\n") << QStringList{} << 1;
    QTest::newRow("a space before the end") << QByteArray("ann@x.org \n") << QStringList{} << 1;
    // Only LF, or CR directly before it, ends a line, so this is one line holding two addresses.
    QTest::newRow("a lone CR inside a line") << QByteArray("ann@x.org\rbob@y.net\n") << QStringList{} << 1;
    QTest::newRow("one side too long") << QByteArray::fromStdString(too_long + "\n") << QStringList{} << 1;
    QTest::newRow("bad last line without an end") << QByteArray("ann@x.org\n@") << QStringList{"ann@x.org"} << 2;
    QTest::newRow("bytes beyond ASCII") << QByteArray("ann@x.org\n\xc3\xa9@x.org\n") << QStringList{"ann@x.org"} << 2;
}

// Any cut of the text into chunks gives what the whole text gives.
void test_list_lines::lines() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, addresses);
    QFETCH(int, bad_line);
    const std::string bytes = text.toStdString();
    // The first step is longer than the text and so hands it over whole. A step of 1 parts CR from
    // LF and cuts inside addresses.
    for (const std::size_t step :
         {bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1000}}) {
        const reading r = read_in_steps(bytes, step);
        QCOMPARE(r.addresses, addresses);
        QCOMPARE(r.bad_line, bad_line);
        QCOMPARE(r.good, bad_line == 0);
    }
}

// A file of one endless line (random bytes, a dump) is refused as soon as the line is longer
// than any address can be, and is never held whole.
void test_list_lines::long_line_settled_before_its_end() {
    list_line_reader reader;
    email_batch out;
    // Exactly k_max_line bytes without a line end are still accepted, as the line could end here;
    // the next byte settles it.
    QVERIFY(reader.feed(std::string(list_line_reader::k_max_line, 'a'), out));
    QVERIFY(!reader.feed("a", out));
    QCOMPARE(reader.bad_line(), std::uint64_t{1});
    // The refusal is final: finish() reports it again, and nothing of the line reaches the batch.
    QVERIFY(!reader.finish(out));
    QCOMPARE(out.size(), std::size_t{0});
}

QTEST_APPLESS_MAIN(test_list_lines)
#include "test_list_lines.moc"
