#include "core/chunk_scanner.h"
#include "documents/mail_text.h"
#include "tests/core/core_test_util.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using core_test::describe;
using strings = std::vector<std::string>;
using members_list = std::vector<std::pair<std::string, std::string>>; // name, bytes

// QTest::addColumn and QFETCH carry values in QVariant, which needs these types declared, and the
// macro has to stand outside any namespace. The aliases matter as well: a bare comma between
// template arguments would split the macro's argument in two.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(strings)
Q_DECLARE_METATYPE(members_list)

namespace {

// Scans what it is given as the program does, and keeps it.
class scanning_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        all.append(piece);
        m_scanner.feed(piece, m_found);
        // The piece is stored and scanned before the count is looked at, so the piece that uses up
        // the allowance is still kept. With 10 bytes left, a piece of 4 leaves 6 and the reading
        // goes on; one of 10 leaves 0 and ends it.
        return bytes_left < 0 || (bytes_left -= static_cast<long>(piece.size())) > 0;
    }
    // Ends the scan before collecting the result, so call it once, after the last text().
    strings addresses() {
        m_scanner.finish(m_found);
        return core_test::to_vector(m_found);
    }

    std::string all;
    long bytes_left = -1; // bytes after which it asks the reading to end; -1 for never

private:
    chunk_scanner m_scanner;
    email_batch m_found;
};

// Takes every member as raw bytes into out, as the program does with bytes of no kind it
// knows, and remembers each member whole.
class raw_members final : public member_reader {
public:
    bool read_member(std::string_view name, byte_source& in, text_sink& out) override {
        std::string bytes;
        // Both a missing chunk and an empty one count as the end of the member.
        while (const std::optional<std::string_view> chunk = in.next()) {
            if (chunk->empty()) {
                break;
            }
            bytes.append(*chunk);
            // Passing the raw bytes on to the sink is what makes addresses inside attachments show
            // up in the expected lists. A refusal from the sink is returned at once, and the
            // member, being incomplete, is not recorded in got.
            if (!out.text(*chunk)) {
                return false;
            }
            // Counts the member's bytes as they are delivered, after any transfer encoding has
            // been undone, and adds up over several members because the counter is not reset.
            if (bytes_left >= 0 && (bytes_left -= static_cast<long>(chunk->size())) <= 0) {
                return false;
            }
        }
        got.emplace_back(std::string(name), bytes);
        return true;
    }

    members_list got;
    long bytes_left = -1; // bytes after which it asks the mail to end; -1 for never
};

// Base64 in lines of 76, as mailers write it.
std::string base64(std::string_view bytes) {
    const QByteArray all = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    std::string lines;
    // A line of 76 digits holds 57 bytes. Each line, the last and shorter one too, ends in CRLF,
    // so a boundary line can be appended directly to the result; empty input gives an empty
    // string.
    for (qsizetype i = 0; i < all.size(); i += 76) {
        lines += all.mid(i, 76).toStdString() + "\r\n";
    }
    return lines;
}

// Writes a begin line, data lines of up to 45 bytes and the closing lines. A data line starts with
// its byte count as a digit, then has four digits for every three bytes: 45 bytes give 'M' (45 +
// 32 = 77) and 60 digits.
std::string uuencode(std::string_view bytes, std::string_view file) {
    // Zero becomes a backtick rather than the space that v + 32 would give, so no line can end in
    // spaces that get lost on the way.
    const auto digit = [](unsigned v) { return static_cast<char>(v == 0 ? '`' : v + 32); };
    std::string out = "begin 644 " + std::string(file) + "\r\n";
    for (std::size_t at = 0; at < bytes.size(); at += 45) {
        const std::string_view line = bytes.substr(at, 45);
        out += digit(static_cast<unsigned>(line.size()));
        for (std::size_t i = 0; i < line.size(); i += 3) {
            // Zeros fill up a short last group. The decoder drops them by the byte count at the
            // start of the line: 25 bytes make nine groups, the last with one real byte.
            unsigned char b[3] = {};
            for (std::size_t k = 0; k < 3 && i + k < line.size(); ++k) {
                b[k] = static_cast<unsigned char>(line[i + k]);
            }
            out += digit(b[0] >> 2);
            out += digit(((b[0] & 3U) << 4) | (b[1] >> 4));
            out += digit(((b[1] & 15U) << 2) | (b[2] >> 6));
            out += digit(b[2] & 63U);
        }
        out += "\r\n";
    }
    return out + "`\r\nend\r\n";
}

