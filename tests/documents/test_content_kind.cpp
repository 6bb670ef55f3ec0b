/*
 * Checks how the first bytes of a file tell its format and kind. picture_of names the picture
 * format or none, and content_kind_of sorts the same bytes into wider kinds such as archive, mail
 * or plain bytes. The _data methods fill the rows, and the methods they are named after check one
 * row at a time. The picture rows written out by hand all expect none, since a few bytes shared
 * with a mark must not be enough.
 */
#include "documents/content_kind.h"
#include "tests/documents/document_fixtures.h"

#include <QImage>
#include <QTest>

Q_DECLARE_METATYPE(content_kind)
Q_DECLARE_METATYPE(picture_format)

namespace {

// The view borrows the array's memory, so the array must outlive it; the size is passed since
// heads hold NULs.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// size counts the literal's bytes without its closing NUL, and must be corrected with any edit of
// the literal.
QByteArray b(const char* bytes, qsizetype size) {
    return QByteArray(bytes, size);
}

} // namespace

class test_content_kind : public QObject {
    Q_OBJECT

private slots:
    void the_png_is_a_real_one();
    void pictures_data();
    void pictures();
    void kinds_data();
    void kinds();
};

// The tests' PNG is one that a picture viewer opens, so that what is recognised is a real
// picture, not only its first bytes.
void test_content_kind::the_png_is_a_real_one() {
    QImage image;
    QVERIFY(image.loadFromData(picture_fixture::png(), "PNG"));
    QCOMPARE(image.size(), QSize(12, 1));
}

