#pragma once

// Small documents made by the tests themselves, shared by the readers' tests.

// ---- PDF -------------------------------------------------------------------------------

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace pdf_fixture {

// The order in which the runs of a line are drawn; some generators put the runs of a line
// into the content stream in an order other than the one they are read in.
enum class run_order { as_read, last_first };

// A PDF written by QPdfWriter, whose page content streams are compressed: one page for each
// entry of pages, each a list of lines drawn top to bottom in DejaVu Sans. A "|" splits a
// line into runs drawn by separate drawText calls, each placed where the one before it ends.
// With xmp, the catalog names it as the document's metadata, as QPdfWriter stores it.
inline QByteArray written_pdf(const QList<QStringList>& pages, run_order order = run_order::as_read,
                              const QByteArray& xmp = {}) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    if (!xmp.isEmpty()) {
        writer.setDocumentXmpMetadata(xmp);
    }
    QPainter painter(&writer);
    const QFont font(QStringLiteral("DejaVu Sans"), 12);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            writer.newPage();
        }
        qreal y = 4 * metrics.height();
        for (const QString& line : pages[p]) {
            QList<std::pair<QPointF, QString>> runs;
            qreal x = 2 * metrics.height();
            for (const QString& run : line.split(QLatin1Char('|'))) {
                runs.append({QPointF(x, y), run});
                x += metrics.horizontalAdvance(run);
            }
            if (order == run_order::last_first) {
                std::reverse(runs.begin(), runs.end());
            }
            for (const auto& [at, run] : runs) {
                painter.drawText(at, run);
            }
            y += 2 * metrics.height();
        }
    }
    painter.end();
    return pdf;
}

// The standard security handler's passwords, revision 2 (RC4 with a 40-bit key). An empty
// user password opens the PDF for anyone; the owner password only guards its permissions.
struct pdf_passwords {
    QByteArray user;
    QByteArray owner;
};

namespace detail {

inline QByteArray rc4(const QByteArray& key, const QByteArray& data) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) {
        s[i] = static_cast<unsigned char>(i);
    }
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = static_cast<char>(data[n] ^ static_cast<char>(s[(s[i] + s[j]) & 0xFF]));
    }
    return out;
}