// Right for ASCII only, where the high byte of each code unit is zero: 'w' becomes 77 00 in hex.
std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

strings repeated(const std::string& item, int times) {
    return strings(static_cast<std::size_t>(times), item);
}

struct read_result {
    strings addresses;
    std::string text;
    members_list members;
    bool completed = false;
};

// The chunk size sets how the source cuts up the mail, so the same mail can be read with its line
// ends, escapes and boundaries split at different places. The addresses are taken only after
// read_mail has returned, since asking for them ends the scan.
read_result read_in_chunks(const std::string& mail, std::size_t chunk, const reading_limits& limits) {
    memory_source in(mail, chunk);
    raw_members members;
    scanning_sink sink;
    read_result r;
    r.completed = read_mail(in, members, sink, limits);
    r.addresses = sink.addresses();
    r.text = std::move(sink.all);
    r.members = std::move(members.got);
    return r;
}

const std::string k_headers = "From: Ann <ann@x.org>\r\nTo: bob@y.org\r\nSubject: hello\r\n"
                              "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\nMIME-Version: 1.0\r\n";

// Hands out the head, then the same line without end: a mail too big to be held.
class endless_source final : public byte_source {
public:
    endless_source(std::string head, std::string line) : m_head(std::move(head)), m_line(std::move(line)) {}
    // Never returns an empty optional, so a reader that waits for the end of input would not come
    // back. The views point into this object's own strings, which stay unchanged while the reading
    // lasts.
    std::optional<std::string_view> next() override {
        ++chunks;
        if (!m_head_out) {
            m_head_out = true;
            return std::string_view(m_head);
        }
        return std::string_view(m_line);
    }
    long chunks = 0;

private:
    std::string m_head;
    std::string m_line;
    bool m_head_out = false;
};

} // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data, and runs the test once
// for every row that one adds. Renaming one of a pair means renaming both.
class test_mail_text : public QObject {
    Q_OBJECT

private slots:
    void reads_mail_data();
    void reads_mail();
    void looks_like_mail_data();
    void looks_like_mail();
    void hands_out_endless_parts_as_they_come_data();
    void hands_out_endless_parts_as_they_come();
};

