#pragma once

// The documents of bench_documents beyond PDF, the zip packages, mail and archives: Outlook
// messages, Word, Excel and PowerPoint 97-2003 (compound files written with libgsf's writer),
// TNEF, RTF, HTML, vCard and iCalendar, and pictures with metadata. Each holds its addresses
// as its format and its usual writers put them, some in UTF-16, some split by markup.

#include "bench/documents/bench_corpus.h"
#include "tests/documents/ole_fixtures.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace bench_documents {

using ole_fixture::le16;
using ole_fixture::le32;
using ole_fixture::utf16;

// A paragraph whose words are joined by a dash no 8-bit code page of Latin-1 holds, as text
// a document keeps in UTF-16.
inline QString wide_paragraph(corpus& c) {
    return c.paragraph().replace(QStringLiteral("end."), QStringLiteral("— fin."));
}

inline QByteArray make_msg(corpus& c) {
    using namespace ole_fixture;
    QString body;
    for (int i = 0; i < 6; ++i) {
        body += wide_paragraph(c) + QStringLiteral("\r\n");
    }
    const std::vector<node> recipient{unicode(0x3001, QStringLiteral("Bob")), unicode(0x3003, c.address())};
    return compound_file(message(
        {unicode(0x0037, wide_paragraph(c)), unicode(0x0C1F, c.address()), unicode(0x1000, body)}, {recipient}));
}

// Word: two pieces, 8-bit text then UTF-16, found through the piece table.
inline QByteArray make_doc(corpus& c) {
    QByteArray first;
    for (int i = 0; i < 6; ++i) {
        first += c.paragraph().toLatin1() + '\r';
    }
    QString second;
    for (int i = 0; i < 6; ++i) {
        second += wide_paragraph(c) + QLatin1Char('\r');
    }
    QByteArray fib(1024, '\0');
    const auto put = [&fib](qsizetype at, const QByteArray& bytes) { fib.replace(at, bytes.size(), bytes); };
    put(0, le16(0xA5EC) + le16(0x00C1));
    put(0x0A, le16(0x0200)); // the table stream is "1Table"
    put(32, le16(14));
    put(34 + 28, le16(22));
    const qsizetype pairs = 34 + 28 + 2 + 88;
    put(pairs, le16(93));
    const QByteArray clx = QByteArray("\x01") + le16(2) + QByteArray(2, '\0') + "\x02" + le32(4 * 3 + 8 * 2) + le32(0) +
                           le32(static_cast<std::uint32_t>(first.size())) +
                           le32(static_cast<std::uint32_t>(first.size() + second.size())) + le16(0) +
                           le32((1024 * 2) | 0x40000000) + le16(0) + le16(0) + le32(2048) + le16(0);
    put(pairs + 2 + 33 * 8, le32(0) + le32(static_cast<std::uint32_t>(clx.size())));
    const QByteArray word = fib + first.leftJustified(1024, ' ') + utf16(second);
    return ole_fixture::compound_file({ole_fixture::stream("WordDocument", word), ole_fixture::stream("1Table", clx)});
}

inline QByteArray xls_record(std::uint16_t type, const QByteArray& data) {
    return le16(type) + le16(static_cast<std::uint16_t>(data.size())) + data;
}

// Excel: shared strings in 8-bit, cells (LABEL) in UTF-16.
inline QByteArray make_xls(corpus& c) {
    QByteArray strings;
    QByteArray cells;
    for (int i = 0; i < 12; ++i) {
        const QByteArray narrow = c.address().toLatin1();
        strings += le16(static_cast<std::uint16_t>(narrow.size())) + QByteArray(1, '\0') + narrow;
        const QString wide = c.address();
        cells += xls_record(0x0204,
                            QByteArray(6, '\0') + le16(static_cast<std::uint16_t>(wide.size())) + "\x01" + utf16(wide));
    }
    const QByteArray bof = xls_record(0x0809, le16(0x0600) + le16(0x0005) + QByteArray(12, '\0'));
    return ole_fixture::compound_file({ole_fixture::stream(
        "Workbook", bof + xls_record(0x00FC, le32(12) + le32(12) + strings) + cells + xls_record(0x000A, {}))});
}

