/*
 * Checks that a byte order mark is recognised with its length, and that the text behind it comes
 * out as UTF-8 with the mark dropped and bad units replaced by U+FFFD. Each _data method fills a
 * table, and Qt Test runs the method of the same name once per row. The decoding tests feed a
 * memory_source, cut into chunks of a chosen size, through read_bom_text into a collecting_sink,
 * then compare the joined pieces. The last test also bounds the size of a single piece.
 */
#include "documents/bom_text.h"

#include <QTest>

#include <string>

Q_DECLARE_METATYPE(bom_encoding)

namespace {

// Joins the pieces and keeps the size of the largest; it returns true each time, so it never ends
// a reading early.
class collecting_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        all.append(piece);
        largest = std::max(largest, piece.size());
        return true;
    }
    std::string all;
    std::size_t largest = 0;
};

// fromHex skips what is not a hex digit, so the blanks in the rows only group the bytes: "fffe
// 6100" gives four.
std::string bytes(const QByteArray& hex) {
    return QByteArray::fromHex(hex).toStdString();
}

const std::string k_fffd = "\xEF\xBF\xBD";

} // namespace

class test_bom_text : public QObject {
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void decodes_across_any_chunks_data();
    void decodes_across_any_chunks();
    void pieces_stay_small_whatever_the_chunks();
};

void test_bom_text::marks_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bom_encoding>("encoding");
    QTest::addColumn<int>("length");
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBFx") << bom_encoding::utf8 << 3;
    // The size is given because a QByteArray made from a bare literal ends at the first NUL: this
    // one would lose its last byte.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEx\0", 4) << bom_encoding::utf16_le << 2;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0x", 4) << bom_encoding::utf16_be << 2;
    // FF FE alone is the UTF-16 LE mark, so the longer mark has to win when two NULs follow.
    QTest::newRow("UTF-32 LE, not UTF-16 LE") << QByteArray("\xFF\xFE\0\0", 4) << bom_encoding::utf32_le << 4;
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF", 4) << bom_encoding::utf32_be << 4;
    QTest::newRow("UTF-16 LE mark, file too short for UTF-32")
        << QByteArray("\xFF\xFE\0", 3) << bom_encoding::utf16_le << 2;
    QTest::newRow("half a UTF-32 BE mark") << QByteArray("\0\0\xFE", 3) << bom_encoding::none << 0;
    QTest::newRow("mark not at the start") << QByteArray("x\xEF\xBB\xBF") << bom_encoding::none << 0;
    QTest::newRow("empty") << QByteArray() << bom_encoding::none << 0;
}