inline QByteArray md5(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// A password padded or cut to 32 bytes with the handler's padding string.
inline QByteArray padded(const QByteArray& password) {
    static const QByteArray padding =
        QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    return (password + padding).left(32);
}

// A PDF of objects numbered from 1, with its cross-reference table and trailer; with
// trailer_first the trailer stands before the objects too.
inline QByteArray assembled_pdf(const QList<QByteArray>& objects, const QByteArray& trailer,
                                bool trailer_first = false) {
    QByteArray pdf = "%PDF-1.4\n";
    if (trailer_first) {
        pdf += "trailer\n" + trailer + "\n";
    }
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray stream_object(const QByteArray& dictionary_entries, const QByteArray& content) {
    return "<< " + dictionary_entries + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
           "\nendstream";
}

} // namespace detail

// A PDF made by hand, uncompressed: one page for each entry of pages, each one line of
// text in Helvetica (no parentheses or backslashes in it). With passwords, its content
// streams are encrypted as the standard security handler does. With a trailer_first, a
// trailer naming the catalog stands before the pages too, as in a linearized PDF, so that
// the start of a cut file still leads to its first pages.
inline QByteArray hand_made_pdf(const QList<QByteArray>& pages, const std::optional<pdf_passwords>& passwords = {},
                                bool trailer_first = false) {
    // The font before the pages, so that a cut that leaves a page leaves its font too.
    const qsizetype font = 3;
    const auto page_object = [](qsizetype i) { return 4 + 2 * i; };
    const qsizetype encrypt = page_object(pages.size());
    const qsizetype size = passwords ? encrypt + 1 : encrypt;
    const QByteArray id = detail::md5("ozra pdf fixture");
    const qint32 permissions = -44;

    QByteArray key;
    QByteArray encrypt_dict;
    if (passwords) {
        const QByteArray owner_key =
            detail::md5(detail::padded(passwords->owner.isEmpty() ? passwords->user : passwords->owner)).left(5);
        const QByteArray o = detail::rc4(owner_key, detail::padded(passwords->user));
        QByteArray p(4, '\0');
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<char>((static_cast<quint32>(permissions) >> (8 * i)) & 0xFF);
        }
        key = detail::md5(detail::padded(passwords->user) + o + p + id).left(5);
        const QByteArray u = detail::rc4(key, detail::padded({}));
        encrypt_dict = "<< /Filter /Standard /V 1 /R 2 /O <" + o.toHex() + "> /U <" + u.toHex() + "> /P " +
                       QByteArray::number(permissions) + " >>";
    }
    const auto encrypted = [&](qsizetype object, const QByteArray& data) {
        if (!passwords) {
            return data;
        }
        QByteArray salt(5, '\0');
        for (int i = 0; i < 3; ++i) {
            salt[i] = static_cast<char>((object >> (8 * i)) & 0xFF);
        }
        return detail::rc4(detail::md5(key + salt).left(10), data);
    };

    QList<QByteArray> objects;
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        kids += QByteArray::number(page_object(i)) + " 0 R ";
    }
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                       QByteArray::number(page_object(i) + 1) + " 0 R /Resources << /Font << /F1 " +
                       QByteArray::number(font) + " 0 R >> >> >>");
        const QByteArray content = encrypted(page_object(i) + 1, "BT /F1 24 Tf 72 700 Td (" + pages[i] + ") Tj ET");
        objects.append(detail::stream_object({}, content));
    }
    if (passwords) {
        objects.append(encrypt_dict);
    }

    QByteArray trailer = "<< /Size " + QByteArray::number(size) + " /Root 1 0 R";
    if (passwords) {
        trailer += " /Encrypt " + QByteArray::number(encrypt) + " 0 R";
    }
    trailer += " /ID [<" + id.toHex() + "> <" + id.toHex() + ">] >>";

    return detail::assembled_pdf(objects, trailer, trailer_first);
}

// A PDF made by hand whose page draws a form that draws the next form fan times over, levels
// deep, the last one drawing text once: text is drawn fan to the power levels - 1 times. A
// few levels make a real page; twenty of ten make work without end for a small file.
inline QByteArray nested_forms_pdf(int levels, int fan, const QByteArray& text) {
    QList<QByteArray> objects;
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
                   "/Resources << /XObject << /X 6 0 R >> >> >>");
    objects.append(detail::stream_object({}, "/X Do"));
    for (int level = 0; level < levels; ++level) {
        QByteArray content;
        QByteArray resources;
        if (level + 1 < levels) {
            for (int i = 0; i < fan; ++i) {
                content += "q 1 0 0 1 0 " + QByteArray::number(-30 * i) + " cm /X Do Q ";
            }
            resources = "/XObject << /X " + QByteArray::number(7 + level) + " 0 R >>";
        } else {
            content = "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET";
            resources = "/Font << /F1 3 0 R >>";
        }
        objects.append(detail::stream_object(
            "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>", content));
    }
    return detail::assembled_pdf(objects, "<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>");
}

// A PDF whose catalog names a metadata stream holding xmp (deflated when compressed) beside
// a page of text; with page_xmp, the page names a metadata stream of its own, uncompressed;
// with info, the trailer names an Info dictionary of those entries.
inline QByteArray metadata_pdf(const QByteArray& xmp, bool compressed, const QByteArray& page_xmp = {},
                               const QByteArray& info = {}) {
    const QByteArray content = "BT /F1 24 Tf 72 700 Td (page to page@pdf.org) Tj ET";
    const QByteArray stored = compressed ? qCompress(xmp).mid(4) : xmp;
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F1 3 0 R >> "
        ">> " +
            QByteArray(page_xmp.isEmpty() ? "" : "/Metadata 7 0 R ") + ">>",
        detail::stream_object({}, content),
        detail::stream_object(compressed ? "/Type /Metadata /Subtype /XML /Filter /FlateDecode"
                                         : "/Type /Metadata /Subtype /XML",
                              stored),
        page_xmp.isEmpty() ? QByteArray("null") : detail::stream_object("/Type /Metadata /Subtype /XML", page_xmp),
        "<< " + info + " >>"};
    const QByteArray trailer = info.isEmpty() ? "<< /Size 9 /Root 1 0 R >>" : "<< /Size 9 /Root 1 0 R /Info 8 0 R >>";
    return detail::assembled_pdf(objects, trailer);
}