void test_mail_text::reads_mail_data() {
    QTest::addColumn<std::string>("mail");
    QTest::addColumn<strings>("addresses");
    QTest::addColumn<strings>("text_has");   // pieces of decoded text the output must hold
    QTest::addColumn<strings>("text_lacks"); // and pieces of structure it must not
    QTest::addColumn<members_list>("members");
    QTest::addColumn<int>("max_parts");
    QTest::addColumn<qulonglong>("max_member_bytes");

    // Row values must have exactly the type of their column, hence the casts here and the
    // std::string around bare literals in the rows, which would otherwise be stored as QString.
    const int parts = static_cast<int>(reading_limits{}.max_parts);
    const qulonglong member_bytes = reading_limits{}.max_member_bytes;

    // The expected "Subject: hello\n" ends in a bare line feed although the mail has CRLF: line
    // ends of the text come out as LF.
    QTest::newRow("plain message") << k_headers + "\r\nPlease write to carl@z.org today.\r\n"
                                   << strings{"ann@x.org", "bob@y.org", "carl@z.org"} << strings{"Subject: hello\n"}
                                   << strings{} << members_list{} << parts << member_bytes;

    QTest::newRow("base64 body") << k_headers + "Content-Transfer-Encoding: base64\r\n\r\n" +
                                        base64("Reply to dora@x.org today\r\n")
                                 << strings{"ann@x.org", "bob@y.org", "dora@x.org"} << strings{} << strings{}
                                 << members_list{} << parts << member_bytes;

    QTest::newRow("quoted-printable soft break inside an address")
        << k_headers + "Content-Type: text/plain; charset=us-ascii\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                       "mail ann@x.o=\r\nrg or eve=40z.org or dan@y.o= \t\r\nrg\r\n"
        << strings{"ann@x.org", "bob@y.org", "ann@x.org", "eve@z.org", "dan@y.org"} << strings{} << strings{}
        << members_list{} << parts << member_bytes;

    // Covers both the B and Q forms, a folded To field and an encoded word inside quotes. In the Q
    // form '_' is a space, and the ISO-8859-1 byte F6 must come out as UTF-8 C3 B6. The last
    // address exists only once =40 is decoded, and no "=?" may be left in the text.
    QTest::newRow("encoded words around display names")
        << std::string("From: =?UTF-8?B?w4RubmU=?= <anne@x.org>\r\n"
                       "To: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@y.org>,\r\n"
                       "\t\"=?UTF-8?Q?Zo=C3=AB?=\" <zoe@y.org>\r\n"
                       "Subject: =?UTF-8?Q?write_to_eve=40z.org?=\r\n\r\nhi\r\n")
        << strings{"anne@x.org", "joerg@y.org", "zoe@y.org", "eve@z.org"}
        << strings{"From: \xC3\x84nne <anne@x.org>\n", "J\xC3\xB6rg M\xC3\xBCller <joerg@y.org>", "Zo\xC3\xAB"}
        << strings{"=?"} << members_list{} << parts << member_bytes;

    QTest::newRow("html part with a mailto link, read as a page")
        << k_headers + "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                       "<p>Dear <a href=3D\"mailto:fred%40x.org\">Fred</a>, write to gi=\r\nna&#64;x.org</p>\r\n"
        << strings{"ann@x.org", "bob@y.org", "gina@x.org", "fred@x.org"} << strings{"Dear Fred, write to gina@x.org\n"}
        << strings{"href", "<p>"} << members_list{} << parts << member_bytes;
    // The single byte E9 must become UTF-8 C3 A9, which shows that the charset of the part is
    // applied to HTML too.
    QTest::newRow("html part in windows-1252")
        << k_headers + "Content-Type: text/html; charset=windows-1252\r\n\r\n<p>caf\xE9 hugo&#64;x.org</p>\r\n"
        << strings{"ann@x.org", "bob@y.org", "hugo@x.org"} << strings{"caf\xC3\xA9 hugo@x.org"} << strings{}
        << members_list{} << parts << member_bytes;

    QTest::newRow("multipart/alternative")
        << k_headers +
               "Content-Type: multipart/alternative; boundary=\"==_part_zz@host.example\"\r\n\r\n"
               "This is a MIME message.\r\n"
               "--==_part_zz@host.example\r\nContent-Type: text/plain\r\n\r\ngina@x.org\r\n"
               "--==_part_zz@host.example\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64("<p>hank@y.org</p>") + "--==_part_zz@host.example--\r\nepilogue ian@x.org\r\n"
        << strings{"ann@x.org", "bob@y.org", "gina@x.org", "hank@y.org", "ian@x.org"}
        << strings{"This is a MIME message."} << strings{"part_zz", "Content-Type"} << members_list{} << parts
        << member_bytes;

    QTest::newRow("inner multipart ended by the outer boundary")
        << k_headers +
               "Content-Type: multipart/mixed; boundary=outer\r\n\r\n"
               "--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n"
               "--inner\r\nContent-Type: text/plain\r\n\r\na1@x.org\r\n"
               "--inner\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64("<p>a2@x.org</p>") +
               "--outer\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
               "a3@x.o=\r\nrg\r\n--outer--\r\n"
        << strings{"ann@x.org", "bob@y.org", "a1@x.org", "a2@x.org", "a3@x.org"} << strings{} << strings{"--"}
        << members_list{} << parts << member_bytes;

    // The length is given because the bytes hold a NUL, at which the literal would otherwise end:
    // 8 bytes, then the 8 of the address, then FF. The CR LF inside shows whether attachment bytes
    // pass without line end conversion.
    const std::string docx("PK\x03\x04\x00\r\n\x01jo@x.org\xff", 17);
    // The filename* of the disposition wins over the name in the content type, and its percent
    // escapes are decoded to UTF-8. In the binary part, the last CRLF before the boundary belongs
    // to the boundary, so of the two at the end only one stays in the member.
    QTest::newRow("attachments handed to members")
        << k_headers +
               "Content-Type: multipart/mixed; boundary=b1\r\n\r\n"
               "--b1\r\n\r\nsee attached\r\n"
               "--b1\r\nContent-Type: application/vnd.openxmlformats-officedocument.wordprocessingml.document;"
               " name=\"report.docx\"\r\n"
               "Content-Disposition: attachment; filename*=UTF-8''%C3%84nne%20report.docx\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
               base64(docx) +
               "--b1\r\nContent-Type: application/octet-stream; name=\"data.bin\"\r\n"
               "Content-Transfer-Encoding: binary\r\n\r\nraw\r\nkim@y.org\r\n\r\n--b1--\r\n"
        << strings{"ann@x.org", "bob@y.org", "jo@x.org", "kim@y.org"} << strings{"see attached"} << strings{}
        << members_list{{"\xC3\x84nne report.docx", docx}, {"data.bin", "raw\r\nkim@y.org\r\n"}} << parts
        << member_bytes;

    QTest::newRow("attachment beyond max_member_bytes")
        << k_headers +
               "Content-Type: multipart/mixed; boundary=b1\r\n\r\n"
               "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64("0123456789 lou@x.org") + "--b1\r\n\r\nafter mo@y.org\r\n--b1--\r\n"
        << strings{"ann@x.org", "bob@y.org", "mo@y.org"} << strings{} << strings{}
        << members_list{{"part 1", "0123456789"}} << parts << qulonglong{10};

    // The headers of the inner message are decoded and read like those of the outer one, and its
    // own transfer encoding applies to its body.
    QTest::newRow("message/rfc822 inside")
        << k_headers +
               "Content-Type: multipart/mixed; boundary=outer\r\n\r\n"
               "--outer\r\n\r\nforwarded:\r\n"
               "--outer\r\nContent-Type: message/rfc822\r\n\r\n"
               "From: =?UTF-8?Q?Jack?= <jack@x.org>\r\nSubject: inner\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
               base64("inner kate@y.org") + "\r\n--outer--\r\n"
        << strings{"ann@x.org", "bob@y.org", "jack@x.org", "kate@y.org"} << strings{"From: Jack <jack@x.org>"}
        << strings{} << members_list{} << parts << member_bytes;

    QTest::newRow("digest parts default to messages")
        << k_headers +
               "Content-Type: multipart/digest; boundary=d\r\n\r\n"
               "--d\r\n\r\nFrom: tom@x.org\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64("uma@y.org") + "--d--\r\n"
        << strings{"ann@x.org", "bob@y.org", "tom@x.org", "uma@y.org"} << strings{} << strings{} << members_list{}
        << parts << member_bytes;

    // The separator lines are read too, so ann and bob appear twice, once from there and once from
    // their From fields. The quoted ">From" line keeps its mark and must not start a new message,
    // while the second message switches from quoted-printable to base64.
    QTest::newRow("mbox of two messages, one line quoted")
        << std::string("From ann@x.org Mon Jan  1 00:00:00 2024\n"
                       "From: ann@x.org\nSubject: one\nContent-Transfer-Encoding: quoted-printable\n\n"
                       "first\n>From the start, write to lena@x.o=\nrg\n\n"
                       "From bob@y.org Tue Jan  2 00:00:00 2024\n"
                       "From: =?UTF-8?B?Qm9i?= <bob@y.org>\nContent-Transfer-Encoding: base64\n\n") +
               base64("mona@z.org")
        << strings{"ann@x.org", "ann@x.org", "lena@x.org", "bob@y.org", "bob@y.org", "mona@z.org"}
        << strings{">From the start", "From: Bob <bob@y.org>"} << strings{} << members_list{} << parts << member_bytes;

    // The expected subject is split into two literals because 'e' is a hex digit: written
    // together, it would become part of the \x9F escape.
    QTest::newRow("maildir file with bare line feeds")
        << std::string("Return-Path: <nina@x.org>\nDelivered-To: oscar@y.org\n"
                       "Received: from mx.x.org by mail.y.org; Mon, 1 Jan 2024 10:00:00 +0000\n"
                       "From: pia@x.org\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\n\nbody\n")
        << strings{"nina@x.org", "oscar@y.org", "pia@x.org"}
        << strings{"Subject: Gr\xC3\xBC\xC3\x9F"
                   "e\n"}
        << strings{} << members_list{} << parts << member_bytes;

    // Every second byte of the decoded part is zero, so the address is found only after conversion
    // from UTF-16.
    QTest::newRow("utf-16 text part")
        << k_headers + "Content-Type: text/plain; charset=utf-16le\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64(utf16le("write to rita@x.org"))
        << strings{"ann@x.org", "bob@y.org", "rita@x.org"} << strings{"write to rita@x.org"} << strings{}
        << members_list{} << parts << member_bytes;

    // An empty line among the data, as a relay may leave: unless the CRs are taken out,
    // GMime's uudecoder then reads them as data.
    std::string uu = uuencode("a long enough line to need two lines of uuencode: sam@x.org, tim@y.org", "note.txt");
    // Goes in after the second line feed, the end of the first data line. The 70 bytes of text
    // fill lines of 45 and 25, so the empty line falls between the two.
    uu.insert(uu.find('\n', uu.find('\n') + 1) + 1, "\r\n");
    QTest::newRow("uuencoded part") << k_headers + "Content-Transfer-Encoding: x-uuencode\r\n\r\nwords first\r\n" + uu +
                                           "after\r\n"
                                    << strings{"ann@x.org", "bob@y.org", "sam@x.org", "tim@y.org"} << strings{}
                                    << strings{"begin 644"} << members_list{} << parts << member_bytes;

    std::string many = k_headers + "Content-Type: multipart/mixed; boundary=m\r\n\r\n";
    strings first_parts = {"ann@x.org", "bob@y.org"};
    for (int i = 1; i <= 10000; ++i) {
        many += "--m\r\n\r\np" + std::to_string(i) + "@x.org\r\n";
        if (i < 100) {
            first_parts.push_back("p" + std::to_string(i) + "@x.org"); // the message itself counts first
        }
    }
    // With a limit of 100 and the message itself as the first, 99 parts remain: p1 to p99 are read
    // and p100 is not. Reaching the limit still counts as a completed reading.
    QTest::newRow("ten thousand parts, read up to max_parts")
        << many + "--m--\r\n"
        << first_parts << strings{} << strings{"p100@"} << members_list{} << 100 << member_bytes;

    // Each boundary line is followed at once by the Content-Type of the next multipart, so each
    // level sits inside the one before. The innermost text must still be found: depth alone may
    // not end the reading.
    std::string nest = k_headers;
    for (int i = 0; i < 10000; ++i) {
        nest += "Content-Type: multipart/mixed; boundary=n" + std::to_string(i) + "\r\n\r\n--n" + std::to_string(i) +
                "\r\n";
    }
    QTest::newRow("ten thousand nested multiparts") << nest + "\r\ndeep@x.org\r\n"
                                                    << strings{"ann@x.org", "bob@y.org", "deep@x.org"} << strings{}
                                                    << strings{} << members_list{} << parts << member_bytes;

    // The empty line after each content type ends one message's headers, and the next message
    // starts right there as its body.
    std::string messages = k_headers;
    for (int i = 0; i < 10000; ++i) {
        messages += "Content-Type: message/rfc822\r\n\r\n";
    }
    QTest::newRow("ten thousand nested messages") << messages + "From: deep@x.org\r\n\r\n"
                                                  << strings{"ann@x.org", "bob@y.org", "deep@x.org"} << strings{}
                                                  << strings{} << members_list{} << parts << member_bytes;

    const std::string cut = base64("quinn@y.org and the rest of the file");
    QTest::newRow("truncated in an attachment")
        << k_headers +
               "Content-Type: multipart/mixed; boundary=t\r\n\r\n--t\r\n\r\npat@x.org\r\n"
               "--t\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=cut.pdf\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
               cut.substr(0, 24)
        << strings{"ann@x.org", "bob@y.org", "pat@x.org", "quinn@y.org"} << strings{} << strings{}
        << members_list{{"cut.pdf", "quinn@y.org and th"}} << parts << member_bytes;

    // The last field has neither a line end nor an empty line after it, and its cut address is
    // still reported as it stands.
    QTest::newRow("truncated in a header")
        << std::string("From: ann@x.org\r\nTo: bob@y.org, cel@z.o") << strings{"ann@x.org", "bob@y.org", "cel@z.o"}
        << strings{} << strings{} << members_list{} << parts << member_bytes;

    std::string long_words;
    for (int i = 0; i < 20000; ++i) {
        long_words += "ann@x.org ";
    }
    // Each long line takes about 200,000 bytes, more than the largest chunk of 65,536 used in
    // reads_mail. The subject and the body contribute 20,000 addresses each, and a line cut in the
    // middle of one must not lose or split it.
    QTest::newRow("lines longer than any buffer")
        << "Subject: " + long_words + "\r\nContent-Type: text/plain\r\n\r\n" + long_words + "\r\n"
        << repeated("ann@x.org", 40000) << strings{} << strings{} << members_list{} << parts << member_bytes;
}