// PowerPoint: text atoms in UTF-16 (TextCharsAtom) and 8-bit (TextBytesAtom) in a slide list.
inline QByteArray make_ppt(corpus& c) {
    const auto atom = [](std::uint16_t type, const QByteArray& data) {
        return le16(0) + le16(type) + le32(static_cast<std::uint32_t>(data.size())) + data;
    };
    const auto container = [](std::uint16_t type, const QByteArray& data) {
        return le16(0x000F) + le16(type) + le32(static_cast<std::uint32_t>(data.size())) + data;
    };
    QByteArray atoms;
    for (int i = 0; i < 6; ++i) {
        atoms += atom(0x0FA0, utf16(wide_paragraph(c))) + atom(0x0FA8, c.paragraph().toLatin1());
    }
    return ole_fixture::compound_file(
        {ole_fixture::stream("PowerPoint Document", container(0x03E8, container(0x0FF0, atoms)))});
}

// TNEF: the subject and body as 8-bit attributes, the sender and a note as UTF-16 properties.
inline QByteArray make_tnef(corpus& c) {
    const auto attribute = [](char level, std::uint32_t id, const QByteArray& data) {
        std::uint32_t sum = 0;
        for (const char ch : data) {
            sum += static_cast<unsigned char>(ch);
        }
        return QByteArray(1, level) + le32(id) + le32(static_cast<std::uint32_t>(data.size())) + data +
               le16(static_cast<std::uint16_t>(sum));
    };
    const auto unicode = [](std::uint16_t id, const QString& text) {
        QByteArray value = utf16(text) + QByteArray(2, '\0');
        const auto size = static_cast<std::uint32_t>(value.size());
        while (value.size() % 4 != 0) {
            value.append('\0');
        }
        return le16(0x001F) + le16(id) + le32(1) + le32(size) + value;
    };
    QByteArray body;
    for (int i = 0; i < 6; ++i) {
        body += c.paragraph().toLatin1() + "\r\n";
    }
    const QByteArray props = le32(2) + unicode(0x0C1F, c.address()) + unicode(0x3FFA, wide_paragraph(c));
    return le32(0x223E9F78) + le16(0x0101) + attribute(1, 0x00089006, le32(0x00010000)) +
           attribute(1, 0x00018004, c.paragraph().toLatin1()) + attribute(1, 0x0002800C, body) +
           attribute(1, 0x00069003, props);
}

// An address as RTF writers leave one: whole, cut by a group of formatting, or with its "@"
// escaped.
inline QByteArray rtf_address(corpus& c, int how) {
    const QByteArray a = c.address().toLatin1();
    const qsizetype at = a.indexOf('@');
    switch (how % 3) {
    case 0:
        return a;
    case 1:
        return "{\\b " + a.left(at) + "}" + a.mid(at);
    default:
        return a.left(at) + "\\'40" + a.mid(at + 1);
    }
}

inline QByteArray make_rtf(corpus& c) {
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\f0 ";
    for (int i = 0; i < 12; ++i) {
        out += "the report to " + rtf_address(c, i) + " regards\\par\n";
    }
    return out + "}";
}

// HTML: addresses in links, percent-encoded, as character references, and cut by inline tags.
inline QByteArray make_html(corpus& c) {
    QByteArray out = "<!DOCTYPE html><html><head><title>contacts</title></head><body>";
    for (int i = 0; i < 12; ++i) {
        const QByteArray a = c.address().toLatin1();
        const qsizetype at = a.indexOf('@');
        switch (i % 3) {
        case 0:
            out += "<p>write to <a href=\"mailto:" + a.left(at) + "%40" + a.mid(at + 1) + "\">us</a></p>";
            break;
        case 1:
            out += "<p>or " + a.left(at) + "&#64;" + a.mid(at + 1) + "</p>";
            break;
        default:
            out += "<p>or <b>" + a.left(at) + "</b>" + a.mid(at) + "</p>";
        }
    }
    return out + "</body></html>";
}