// A PDF text string in UTF-16BE, as a hex string with its byte-order mark.
inline QByteArray utf16_string(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text) {
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return hex + ">";
}

} // namespace pdf_fixture

// ---- Archives, compressed files, text with a byte-order mark ----------------------------

#include <archive.h>
#include <archive_entry.h>

#include <QTest>

namespace archive_fixture {

// A member of an archive: a name ending in "/" is a folder, any other a regular file.
struct member {
    QByteArray name;
    QByteArray bytes;
};

// An archive written by libarchive in memory: format and filter are its ARCHIVE_FORMAT_* and
// ARCHIVE_FILTER_* codes, options libarchive's writer options ("zip:compression=store"), a
// passphrase encrypts where the format and options allow. Fails the running test when
// libarchive refuses any of it.
inline QByteArray written_archive(int format, int filter, const QList<member>& members, const char* options = nullptr,
                                  const char* passphrase = nullptr) {
    QByteArray out;
    struct archive* a = archive_write_new();
    const auto check = [&](int r, const char* what) {
        if (r != ARCHIVE_OK) {
            QTest::qFail(QByteArray(what) + ": " + archive_error_string(a), __FILE__, __LINE__);
        }
        return r == ARCHIVE_OK;
    };
    bool ok = check(archive_write_set_format(a, format), "format") &&
              check(archive_write_add_filter(a, filter), "filter") &&
              (options == nullptr || check(archive_write_set_options(a, options), "options")) &&
              (passphrase == nullptr || check(archive_write_set_passphrase(a, passphrase), "passphrase"));
    // Whole blocks of padding would hide a cut inside the last member of a tar.
    archive_write_set_bytes_in_last_block(a, 1);
    const auto append = [](struct archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<QByteArray*>(data)->append(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
        return static_cast<la_ssize_t>(length);
    };
    ok = ok && check(archive_write_open(a, &out, nullptr, append, nullptr), "open");
    for (const member& m : members) {
        if (!ok) {
            break;
        }
        struct archive_entry* entry = archive_entry_new();
        const bool folder = m.name.endsWith('/');
        archive_entry_set_pathname(entry, m.name.constData());
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        archive_entry_set_mtime(entry, 1700000000, 0);
        archive_entry_set_size(entry, folder ? 0 : m.bytes.size());
        ok = check(archive_write_header(a, entry), "header");
        if (ok && !folder && !m.bytes.isEmpty()) {
            ok = archive_write_data(a, m.bytes.constData(), static_cast<size_t>(m.bytes.size())) == m.bytes.size();
        }
        archive_entry_free(entry);
    }
    if (ok) {
        check(archive_write_close(a), "close");
    }
    archive_write_free(a);
    return out;
}

inline QByteArray zip(const QList<member>& members) {
    return written_archive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, members);
}
inline QByteArray tar(const QList<member>& members) {
    return written_archive(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE, members);
}
inline QByteArray tar_gz(const QList<member>& members) {
    return written_archive(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP, members);
}
inline QByteArray seven_zip(const QList<member>& members) {
    return written_archive(ARCHIVE_FORMAT_7ZIP, ARCHIVE_FILTER_NONE, members);
}

// bytes compressed as one stream with filter (a .gz, .xz, .bz2, .zst... of one file).
inline QByteArray compressed(int filter, const QByteArray& bytes) {
    return written_archive(ARCHIVE_FORMAT_RAW, filter, {{"data", bytes}});
}

// text in UTF-16 (wide false) or UTF-32, big or little endian, after its byte-order mark.
inline QByteArray encoded(const QString& text, bool wide, bool big_endian) {
    QByteArray out;
    const auto put = [&](char32_t unit) {
        const int width = wide ? 4 : 2;
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (big_endian ? width - 1 - i : i);
            out.append(static_cast<char>((unit >> shift) & 0xFF));
        }
    };
    put(0xFEFF);
    if (wide) {
        for (const char32_t c : text.toUcs4()) {
            put(c);
        }
    } else {
        for (const QChar c : text) {
            put(c.unicode());
        }
    }
    return out;
}

} // namespace archive_fixture