void test_mail_text::reads_mail() {
    QFETCH(std::string, mail);
    QFETCH(strings, addresses);
    QFETCH(strings, text_has);
    QFETCH(strings, text_lacks);
    QFETCH(members_list, members);
    QFETCH(int, max_parts);
    QFETCH(qulonglong, max_member_bytes);

    // When the variable names a directory, each row's mail is also written there as a seed, before
    // any check, so a failing row is saved too. The size is tested before the file is opened, so a
    // huge mail leaves no empty file; a file that can't be opened is passed over.
    if (const QByteArray seeds = qgetenv("OZRA_FUZZ_SEEDS"); !seeds.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(seeds));
        QFile seed(QString::fromLocal8Bit(seeds) + QStringLiteral("/mail_") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        if (mail.size() < 100000 && seed.open(QIODevice::WriteOnly)) {
            seed.write(mail.data(), static_cast<qint64>(mail.size()));
        }
    }

    reading_limits limits;
    limits.max_parts = static_cast<std::size_t>(max_parts);
    limits.max_member_bytes = max_member_bytes;
    // Holds the text from the run with chunks of one byte, against which the later runs are
    // compared.
    std::optional<std::string> first_text;
    // The pieces of the walk must not depend on where the chunks of the file fall.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 16}) {
        const read_result r = read_in_chunks(mail, chunk, limits);
        // Reaching a limit or the end of a truncated mail must still return true; false is for a
        // receiver asking to stop, which neither does here with bytes_left at -1.
        QVERIFY2(r.completed, qPrintable(QStringLiteral("chunks of %1").arg(chunk)));
        QVERIFY2(r.addresses == addresses,
                 qPrintable(QStringLiteral("chunks of %1: %2").arg(chunk).arg(describe(r.addresses))));
        for (const std::string& piece : text_has) {
            QVERIFY2(r.text.find(piece) != std::string::npos, piece.c_str());
        }
        for (const std::string& piece : text_lacks) {
            QVERIFY2(r.text.find(piece) == std::string::npos, piece.c_str());
        }
        // Must come before the loop: QCOMPARE leaves the test on a mismatch, so the indexing below
        // stays within both lists.
        QCOMPARE(r.members.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            QCOMPARE(r.members[i].first, members[i].first);
            // QByteArray keeps NUL bytes and lets QCOMPARE print both values when they differ.
            QCOMPARE(QByteArray::fromStdString(r.members[i].second), QByteArray::fromStdString(members[i].second));
        }
        if (first_text) {
            QVERIFY(r.text == *first_text);
        } else {
            first_text = r.text;
        }
    }
}