void test_bom_text::marks() {
    QFETCH(QByteArray, head);
    QFETCH(bom_encoding, encoding);
    QFETCH(int, length);
    const bom_mark mark = bom_of(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    QCOMPARE(mark.encoding, encoding);
    QCOMPARE(mark.length, static_cast<std::size_t>(length));
}

void test_bom_text::decodes_across_any_chunks_data() {
    QTest::addColumn<QByteArray>("input"); // hex, the mark included
    QTest::addColumn<QByteArray>("utf8");  // hex
    const QByteArray smile = "f09f9880";   // U+1F600, a surrogate pair in UTF-16
    const QByteArray fffd = "efbfbd";
    QTest::newRow("UTF-16 LE letters") << QByteArray("fffe 6100 e900 ac20") << QByteArray("61 c3a9 e282ac");
    // D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    QTest::newRow("UTF-16 LE surrogate pair") << QByteArray("fffe 3dd8 00de 4100") << smile + "41";
    QTest::newRow("UTF-16 BE surrogate pair") << QByteArray("feff d83d de00") << smile;
    QTest::newRow("UTF-16 high surrogate at the end") << QByteArray("fffe 4100 3dd8") << "41" + fffd;
    QTest::newRow("UTF-16 high surrogate before a letter") << QByteArray("fffe 3dd8 4100") << fffd + "41";
    QTest::newRow("UTF-16 two high surrogates, one low") << QByteArray("fffe 3dd8 3dd8 00de") << fffd + smile;
    QTest::newRow("UTF-16 lone low surrogate") << QByteArray("fffe 00de 4100") << fffd + "41";
    QTest::newRow("UTF-16 odd byte at the end") << QByteArray("fffe 4100 42") << "41" + fffd;
    QTest::newRow("UTF-16 NUL kept") << QByteArray("feff 0000 0041") << QByteArray("00 41");
    QTest::newRow("UTF-32 LE") << QByteArray("fffe0000 41000000 00f60100") << "41" + smile;
    QTest::newRow("UTF-32 BE") << QByteArray("0000feff 0001f600 00000041") << smile + "41";
    QTest::newRow("UTF-32 beyond U+10FFFF") << QByteArray("0000feff 00110000 00000041") << fffd + "41";
    QTest::newRow("UTF-32 surrogate value") << QByteArray("0000feff 0000d800") << fffd;
    QTest::newRow("UTF-32 cut unit at the end") << QByteArray("fffe0000 41000000 4100") << "41" + fffd;
    QTest::newRow("UTF-8 valid, mark dropped")
        << QByteArray("efbbbf 61 c3a9 e282ac") + smile << QByteArray("61 c3a9 e282ac") + smile;
    QTest::newRow("UTF-8 overlong") << QByteArray("efbbbf c0af 41") << fffd + fffd + "41";
    // E0 must be followed by A0 to BF, so 80 does not continue it and each of the three bytes is
    // replaced alone.
    QTest::newRow("UTF-8 overlong three bytes") << QByteArray("efbbbf e08080") << fffd + fffd + fffd;
    QTest::newRow("UTF-8 surrogate") << QByteArray("efbbbf eda080") << fffd + fffd + fffd;
    QTest::newRow("UTF-8 beyond U+10FFFF") << QByteArray("efbbbf f4908080") << fffd + fffd + fffd + fffd;
    // E2 82 is a sound start of a three-byte sequence, so both bytes become one U+FFFD, and the
    // letter that cut it is kept.
    QTest::newRow("UTF-8 sequence cut by a letter") << QByteArray("efbbbf e282 41") << fffd + "41";
    QTest::newRow("UTF-8 sequence cut at the end") << QByteArray("efbbbf 41 f09f98") << "41" + fffd;
    QTest::newRow("UTF-8 stray continuation") << QByteArray("efbbbf 80 41") << fffd + "41";
    QTest::newRow("no mark: bytes as they are") << QByteArray("41 ff 00 c0") << QByteArray("41 ff 00 c0");
    QTest::newRow("only a mark") << QByteArray("fffe") << QByteArray();
}

// However the bytes are cut into chunks, even inside the mark, the text is the same.
void test_bom_text::decodes_across_any_chunks() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, utf8);
    const std::string in = bytes(input);
    const std::string expected = bytes(utf8);
    // A chunk of 1 cuts inside every mark and unit; in.size() + 1 exceeds the input, which then
    // arrives whole.
    for (std::size_t chunk = 1; chunk <= in.size() + 1; ++chunk) {
        memory_source source(in, chunk);
        collecting_sink sink;
        QVERIFY(read_bom_text(source, sink));
        QVERIFY2(sink.all == expected, ("chunks of " + std::to_string(chunk)).c_str());
    }
}

void test_bom_text::pieces_stay_small_whatever_the_chunks() {
    // Bad UTF-8 triples in size as it is replaced: a chunk of it must still go out in pieces.
    std::string in = "\xEF\xBB\xBF";
    in.append(std::size_t{1} << 20, '\xFF');
    memory_source source(in, in.size());
    collecting_sink sink;
    QVERIFY(read_bom_text(source, sink));
    QCOMPARE(sink.all.size(), (std::size_t{1} << 20) * k_fffd.size());
    // Each of the 1048576 bad bytes becomes three, 3145728 in all, so a limit of 65536 means at
    // least 48 pieces.
    QVERIFY2(sink.largest <= std::size_t{64} << 10, std::to_string(sink.largest).c_str());
}

QTEST_APPLESS_MAIN(test_bom_text)
#include "test_bom_text.moc"