// ---- Office Open XML, OpenDocument and EPUB packages ----------------------------------------

namespace package_fixture {

// A docx, xlsx or pptx (or their macro forms; only the parts differ): "[Content_Types].xml"
// first, as Office writes it, then parts in their order.
inline QByteArray office_package(const QList<archive_fixture::member>& parts) {
    QList<archive_fixture::member> members{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"}};
    members += parts;
    return archive_fixture::zip(members);
}

// An OpenDocument file or an EPUB: its "mimetype" member first, then parts in their order,
// all stored (not deflated), since both formats want the mimetype so.
inline QByteArray mimetype_package(const QByteArray& mimetype, const QList<archive_fixture::member>& parts) {
    QList<archive_fixture::member> members{{"mimetype", mimetype}};
    members += parts;
    return archive_fixture::written_archive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, members, "zip:compression=store");
}

} // namespace package_fixture

// ---- Pictures -----------------------------------------------------------------------------

#include "documents/content_kind.h"

namespace picture_fixture {

// Bytes that scanned as text hold two things that look like addresses, as a picture's
// pixels and tables do by chance: what a picture must never add to the list.
inline const QByteArray k_junk = "\x93\x01G@WT.com\x8A\x02x@y.zz\x11\x7F";

namespace detail {

inline quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

inline QByteArray big_endian32(quint32 n) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((n >> (8 * (3 - i))) & 0xFF);
    }
    return out;
}

inline QByteArray png_chunk(const QByteArray& type, const QByteArray& data) {
    return big_endian32(static_cast<quint32>(data.size())) + type + data + big_endian32(crc32(type + data));
}

} // namespace detail

// A real PNG, one row of 12 RGB pixels, its image data stored, not deflated, so that the
// pixels, which hold k_junk, stand in the file as they are.
inline QByteArray png() {
    QByteArray row = '\0' + k_junk; // filter type 0
    row += QByteArray(1 + 12 * 3 - row.size(), '\x05');
    QByteArray ihdr = detail::big_endian32(12) + detail::big_endian32(1);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter set, no interlace
    // qCompress puts the size before the zlib stream; at level 0 the stream stores its bytes.
    const QByteArray idat = qCompress(row, 0).mid(4);
    return "\x89PNG\r\n\x1A\n" + detail::png_chunk("IHDR", ihdr) + detail::png_chunk("IDAT", idat) +
           detail::png_chunk("IEND", {});
}