void test_content_kind::pictures_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<picture_format>("format");
    for (const picture_fixture::header& h : picture_fixture::all()) {
        QTest::newRow(h.name) << h.bytes << h.format;
        // However little of the picture there is behind its mark.
        QTest::addRow("%s, header only", h.name)
            << h.bytes.left(h.bytes.size() - picture_fixture::k_junk.size()) << h.format;
    }
    // Marks that text, other files or broken pictures share, up to a point.
    QTest::newRow("PNG signature cut short") << picture_fixture::png().left(7) << picture_format::none;
    QTest::newRow("JPEG start of image only") << b("\xFF\xD8\xFF", 3) << picture_format::none;
    QTest::newRow("JPEG start of image, no marker") << b("\xFF\xD8\xFF\x10", 4) << picture_format::none;
    QTest::newRow("GIF of no version") << QByteArray("GIF88a\x0C\x00") << picture_format::none;
    QTest::newRow("II* then text") << QByteArray("II* notes to a@b.org") << picture_format::none;
    QTest::newRow("text starting BM") << QByteArray("BMW drivers club, write to club@bmw.example\n")
                                      << picture_format::none;
    // After BM come the file size in four bytes, four reserved bytes, the pixel offset at 10 and
    // the info header's size at 14; here byte 6 is 1.
    QTest::newRow("BMP, reserved fields not zero")
        << b("BM\x46\x00\x00\x00\x01\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18) << picture_format::none;
    QTest::newRow("BMP, info header of no version")
        << b("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x29\x00\x00\x00", 18) << picture_format::none;
    // 0x20 is 32, but the 14-byte file header and the 40-byte info header end at 54, 0x36.
    QTest::newRow("BMP, pixels inside the header")
        << b("BM\x46\x00\x00\x00\x00\x00\x00\x00\x20\x00\x00\x00\x28\x00\x00\x00", 18) << picture_format::none;
    QTest::newRow("BMP header cut short")
        << b("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28", 15) << picture_format::none;
    QTest::newRow("RIFF of a sound") << b("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << picture_format::none;
    QTest::newRow("ICO of no images")
        << b("\x00\x00\x01\x00\x00\x00\x10\x10\x00\x00\x01\x00\x20\x00\x68\x04\x00\x00\x16\x00\x00\x00", 22)
        << picture_format::none;
    // The directory is 6 bytes and one entry of 16, so it ends at 22; the image offset here is
    // 0x10, 16.
    QTest::newRow("ICO whose image is inside its directory")
        << b("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00\x68\x04\x00\x00\x10\x00\x00\x00", 22)
        << picture_format::none;
    // The signature belongs at offset 40; 8 bytes and 36 zeros make 44, so its place is there but
    // holds zeros.
    QTest::newRow("EMF header record without its signature")
        << b("\x01\x00\x00\x00\x6C\x00\x00\x00", 8) + QByteArray(36, '\0') << picture_format::none;
    QTest::newRow("WMF header of version 2") << b("\x01\x00\x09\x00\x00\x02\x20\x00", 8) << picture_format::none;
    // The literal is split after \x18 because the f of ftyp is a hex digit and would join the
    // escape.
    QTest::newRow("MP4 film") << b("\x00\x00\x00\x18"
                                   "ftypisom\x00\x00\x02\x00",
                                   16)
                              << picture_format::none;
    QTest::newRow("JPEG XL codestream, as a Latin-1 text may start")
        << QByteArray("\xFF\x0Ayes, write to y@x.org") << picture_format::none;
    QTest::newRow("UTF-16 LE text") << b("\xFF\xFEh\0i\0", 6) << picture_format::none;
    QTest::newRow("mark not at the start") << " " + picture_fixture::png() << picture_format::none;
    QTest::newRow("empty") << QByteArray() << picture_format::none;
}

void test_content_kind::pictures() {
    QFETCH(QByteArray, head);
    QFETCH(picture_format, format);
    QCOMPARE(picture_of(view(head)), format);
    // Both functions must agree in both directions: a format found means the kind is picture, and
    // none means it is not.
    QCOMPARE(content_kind_of(view(head)) == content_kind::picture, format != picture_format::none);
}

void test_content_kind::kinds_data() {
    using namespace archive_fixture;
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<content_kind>("kind");
    QTest::newRow("PDF") << QByteArray("%PDF-1.7\n") << content_kind::pdf;
    QTest::newRow("zip") << zip({{"a.txt", "a"}}) << content_kind::zip;
    // An empty zip is only its end record, so it starts PK\5\6, not PK\3\4 as a member's header
    // does.
    QTest::newRow("empty zip") << zip({}) << content_kind::zip;
    QTest::newRow("7z") << seven_zip({{"a.txt", "a"}}) << content_kind::seven_zip;
    QTest::newRow("tar") << tar({{"a.txt", "a"}}) << content_kind::archive;
    // A tar starts with its first member's name, which may look like a picture's mark: the
    // tar's own mark decides.
    QTest::newRow("tar whose first member is named like a GIF's mark")
        << tar({{"GIF89a.txt", "a"}}) << content_kind::archive;
    // The outermost layer decides, so the PNG inside the gzip does not make this a picture.
    QTest::newRow("gzip of a PNG") << compressed(ARCHIVE_FILTER_GZIP, picture_fixture::png()) << content_kind::archive;
    QTest::newRow("bzip2") << compressed(ARCHIVE_FILTER_BZIP2, "text") << content_kind::archive;
    QTest::newRow("BZh and no block size") << QByteArray("BZh, said he") << content_kind::bytes;
    QTest::newRow("RAR") << b("Rar!\x1A\x07\x01\x00", 8) << content_kind::archive;
    QTest::newRow("PNG") << picture_fixture::png() << content_kind::picture;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFtext") << content_kind::bom_text;
    // Its two leading NULs are also how an icon starts; FE FF in place of 01 00 tells them apart.
    QTest::newRow("UTF-32 BE with BOM, not an icon") << b("\x00\x00\xFE\xFF\x00\x00\x00h", 8) << content_kind::bom_text;
    QTest::newRow("mail") << QByteArray("From: a@b.org\r\nTo: c@d.org\r\nSubject: s\r\n\r\nbody\r\n")
                          << content_kind::mail;
    QTest::newRow("text") << QByteArray("notes: a@b.org\n") << content_kind::bytes;
    QTest::newRow("empty") << QByteArray() << content_kind::bytes;
}

void test_content_kind::kinds() {
    QFETCH(QByteArray, head);
    QFETCH(content_kind, kind);
    QCOMPARE(content_kind_of(view(head)), kind);
}

QTEST_APPLESS_MAIN(test_content_kind)
#include "test_content_kind.moc"