void test_mail_text::looks_like_mail_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<bool>("mail");

    QTest::newRow("real headers") << k_headers + "\r\nbody" << true;
    QTest::newRow("folded fields") << std::string("Received: from a\r\n\tby b; Mon, 1 Jan 2024\r\nSubject: x\r\n")
                                   << true;
    QTest::newRow("maildir file") << std::string("Return-Path: <a@b.c>\nDelivered-To: d@e.f\nX-Spam: no\n\nhi\n")
                                  << true;
    // The unfinished "Subj" has no colon, but as the head simply stops there it must not count
    // against the mail.
    QTest::newRow("header cut by the end of the head") << std::string("To: a@b.c\r\nDate: today\r\nSubj") << true;
    // After a real mbox separator line, a single From field is enough.
    QTest::newRow("mbox") << std::string("From a@b.c Mon Jan  1 00:00:00 2024\nFrom: a@b.c\n\nhi\n") << true;
    QTest::newRow("note text") << std::string("Note: x\nremember the milk\n") << false;
    QTest::newRow("one usual field, then text") << std::string("Subject: hi\nthis is a text\n") << false;
    // Repeating one usual field is no better evidence than naming it once; the accepted heads
    // without a separator line have at least two different ones.
    QTest::newRow("usual field named twice") << std::string("Received: a\nReceived: b\n\nbody\n") << false;
    QTest::newRow("unusual fields only") << std::string("X-One: 1\nX-Two: 2\n\nbody\n") << false;
    QTest::newRow("usual fields after text") << std::string("Dear Ann,\nFrom: a@b.c\nTo: d@e.f\n") << false;
    QTest::newRow("From line of a text") << std::string("From here to there\nwe walked\n") << false;
    // The lengths here and in the next row are spelled out because both strings contain NUL bytes;
    // without them the literal would be cut at the first one.
    QTest::newRow("binary") << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("NUL inside the fields") << std::string("From: a@b.c\r\nTo: d\0@e.f\r\n\r\n", 27) << false;
    QTest::newRow("empty") << std::string() << false;
}