// A JPEG as cameras and Office write it: the JFIF header, a quantisation table, then a scan
// whose coded data holds k_junk.
inline QByteArray jpeg() {
    QByteArray out("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    out += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x10');
    out += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + k_junk + "\xFF\xD9";
    return out;
}

// The first bytes of a picture of another format, then k_junk.
struct header {
    const char* name;
    picture_format format;
    QByteArray bytes;
};

inline QList<header> other_headers() {
    const auto b = [](const char* bytes, qsizetype size) { return QByteArray(bytes, size); };
    QByteArray emf = b("\x01\x00\x00\x00\x6C\x00\x00\x00", 8) + QByteArray(32, '\0') + " EMF" + b("\0\0\1\0", 4);
    return {
        {"GIF87a", picture_format::gif, "GIF87a" + b("\x0C\x00\x01\x00\x80\x00\x00", 7)},
        {"GIF89a", picture_format::gif, "GIF89a" + b("\x0C\x00\x01\x00\x80\x00\x00", 7)},
        {"TIFF little-endian", picture_format::tiff, b("II*\x00\x08\x00\x00\x00", 8)},
        {"TIFF big-endian", picture_format::tiff, b("MM\x00*\x00\x00\x00\x08", 8)},
        {"BigTIFF", picture_format::tiff, b("II+\x00\x08\x00\x00\x00", 8)},
        {"BMP", picture_format::bmp, b("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18)},
        {"BMP, OS/2 header", picture_format::bmp,
         b("BM\x46\x00\x00\x00\x00\x00\x00\x00\x1A\x00\x00\x00\x0C\x00\x00\x00", 18)},
        {"WebP", picture_format::webp, b("RIFF\x24\x00\x00\x00WEBPVP8 ", 16)},
        {"ICO", picture_format::ico,
         b("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00\x68\x04\x00\x00\x16\x00\x00\x00", 22)},
        {"CUR", picture_format::ico,
         b("\x00\x00\x02\x00\x01\x00\x20\x20\x00\x00\x04\x00\x04\x00\x30\x01\x00\x00\x16\x00\x00\x00", 22)},
        {"EMF", picture_format::emf, emf},
        {"WMF, placeable", picture_format::wmf, b("\xD7\xCD\xC6\x9A\x00\x00", 6)},
        {"WMF, no placeable header", picture_format::wmf, b("\x01\x00\x09\x00\x00\x03\x20\x00\x00\x00", 10)},
        {"JPEG XR", picture_format::jpeg_xr, b("II\xBC\x01\x20\x00\x00\x00", 8)},
        {"JPEG 2000", picture_format::jpeg_2000, b("\x00\x00\x00\x0CjP  \r\n\x87\n", 12)},
        {"JPEG 2000 codestream", picture_format::jpeg_2000, b("\xFF\x4F\xFF\x51\x00\x29", 6)},
        {"JPEG XL", picture_format::jpeg_xl, b("\x00\x00\x00\x0CJXL \r\n\x87\n", 12)},
        {"HEIC", picture_format::heif,
         b("\x00\x00\x00\x18"
           "ftypheic\x00\x00\x00\x00mif1heic",
           24)},
        {"AVIF", picture_format::heif,
         b("\x00\x00\x00\x1C"
           "ftypavif\x00\x00\x00\x00",
           16)},
        {"PSD", picture_format::psd, b("8BPS\x00\x01\x00\x00", 8)},
    };
}

// Every picture of the tests: the PNG and the JPEG, then each other header with k_junk.
inline QList<header> all() {
    QList<header> out{{"PNG", picture_format::png, png()}, {"JPEG", picture_format::jpeg, jpeg()}};
    for (header h : other_headers()) {
        h.bytes += k_junk;
        out.append(h);
    }
    return out;
}

} // namespace picture_fixture

#include "tests/support/temp_tree.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <string_view>

namespace fixture_files {

// Writes bytes to a new file in dir (count numbers them) and returns its path. Under
// OZRA_FUZZ_SEEDS a copy goes there too, named by the running row: the fuzzers start from
// what the tests make.
inline std::string written(const QTemporaryDir& dir, int& count, const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::string path = temp_tree::temp_path(dir) + "/file" + std::to_string(count++);
    temp_tree::write_file(path, view);
    if (const char* seeds = std::getenv("OZRA_FUZZ_SEEDS"); seeds != nullptr && QTest::currentDataTag() != nullptr) {
        QDir().mkpath(QString::fromLocal8Bit(seeds));
        QString tag = QString::fromUtf8(QTest::currentDataTag());
        tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
        temp_tree::write_file(std::string(seeds) + "/" + tag.toStdString(), view);
    }
    return path;
}

} // namespace fixture_files