// A content line folded every 30 octets, as a writer folds at 75 with longer values.
inline QByteArray folded(const QByteArray& line) {
    QByteArray out;
    for (qsizetype at = 0; at < line.size(); at += 30) {
        out += (at == 0 ? "" : "\r\n ") + line.mid(at, 30);
    }
    return out + "\r\n";
}

// vCards (folded EMAIL lines, quoted-printable ones) and an iCalendar event (folded ATTENDEE
// lines), alternately.
inline QByteArray make_vcard(corpus& c) {
    static int n = 0;
    if (n++ % 2 == 0) {
        QByteArray out;
        for (int i = 0; i < 6; ++i) {
            const QByteArray a = c.address().toLatin1();
            out += "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann Example\r\n" +
                   folded("EMAIL;TYPE=work:" + c.address().toLatin1()) +
                   "EMAIL;ENCODING=QUOTED-PRINTABLE:" + QByteArray(a).replace('@', "=40") + "\r\nEND:VCARD\r\n";
        }
        return out;
    }
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:meeting\r\n";
    for (int i = 0; i < 12; ++i) {
        out += folded("ATTENDEE;CN=Guest;ROLE=REQ-PARTICIPANT:mailto:" + c.address().toLatin1());
    }
    return out + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

inline QByteArray be32(std::uint32_t v) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
    }
    return out;
}

inline QByteArray xmp_packet(const QByteArray& creator) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>" +
           creator + "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// EXIF: Artist in ASCII, XPAuthor in UTF-16.
inline QByteArray exif(const QByteArray& artist, const QString& author) {
    const QByteArray wide = utf16(author) + QByteArray(2, '\0');
    const std::uint32_t values = 8 + 2 + 2 * 12 + 4;
    return "II" + le16(42) + le32(8) + le16(2) + le16(0x013B) + le16(2) +
           le32(static_cast<std::uint32_t>(artist.size() + 1)) + le32(values) + le16(0x9C9D) + le16(1) +
           le32(static_cast<std::uint32_t>(wide.size())) +
           le32(values + static_cast<std::uint32_t>(artist.size() + 1)) + le32(0) + artist + '\0' + wide;
}

// PNGs (a tEXt chunk, XMP in iTXt) and JPEGs (EXIF, XMP), alternately, with pixels of junk
// that look like an address.
inline QByteArray make_picture(corpus& c) {
    static int n = 0;
    const QByteArray junk = "\x93\x01G@WT.com\x8A\x02x@y.zz\x11\x7F";
    const QByteArray xmp = xmp_packet(c.address().toLatin1().replace('@', "&#64;"));
    if (n++ % 2 == 0) {
        const auto chunk = [](const QByteArray& type, const QByteArray& data) {
            return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
        };
        return "\x89PNG\r\n\x1A\n" + chunk("IHDR", QByteArray(13, '\1')) +
               chunk("tEXt", "Author" + QByteArray(1, '\0') + c.address().toLatin1()) +
               chunk("iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp) + chunk("IDAT", junk) +
               chunk("IEND", {});
    }
    const auto segment = [](char marker, const QByteArray& data) {
        return QByteArray("\xFF") + marker + QByteArray(1, static_cast<char>((data.size() + 2) >> 8)) +
               QByteArray(1, static_cast<char>((data.size() + 2) & 0xFF)) + data;
    };
    return "\xFF\xD8" + segment('\xE1', QByteArray("Exif\0\0", 6) + exif(c.address().toLatin1(), c.address())) +
           segment('\xE1', QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + xmp) +
           segment('\xDA', QByteArray(10, '\0')) + junk + "\xFF\xD9";
}

} // namespace bench_documents