void test_mail_text::looks_like_mail() {
    QFETCH(std::string, head);
    QFETCH(bool, mail);
    // The leading :: is needed, since inside the class the plain name means this test slot and
    // hides the function under test.
    QCOMPARE(::looks_like_mail(head), mail);
}

void test_mail_text::hands_out_endless_parts_as_they_come_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<std::string>("line");
    QTest::addColumn<bool>("to_member");

    QTest::newRow("endless text part") << k_headers + "\r\n" << std::string("one more line for vic@x.org\r\n") << false;
    QTest::newRow("endless base64 attachment")
        << k_headers + "Content-Type: multipart/mixed; boundary=e\r\n\r\n--e\r\nContent-Type: application/zip\r\n"
                       "Content-Transfer-Encoding: base64\r\n\r\n"
        << base64("endless byte") << true; // no padding: the bytes go on
    // The field never reaches a line end, so the sink can only stop the reading if it is given
    // pieces of a header before the header is complete.
    QTest::newRow("endless header field") << std::string("Subject: x") << std::string(" and more") << false;
}

// A mail that never ends is read as it comes, never gathered first: the reading ends
// when the sink or the member reader asks it to, whatever the size.
void test_mail_text::hands_out_endless_parts_as_they_come() {
    QFETCH(std::string, head);
    QFETCH(std::string, line);
    QFETCH(bool, to_member);

    endless_source in(head, line);
    raw_members members;
    scanning_sink sink;
    // Only one of the two gets an allowance of 1 MiB, so each row shows that this receiver's own
    // refusal is enough to end the reading.
    if (to_member) {
        members.bytes_left = 1 << 20;
    } else {
        sink.bytes_left = 1 << 20;
    }
    QVERIFY(!read_mail(in, members, sink, reading_limits{}));
    // Generous on purpose: even at 9 bytes a chunk, 1 MiB is reached after about 116,509 chunks.
    // Going far past that would mean the refusal was not passed on promptly.
    QVERIFY(in.chunks < 1000000);
}

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include has to
// follow because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(test_mail_text)
#include "test_mail_text.moc"
