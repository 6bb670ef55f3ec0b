/*
 * Builds small Outlook messages, TNEF streams and Office 97-2003 files byte by byte and checks
 * which addresses come out when they are read through inside_reader. The builders in the unnamed
 * namespace return plain bytes, and beside the larger ones stands the list of addresses that must
 * be found in them. A test writes those bytes to a temporary file, or wraps them in a
 * memory_source, hands them to a reader with tight limits and compares what the sink gathered with
 * the list. Lists are compared in sorted order, except for whole and cut TNEF streams, where the
 * order of the attributes counts. Some addresses are planted in places that must not be read, so a
 * builder and its list have to be changed together.
 */
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "documents/inside_reader.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/member_sink.h"
#include "tests/documents/ole_fixtures.h"
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ole_fixture;
using strings = std::vector<std::string>;

// Test rows carry these two types, and addColumn and QFETCH work through Qt's meta-type system, so
// both are declared to it before the first use.
Q_DECLARE_METATYPE(strings)
Q_DECLARE_METATYPE(reading_limits)

namespace {

// One scanner takes all the pieces of a document in turn and fills one batch, so that its state
// carries over from piece to piece. The results are asked for once, after the reader has returned:
// asking ends the scan with finish().
class scanning_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        m_scanner.feed(piece, m_batch);
        return true;
    }
    // What was found, in the order it was found.
    strings in_order() {
        // Ends the scan before the batch is looked at, so that an address at the very end of the
        // last piece is not missed.
        m_scanner.finish(m_batch);
        strings out;
        for (std::size_t i = 0; i < m_batch.size(); ++i) {
            out.emplace_back(m_batch[i]);
        }
        return out;
    }
    // Sorted: the order of the streams of a compound file is libgsf's.
    strings addresses() {
        strings out = in_order();
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    chunk_scanner m_scanner;
    email_batch m_batch;
};

// Limits low enough for a small fixture to pass them: nested_messages(9) must give the addresses
// of levels 1 to 5 only. Members are held to 1 MiB and the whole document to 8 MiB; rows that need
// less copy this and lower one field.
reading_limits small_limits() {
    reading_limits limits;
    limits.max_depth = 5;
    limits.max_member_bytes = std::uint64_t{1} << 20;
    limits.max_total_bytes = std::uint64_t{8} << 20;
    limits.max_parts = 1000;
    return limits;
}

// Takes its list by value, so the shared constants stay as they are. The lists of expected
// addresses go through here because they are compared position by position, and
// cut_files_give_part_of_it() runs a binary search on them.
strings sorted(strings s) {
    std::sort(s.begin(), s.end());
    return s;
}

// PR_SUBJECT, PR_SENDER_NAME, PR_SENDER_EMAIL_ADDRESS, PR_SENT_REPRESENTING_EMAIL_ADDRESS,
// PR_DISPLAY_TO, PR_TRANSPORT_MESSAGE_HEADERS, PR_BODY, PR_HTML, PR_RTF_COMPRESSED.
constexpr std::uint16_t subject = 0x0037, sender_name = 0x0C1A, sender_address = 0x0C1F, representing_address = 0x0065,
                        display_to = 0x0E04, headers = 0x007D, body = 0x1000, html = 0x1013, rtf = 0x1009;
// A recipient's PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_SMTP_ADDRESS; an attachment's
// PR_ATTACH_LONG_FILENAME and PR_ATTACH_DATA_BIN / PR_ATTACH_DATA_OBJ.
constexpr std::uint16_t display_name = 0x3001, email_address = 0x3003, smtp_address = 0x39FE, long_filename = 0x3707,
                        attach_data = 0x3701;

// A message nested levels deep: level n names level n and holds the message of level n + 1
// as an embedded message.
std::vector<node> nested_messages(int levels, int level = 1) {
    std::vector<node> props{unicode(subject, QStringLiteral("level %1").arg(level)),
                            string8(sender_address, "level" + QByteArray::number(level) + "@nest.org")};
    std::vector<std::vector<node>> attachments;
    if (level < levels) {
        attachments.push_back({storage("__substg1.0_3701000D", nested_messages(levels, level + 1))});
    }
    // Only the outermost message passes true here; the ones inside an attachment's storage pass
    // false, as the embedded message of full_message() does.
    return message(props, {}, attachments, level == 1);
}

// The addresses of levels 1 to levels. For a document nested past the limit the caller passes
// max_depth instead of the real depth, so 9 levels under a limit of 5 expect five addresses.
strings nest_levels(int levels) {
    strings out;
    for (int level = 1; level <= levels; ++level) {
        out.push_back("level" + std::to_string(level) + "@nest.org");
    }
    return sorted(out);
}

QByteArray full_message() {
    // Each property that should be read has an address of its own, so a missing address points at
    // the property that was lost. The binary type 0x0102 does not decide by itself: the HTML and
    // the RTF have it and are read, while 0x0FFF has it and must give nothing.
    const std::vector<node> props{
        unicode(subject, QStringLiteral("Grüße from the office — ask desk@office.example")),
        string8(sender_name, "Ann \xE9t\xE9"),
        string8(sender_address, "ann@sender.example"),
        unicode(representing_address, QStringLiteral("boss@sender.example")),
        unicode(display_to, QStringLiteral("Bob Ünal")),
        string8(headers, "Received: from relay\r\nReturn-Path: <bounce@relay.example>\r\n"),
        unicode(body, QStringLiteral("Dear Bob, write to 😀 help@body.example\r\n")),
        mapi_property(html, 0x0102, "<p>or <a href=\"mailto:web@html.example\">us</a></p>"),
        mapi_property(rtf, 0x0102, compressed_rtf("\\pard rich@rtf.example\\par}")),
        mapi_property(0x8005, 0x101F, le32(24)),
        mapi_property(0x8005, 0x101F, utf16(QStringLiteral("one@multi.example")) + QByteArray(2, '\0'), 0),
        // A binary property that is no text: nothing of it is read.
        mapi_property(0x0FFF, 0x0102, "entry@id.example"),
    };
    const std::vector<node> recipient{unicode(display_name, QStringLiteral("Bob Ünal")),
                                      unicode(email_address, QStringLiteral("bob@rcpt.example")),
                                      string8(smtp_address, "bob.smtp@rcpt.example")};
    // The two attachments differ in what names them: this one has a long file name, the embedded
    // message below has none and is known by its place, "attachment 2", in
    // names_each_attachment().
    const std::vector<node> text_attachment{unicode(long_filename, QStringLiteral("contacts.txt")),
                                            mapi_property(attach_data, 0x0102, "call carol@attached.example\n")};
    const std::vector<node> embedded{
        storage("__substg1.0_3701000D",
                message({unicode(subject, QStringLiteral("inner")), string8(sender_address, "inner@embedded.example")},
                        {}, {}, false))};
    return compound_file(message(props, {recipient}, {text_attachment, embedded}));
}

const strings k_full_found =
    sorted({"desk@office.example", "ann@sender.example", "boss@sender.example", "bounce@relay.example",
            "help@body.example", "web@html.example", "rich@rtf.example", "one@multi.example", "bob@rcpt.example",
            "bob.smtp@rcpt.example", "carol@attached.example", "inner@embedded.example"});

// ---- TNEF, by hand ------------------------------------------------------------------------

namespace tnef {

// Fills up with zero bytes to a multiple of four: 19 bytes become 20, and 20 stay 20. The size
// fields written by the callers in this namespace hold the length before filling.
QByteArray padded(QByteArray bytes) {
    while (bytes.size() % 4 != 0) {
        bytes.append('\0');
    }
    return bytes;
}

// One attribute: its level (1 the message, 2 an attachment), its id with its type, its data
// and the checksum of the data.
QByteArray attribute(char level, std::uint32_t id, const QByteArray& data) {
    // The checksum is the plain sum of the data bytes, cut to its low 16 bits. The cast to
    // unsigned char matters: where char is signed, 0xE9 would otherwise add -23 instead of 233.
    // With one byte of level, four of id, four of size and two of checksum, an attribute is 11
    // bytes longer than its data.
    std::uint32_t sum = 0;
    for (const char c : data) {
        sum += static_cast<unsigned char>(c);
    }
    return QByteArray(1, level) + le32(id) + le32(static_cast<std::uint32_t>(data.size())) + data +
           le16(static_cast<std::uint16_t>(sum));
}

// Puts the fixed head before the attributes: 6 bytes and then a first attribute of 15, so the
// caller's attributes start at byte 21. Within this namespace the name hides ole_fixture's
// stream(), which makes a stream of a compound file; the office builders further down use that
// one.
QByteArray stream(const QByteArray& attributes) {
    return le32(0x223E9F78) + le16(0x0101) + attribute(1, 0x00089006, le32(0x00010000)) + attributes;
}

// A MAPI property of variable size (one value) or fixed size.
QByteArray variable(std::uint16_t id, std::uint16_t type, const QByteArray& value) {
    return le16(type) + le16(id) + le32(1) + le32(static_cast<std::uint32_t>(value.size())) + padded(value);
}
// The terminator is added here, before variable() measures the value, so it counts in the size.
// This and string8() hide the functions of the same name that full_message() uses for compound
// files.
QByteArray unicode(std::uint16_t id, const QString& text) {
    return variable(id, 0x001F, utf16(text) + QByteArray(2, '\0'));
}
QByteArray string8(std::uint16_t id, const QByteArray& text) {
    return variable(id, 0x001E, text + QByteArray(1, '\0'));
}
// A fixed-size value has neither a count nor a size before it, so the whole property is 8 bytes. A
// reader that took it for a variable one would lose its place in all that follows.
QByteArray integer(std::uint16_t id, std::uint32_t value) {
    return le16(0x0003) + le16(id) + le32(value);
}
// A named property (id 0x8000 and up): its GUID, then its name in UTF-16.
QByteArray named_unicode(std::uint16_t id, const QString& name, const QString& text) {
    // GUID and name stand between the id and the count of values, and the name is filled up like a
    // value: "Keywords" with its terminator is 18 bytes, followed by two of filling. Only the text
    // should be read as an address source.
    const QByteArray name_bytes = utf16(name) + QByteArray(2, '\0');
    return le16(0x001F) + le16(id) + QByteArray(16, '\x11') + le32(1) +
           le32(static_cast<std::uint32_t>(name_bytes.size())) + padded(name_bytes) + le32(1) +
           le32(static_cast<std::uint32_t>(utf16(text).size() + 2)) + padded(utf16(text) + QByteArray(2, '\0'));
}

// Joins the properties with nothing between them, which works because each builder has already
// ended its own on a multiple of four. An empty list is a count of zero.
QByteArray properties(const QList<QByteArray>& props) {
    return le32(static_cast<std::uint32_t>(props.size())) + props.join();
}

// The sender triple: its id, its size, the sizes of name and address, then both.
QByteArray from(const QByteArray& name, const QByteArray& address) {
    const QByteArray n = name + '\0';
    const QByteArray a = address + '\0';
    return attribute(1, 0x00008000,
                     le16(4) + le16(static_cast<std::uint16_t>(n.size() + a.size() + 8)) +
                         le16(static_cast<std::uint16_t>(n.size())) + le16(static_cast<std::uint16_t>(a.size())) + n +
                         a + QByteArray(8, '\0'));
}

// The order matters. The first attribute opens a new attachment, and title, data and properties
// then belong to it until the next one opens. The properties come after the data, so a name among
// them is met only when the data has gone by.
QByteArray attachment(const QByteArray& data, const QList<QByteArray>& props = {}) {
    return attribute(2, 0x00069002, QByteArray(14, '\0')) + attribute(2, 0x00018010, "notes.txt") +
           attribute(2, 0x0006800F, data) + attribute(2, 0x00069005, properties(props));
}

// A message that holds, as an embedded message, the message of the level below, levels deep.
QByteArray nested(int levels, int level = 1) {
    // Built from the inside out: the recursion returns the complete stream of the next level,
    // which becomes the value of one property, with 16 bytes before it that are not part of that
    // stream. The innermost level has no attachment.
    QByteArray inner;
    if (level < levels) {
        inner = attachment({}, {variable(0x3701, 0x000D, QByteArray(16, '\x22') + nested(levels, level + 1))});
    }
    return stream(attribute(1, 0x00018004,
                            "level " + QByteArray::number(level) + " level" + QByteArray::number(level) + "@nest.org") +
                  inner);
}

QByteArray full() {
    return stream(
        from("Ann Sender", "SMTP:ann@tnef.example") + attribute(1, 0x00018004, "Subject to subj@tnef.example") +
        attribute(1, 0x00069003,
                  properties({integer(0x0E07, 1), unicode(0x0C1F, QStringLiteral("sender@mapi.example")),
                              string8(0x007D, "Reply-To: reply@headers.example"),
                              named_unicode(0x8001, QStringLiteral("Keywords"), QStringLiteral("named@prop.example")),
                              variable(0x1009, 0x0102, compressed_rtf("\\pard rtf@tnef.example\\par}")),
                              variable(0x0FF9, 0x0102, "key@binary.example")})) +
        attribute(1, 0x0002800C, "Body text: body@tnef.example\r\n") +
        attribute(1, 0x00069004,
                  le32(2) +
                      properties({unicode(0x3001, QStringLiteral("Bob")),
                                  unicode(0x39FE, QStringLiteral("bob@rcpt.example"))}) +
                      properties({string8(0x3003, "carol@rcpt.example")})) +
        attachment("call dave@attached.example\n") +
        attachment({}, {variable(0x3701, 0x0102, "eve@attachdata.example")}));
}

// Not sorted, unlike the other lists: this is the order in the stream. Rows that compare sorted
// results pass it through sorted() first.
const strings k_full_in_order{"ann@tnef.example",      "subj@tnef.example",     "sender@mapi.example",
                              "reply@headers.example", "named@prop.example",    "rtf@tnef.example",
                              "body@tnef.example",     "bob@rcpt.example",      "carol@rcpt.example",
                              "dave@attached.example", "eve@attachdata.example"};

// A mail that carries tnef as Outlook sends it, a winmail.dat part in base64.
QByteArray mail_with(const QByteArray& tnef) {
    // The base64 text is broken into lines of 76 characters, the longest MIME allows. The two
    // addresses of the mail's own header come on top of those in the TNEF part.
    QByteArray base64 = tnef.toBase64();
    QByteArray wrapped;
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        wrapped += base64.mid(at, 76) + "\r\n";
    }
    return "From: Ann <ann@mail.example>\r\nTo: bob@mail.example\r\nSubject: tnef\r\n"
           "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\nsee the attachment\r\n"
           "--b\r\nContent-Type: application/ms-tnef; name=\"winmail.dat\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           wrapped + "--b--\r\n";
}

} // namespace tnef

// ---- Word, Excel, PowerPoint 97-2003, by their records ------------------------------------------

namespace office {

// A property set stream of one section: the code page first, then the strings, each a
// VT_LPSTR (8-bit, or UTF-16 under code page 1200).
QByteArray property_set(std::uint16_t code_page, const QList<std::pair<std::uint32_t, QByteArray>>& strings) {
    // The code page is the first value, 8 bytes long, and the strings follow, each filled up to a
    // multiple of four so that the offsets stay aligned.
    QList<QByteArray> values{le32(2) + le16(code_page) + le16(0)};
    for (const auto& [id, bytes] : strings) {
        values.append(tnef::padded(le32(0x1E) + le32(static_cast<std::uint32_t>(bytes.size())) + bytes));
    }
    const std::uint32_t count = static_cast<std::uint32_t>(values.size());
    QByteArray index;
    // Offsets count from the start of the section, past its size and count (8 bytes) and the index
    // (8 bytes an entry). With two strings there are three values: the first lies at 8 + 24 = 32,
    // the second at 40.
    std::uint32_t offset = 8 + 8 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Property 1 is the code page put in front of the list, so value i belongs to string i -
        // 1.
        index += le32(i == 0 ? 1 : strings[i - 1].first) + le32(offset);
        offset += static_cast<std::uint32_t>(values[i].size());
    }
    // After the loop the offset has moved past the last value, which makes it the size of the
    // whole section.
    const QByteArray section = le32(offset) + le32(count) + index + values.join();
    // The head is 28 bytes, then come a 16-byte id and the 4-byte offset of the section: 28 + 16 +
    // 4 = 48, the number written.
    return le16(0xFFFE) + le16(0) + le32(0x00020006) + QByteArray(16, '\0') + le32(1) + QByteArray(16, '\x33') +
           le32(48) + section;
}

// A file packaged by the Object Packager, as an "\x01Ole10Native" stream.
QByteArray packaged(const QByteArray& file) {
    // The 13 is the length of the path after it with its zero byte, and must change with that
    // path. The file's own size follows, then its bytes.
    const QByteArray inner = le16(2) + "notes.txt" + '\0' + "C:\\notes.txt" + '\0' + le32(0x00030000) + le32(13) +
                             "C:\\tmp\\n.txt" + '\0' + le32(static_cast<std::uint32_t>(file.size())) + file;
    // The size in front counts what follows it and not its own four bytes.
    return le32(static_cast<std::uint32_t>(inner.size())) + inner;
}

// A Word document of two pieces, the first 8-bit, the second UTF-16, an address running
// from one into the other; its properties and a packaged file in its object pool.
QByteArray doc() {
    // The address is broken after the "@" and its halves lie far apart in the stream. It can only
    // be found by a reader that joins the pieces through the piece table.
    const QByteArray first = "Write to ann.piece@";
    // The mailto address is in the instruction of the field, between \x13 and \x14, and the text
    // shown for it is only "link". It is expected all the same, so field instructions must be read
    // too.
    const QString second = QStringLiteral("example.org\rthen «bob@doc.example»\x07 or "
                                          "\x13 HYPERLINK \"mailto:field@doc.example\" \x14link\x15 — fin");
    QByteArray fib(1024, '\0');
    // Writes over bytes in place. Since as many bytes go in as come out, the header keeps its 1024
    // bytes and the offsets below stay true.
    const auto put = [&fib](qsizetype at, const QByteArray& bytes) { fib.replace(at, bytes.size(), bytes); };
    put(0, le16(0xA5EC) + le16(0x00C1));
    put(0x0A, le16(0x0200)); // the table stream is "1Table"
    put(32, le16(14));
    put(34 + 28, le16(22));
    // The header is a chain of counted arrays: 14 values of two bytes from 34, then at 62 a count
    // of 22 values of four bytes, 88 in all. So the count of the offset and size pairs stands at
    // 62 + 2 + 88 = 152.
    const qsizetype pairs = 34 + 28 + 2 + 88;
    put(pairs, le16(93));
    // A block of 5 bytes that must be skipped comes first, then the piece table: three character
    // positions of 4 bytes and two descriptors of 8, 28 bytes in all. The positions are 0, 19 and
    // 19 plus the length of the second piece, counted in characters and not in bytes. An 8-bit
    // piece stores twice its offset with bit 30 set, so 1024 is written as 2048 with the flag; the
    // UTF-16 piece has its plain offset 2048.
    const QByteArray clx = QByteArray("\x01") + le16(2) + QByteArray(2, '\0') + "\x02" + le32(4 * 3 + 8 * 2) + le32(0) +
                           le32(static_cast<std::uint32_t>(first.size())) +
                           le32(static_cast<std::uint32_t>(first.size() + second.size())) + le16(0) +
                           le32((1024 * 2) | 0x40000000) + le16(0) + le16(0) + le32(2048) + le16(0);
    // Pair 33, counted from 0, tells where the piece table lies in the table stream: at offset 0,
    // with its whole size. Its own place is 152 + 2 + 264 = 418.
    put(pairs + 2 + 33 * 8, le32(0) + le32(static_cast<std::uint32_t>(clx.size())));
    // The first piece is filled up to 1024 bytes so that the second starts at 2048, as the piece
    // table says. Text read straight through would have about a thousand spaces inside the
    // address.
    QByteArray word = fib + first.leftJustified(1024, ' ') + utf16(second);
    // The control characters in the stream names are written in octal, which ends after three
    // digits. In hexadecimal the "D" of DocumentSummaryInformation would be taken as another
    // digit.
    return compound_file(
        {stream("WordDocument", word), stream("1Table", clx),
         stream("\005SummaryInformation", property_set(1252, {{2, "Title\0"}, {4, "Author <author@props.example>\0"}})),
         stream(
             "\005DocumentSummaryInformation",
             property_set(1200, {{15, utf16(QStringLiteral("Company company@props.example")) + QByteArray(2, '\0')}})),
         storage("ObjectPool", {storage("_1234", {stream("\001Ole10Native", packaged("packaged@object.example"))})})});
}
const strings k_doc_found = sorted({"ann.piece@example.org", "bob@doc.example", "field@doc.example",
                                    "author@props.example", "company@props.example", "packaged@object.example"});

// The size field has 16 bits, so the data must stay below 65536 bytes.
QByteArray record(std::uint16_t type, const QByteArray& data) {
    return le16(type) + le16(static_cast<std::uint16_t>(data.size())) + data;
}

// A hyperlink of a cell, with a display name before its URL moniker, whose target is an address.
QByteArray hlink() {
    // The display name's length is counted in characters, the terminator included: "Write to us"
    // gives 12. The target's length further down is in bytes: 23 characters with the terminator
    // give 46. Mixing the two up would put the moniker in the wrong place.
    const auto string = [](const QString& text) {
        return le32(static_cast<std::uint32_t>(text.size() + 1)) + utf16(text) + QByteArray(2, '\0');
    };
    const QByteArray target = utf16(QStringLiteral("mailto:hl@link.example")) + QByteArray(2, '\0');
    const QByteArray url_moniker = QByteArray::fromHex("E0C9EA79F9BACE118C8200AA004BA90B");
    return record(0x01B8, QByteArray(8, '\0') + QByteArray::fromHex("D0C9EA79F9BACE118C8200AA004BA90B") + le32(2) +
                              le32(0x17) + string(QStringLiteral("Write to us")) + url_moniker +
                              le32(static_cast<std::uint32_t>(target.size())) + target);
}

// A workbook: its shared strings, one of them split by a CONTINUE record where its
// characters change from UTF-16 to 8-bit, one rich, then a LABEL and an RSTRING cell.
QByteArray xls() {
    const QByteArray bof = record(0x0809, le16(0x0600) + le16(0x0005) + QByteArray(12, '\0'));
    const QByteArray plain = le16(17) + QByteArray(1, '\0') + "plain@sst.example";
    const QString head = QStringLiteral("split.address@");
    // The length is that of the whole string, 14 characters here and 11 in the next record, 25 in
    // all. The CONTINUE record opens with a new form byte for the rest of it.
    const QByteArray split = le16(static_cast<std::uint16_t>(head.size() + 11)) + "\x01" + utf16(head);
    const QByteArray rest = QByteArray(1, '\0') + "sst.example";
    // Form 8 means formatting runs: their number stands before the characters and the runs, 4
    // bytes each, after them. The string starts inside the CONTINUE record, straight after the end
    // of the split one.
    const QByteArray rich = le16(16) + "\x08" + le16(1) + "rich@sst.example" + le32(0x00010000);
    const QByteArray sst = record(0x00FC, le32(3) + le32(3) + plain + split) + record(0x003C, rest + rich);
    const QByteArray label =
        record(0x0204, QByteArray(6, '\0') + le16(18) + "\x01" + utf16(QStringLiteral("label@cell.example")));
    const QByteArray rstring =
        record(0x00D6, QByteArray(6, '\0') + le16(15) + QByteArray(1, '\0') + "rs@cell.example" + le16(0));
    // Another record that happens to hold an address is not text of the workbook.
    const QByteArray other = record(0x0085, QByteArray(6, '\0') + "sheet@name.example");
    return compound_file({stream("Workbook", bof + sst + label + rstring + other + hlink() + record(0x000A, {}))});
}
const strings k_xls_found = sorted({"plain@sst.example", "split.address@sst.example", "rich@sst.example",
                                    "label@cell.example", "rs@cell.example", "hl@link.example"});

// A presentation: a document container holding a slide list with a TextCharsAtom and a
// TextBytesAtom, and a style atom whose bytes are no text.
QByteArray ppt() {
    // Atoms and containers have the same 8-byte head and differ in its first field: 0x000F marks a
    // container, whose data are records again, so a reader has to go down into it.
    const auto atom = [](std::uint16_t type, const QByteArray& data) {
        return le16(0) + le16(type) + le32(static_cast<std::uint32_t>(data.size())) + data;
    };
    const auto container = [](std::uint16_t type, const QByteArray& data) {
        return le16(0x000F) + le16(type) + le32(static_cast<std::uint32_t>(data.size())) + data;
    };
    // The three kinds of atom lie side by side: UTF-16 text, a style atom that must give nothing
    // although its bytes look like an address, and 8-bit text. The style atom in the middle also
    // shows that reading goes on behind a skipped record.
    const QByteArray slides =
        container(0x0FF0, atom(0x0FA0, utf16(QStringLiteral("Slide: chars@ppt.example\rnext line"))) +
                              atom(0x0FA1, "style@not.text") + atom(0x0FA8, "bytes@ppt.example"));
    return compound_file(
        {stream("PowerPoint Document",
                container(0x03E8, slides + atom(0x0FBA, utf16(QStringLiteral("mailto:link@ppt.example")))))});
}
const strings k_ppt_found = sorted({"chars@ppt.example", "bytes@ppt.example", "link@ppt.example"});

// An embedded object's record: its zlib stream after its expanded size when compressed
// (recInstance 1), its bytes as they are when not.
QByteArray object_record(const QByteArray& object, bool compressed) {
    // qCompress puts the size, big-endian, before the zlib stream.
    const QByteArray data =
        compressed ? le32(static_cast<std::uint32_t>(object.size())) + qCompress(object).mid(4) : object;
    // The instance is the upper 12 bits of the first field, so 0x0010 is instance 1 and version 0.
    // The record's length includes the four bytes of expanded size when the object is compressed.
    return le16(compressed ? 0x0010 : 0x0000) + le16(0x1011) + le32(static_cast<std::uint32_t>(data.size())) + data;
}

// A presentation holding the records given between two text atoms.
QByteArray ppt_with(const QByteArray& records) {
    const auto chars = [](const QString& text) {
        const QByteArray data = utf16(text);
        return le16(0) + le16(0x0FA0) + le32(static_cast<std::uint32_t>(data.size())) + data;
    };
    // The object has text on both sides, so a row can tell whether reading goes on after an object
    // that is cut, broken or nested.
    const QByteArray body =
        chars(QStringLiteral("before@ppt.example")) + records + chars(QStringLiteral("after@ppt.example"));
    return compound_file({stream("PowerPoint Document",
                                 le16(0x000F) + le16(0x03E8) + le32(static_cast<std::uint32_t>(body.size())) + body)});
}

} // namespace office

} // namespace

// Qt Test calls initTestCase() first and then the private slots in the order of their declaration,
// each once for every row that the slot of the same name with "_data" provides.
class test_ole_text : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_the_text_inside_data();
    void reads_the_text_inside();
    void cut_files_give_part_of_it_data();
    void cut_files_give_part_of_it();
    void cut_tnef_gives_a_prefix();
    void names_each_attachment_data();
    void names_each_attachment();

private:
    std::string write(const QByteArray& bytes);
    // Kept for the life of the test object; QTemporaryDir removes the directory and the files in
    // it when it is destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;
};

void test_ole_text::initTestCase() {
    // A failure here stops the whole run, as no row that writes a file could work without the
    // directory.
    QVERIFY(m_dir.isValid());
}

std::string test_ole_text::write(const QByteArray& bytes) {
    return fixture_files::written(m_dir, m_files, bytes);
}

void test_ole_text::reads_the_text_inside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<reading_limits>("limits");
    QTest::addColumn<strings>("expected");
    const reading_limits small = small_limits();

    const QByteArray msg = full_message();
    QTest::newRow("msg: every kind of property, recipient, attachment, embedded message")
        << msg << small << k_full_found;
    // The same list as for the bare message: lying inside an archive must not change what is
    // found.
    QTest::newRow("msg in a zip, read from memory")
        << archive_fixture::zip({{"saved.msg", msg}}) << small << k_full_found;
    QTest::newRow("msg with a zip attached")
        << compound_file(message(
               {string8(sender_address, "zip@sender.example")}, {},
               {{mapi_property(attach_data, 0x0102, archive_fixture::zip({{"a.txt", "zipped@member.example"}}))}}))
        << small << sorted({"zip@sender.example", "zipped@member.example"});
    QTest::newRow("msg embedded messages 3 deep") << compound_file(nested_messages(3)) << small << nest_levels(3);
    QTest::newRow("msg embedded messages past max_depth")
        << compound_file(nested_messages(9)) << small << nest_levels(small.max_depth);
    // The attachment is cut at max_member_bytes: what lies beyond it is not read.
    reading_limits narrow = small;
    narrow.max_member_bytes = 4096;
    QTest::newRow("msg attachment past max_member_bytes")
        << compound_file(message({string8(sender_address, "s@big.example")}, {},
                                 {{mapi_property(attach_data, 0x0102,
                                                 "early@big.example " + QByteArray(8000, 'x') + " late@big.example")}}))
        << narrow << sorted({"s@big.example", "early@big.example"});
    reading_limits few_bytes = small;
    // The sender fits into 6000 bytes, but the address in the body comes after 9000 others. The
    // document still ends with the outcome read, with what was found before the limit.
    few_bytes.max_total_bytes = 6000;
    QTest::newRow("msg past max_total_bytes stops")
        << compound_file(message({string8(sender_address, "first@total.example"),
                                  mapi_property(body, 0x001E, QByteArray(9000, 'y') + " body@total.example")}))
        << few_bytes << strings{"first@total.example"};
    QTest::newRow("TNEF: attributes, properties, recipients, attachments")
        << tnef::full() << small << sorted(tnef::k_full_in_order);
    // A copy, so that the shared list keeps its stream order; the row sorts it together with the
    // two addresses of the mail header.
    strings in_mail = tnef::k_full_in_order;
    in_mail.insert(in_mail.end(), {"ann@mail.example", "bob@mail.example"});
    QTest::newRow("TNEF as winmail.dat in a mail") << tnef::mail_with(tnef::full()) << small << sorted(in_mail);
    QTest::newRow("TNEF embedded messages 3 deep") << tnef::nested(3) << small << nest_levels(3);
    QTest::newRow("TNEF embedded messages past max_depth") << tnef::nested(9) << small << nest_levels(small.max_depth);
    // An attribute of the message follows the cut attachment: the limit ends the attachment, not
    // the stream.
    QTest::newRow("TNEF attachment past max_member_bytes")
        << tnef::stream(tnef::attachment("early@big.example " + QByteArray(8000, 'x') + " late@big.example") +
                        tnef::attribute(1, 0x00018004, "after@big.example"))
        << narrow << sorted({"early@big.example", "after@big.example"});
    // The size 5 is given because the last byte of the id is zero and would be lost in a plain
    // literal. The attribute claims nearly 4 GB, so nothing of it is read, while the one before it
    // is kept.
    QTest::newRow("TNEF with an attribute longer than the stream")
        << tnef::stream(tnef::attribute(1, 0x00018004, "kept@tnef.example") + QByteArray("\x01\x04\x80\x01\0", 5) +
                        le32(0xFFFFFFF0) + "lost@tnef.example")
        << small << strings{"kept@tnef.example"};
    QTest::newRow("doc: pieces, properties, a packaged file") << office::doc() << small << office::k_doc_found;
    QTest::newRow("xls: shared strings across CONTINUE, cells") << office::xls() << small << office::k_xls_found;
    QTest::newRow("ppt: text atoms") << office::ppt() << small << office::k_ppt_found;
    // The compressed object is a whole Word document and must give all of its addresses, its
    // properties and packaged file included. The stored one is a compound file with a single
    // stream.
    QTest::newRow("ppt: a compressed and a stored embedded object")
        << office::ppt_with(office::object_record(office::doc(), true) +
                            office::object_record(compound_file({stream("CONTENTS", "stored@object.example")}), false))
        << small << [] {
               strings s = office::k_doc_found;
               s.insert(s.end(), {"before@ppt.example", "after@ppt.example", "stored@object.example"});
               return sorted(s);
           }();
    QTest::newRow("ppt: a compressed object past max_member_bytes is cut")
        << office::ppt_with(
               office::object_record("early@big.example " + QByteArray(8000, 'x') + " late@big.example", true))
        << narrow << sorted({"before@ppt.example", "early@big.example", "after@ppt.example"});
    // Both records are built as stored and then have their first field changed to claim
    // compression. The first has one byte, too few for the expanded size; the second has 40 bytes
    // of 0xFF, no zlib stream. Each must be passed over without losing the text after it.
    QTest::newRow("ppt: a compressed object that is no zlib stream")
        << office::ppt_with(office::object_record("x", false).replace(0, 2, le16(0x0010)) +
                            office::object_record(QByteArray(40, '\xFF'), false).replace(0, 2, le16(0x0010)))
        << small << sorted({"before@ppt.example", "after@ppt.example"});
    QTest::newRow("doc attached to a msg")
        << compound_file(message({string8(sender_address, "s@doc.example")}, {},
                                 {{mapi_property(attach_data, 0x0102, office::doc())}}))
        << small << [] {
               strings s = office::k_doc_found;
               s.push_back("s@doc.example");
               return sorted(s);
           }();
    // The address is there but must not be reported: a compound file of no known kind gives
    // nothing at the top level, and still counts as read. The stored object in the presentation
    // row above is expected to give its stream.
    QTest::newRow("compound file of no known kind")
        << compound_file({stream("Contents", "any@where.example")}) << small << strings{};
}

// Each row is read from a file of the run through inside_reader, scanned as the run scans.
void test_ole_text::reads_the_text_inside() {
    QFETCH(QByteArray, bytes);
    QFETCH(reading_limits, limits);
    QFETCH(strings, expected);
    inside_reader reader(limits);
    scanning_sink sink;
    // Each row expects the outcome read, also where a limit was reached or a part was broken: such
    // a document gives less, it does not fail.
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    QCOMPARE(sink.addresses(), expected);
}

// The lists serve as the set of permitted addresses, not as the exact result, and must be sorted
// for the search in cut_files_give_part_of_it().
void test_ole_text::cut_files_give_part_of_it_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<strings>("whole");
    QTest::newRow("msg") << full_message() << k_full_found;
    QTest::newRow("doc") << office::doc() << office::k_doc_found;
    QTest::newRow("xls") << office::xls() << office::k_xls_found;
    QTest::newRow("ppt") << office::ppt() << office::k_ppt_found;
    QTest::newRow("ppt with a compressed object")
        << office::ppt_with(office::object_record(office::xls(), true)) << [] {
               strings s = office::k_xls_found;
               s.insert(s.end(), {"before@ppt.example", "after@ppt.example"});
               return sorted(s);
           }();
}

// TNEF is read from its start, attribute by attribute: a cut stream gives the addresses of
// the attributes before the cut, in order.
void test_ole_text::cut_tnef_gives_a_prefix() {
    const QByteArray bytes = tnef::full();
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        inside_reader reader(small_limits());
        scanning_sink sink;
        memory_source in(std::string_view(bytes.constData(), static_cast<std::size_t>(cut)));
        QCOMPARE(reader.read_stream(in, sink), document_reader::outcome::read);
        const strings found = sink.in_order();
        // The length is checked first because std::equal with three iterators takes the second
        // range to be at least as long as the first.
        QVERIFY2(found.size() <= tnef::k_full_in_order.size() &&
                     std::equal(found.begin(), found.end(), tnef::k_full_in_order.begin()),
                 qPrintable(QStringLiteral("cut at %1").arg(cut)));
        // An empty result is a prefix too, so the whole stream has to give the whole list.
        if (cut == bytes.size()) {
            QCOMPARE(found, tnef::k_full_in_order);
        }
    }
}

// A compound file reaches its streams through tables anywhere in it, so a cut file gives
// any part of its addresses, or none; never one it does not hold, never a crash.
void test_ole_text::cut_files_give_part_of_it() {
    QFETCH(QByteArray, bytes);
    QFETCH(strings, whole);
    // Takes about a hundred cuts spread over the file: 10000 bytes give steps of 103 and 98 cuts.
    // The lower bound of 1 keeps the loop moving when the file has fewer than 97 bytes.
    for (qsizetype cut = 0; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 97)) {
        inside_reader reader(small_limits());
        scanning_sink sink;
        memory_source in(std::string_view(bytes.constData(), static_cast<std::size_t>(cut)));
        QCOMPARE(reader.read_stream(in, sink), document_reader::outcome::read);
        for (const std::string& found : sink.addresses()) {
            // Needs whole in sorted order; the message names the address that the uncut file does
            // not hold.
            QVERIFY2(std::binary_search(whole.begin(), whole.end(), found), found.c_str());
        }
    }
}

// The class is declared in a .cpp file, so moc's output is included here. It needs only the
// declarations, which is why two of the slots can be defined below it.
QTEST_GUILESS_MAIN(test_ole_text)
#include "test_ole_text.moc"

void test_ole_text::names_each_attachment_data() {
    // A line is the path of the attachment, a colon and the address; the message's own text has an
    // empty path. The last line, "end: ", closes each list and is not sorted in.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<strings>("expected");
    // Sorted, but for the last: the order of the streams of a compound file is libgsf's.
    QTest::newRow("msg: an attachment by its long name, an embedded message by its place")
        << full_message()
        << strings{": ann@sender.example",
                   ": bob.smtp@rcpt.example",
                   ": bob@rcpt.example",
                   ": boss@sender.example",
                   ": bounce@relay.example",
                   ": desk@office.example",
                   ": help@body.example",
                   ": one@multi.example",
                   ": rich@rtf.example",
                   ": web@html.example",
                   "attachment 2: inner@embedded.example",
                   "contacts.txt: carol@attached.example",
                   "end: "};
    // With no long name the 8-bit short one is used, and the member of the zip follows it behind
    // "!", as nested archives are joined.
    QTest::newRow("msg: a zip attached by its 8-bit short name, its members behind it")
        << compound_file(message(
               {string8(sender_address, "zip@sender.example")}, {},
               {{string8(0x3704, "FILES.ZIP"),
                 mapi_property(attach_data, 0x0102, archive_fixture::zip({{"a.txt", "zipped@member.example"}}))}}))
        << strings{": zip@sender.example", "FILES.ZIP!a.txt: zipped@member.example", "end: "};
    // Level 3 stands before level 2 because "!" sorts before ":". The path grows by one name for
    // each message, and the numbering starts again at 1 in each.
    QTest::newRow("msg: embedded messages name their attachments behind them")
        << compound_file(nested_messages(3))
        << strings{": level1@nest.org", "attachment 1!attachment 1: level3@nest.org", "attachment 1: level2@nest.org",
                   "end: "};
    // The last attribute belongs to the message again, so the path must go back to empty once the
    // attachment is over.
    QTest::newRow("TNEF: attachments by their title, then the message's own text")
        << tnef::stream(tnef::attachment("call dave@attached.example\n") +
                        tnef::attribute(1, 0x00018004, "after@tnef.example"))
        << strings{": after@tnef.example", "notes.txt: dave@attached.example", "end: "};
    // The long name comes in the properties, after title and data, and still has to name the
    // address in that data: the data cannot be handed over before the attachment's properties are
    // known. The second attachment has neither name nor title, and its number counts the named one
    // before it.
    QTest::newRow("TNEF: a long name before the title, none at all gives the place")
        << tnef::stream(
               tnef::attachment("first@long.example", {tnef::unicode(0x3707, QStringLiteral("Long name.txt"))}) +
               tnef::attribute(2, 0x00069002, QByteArray(14, '\0')) +
               tnef::attribute(2, 0x0006800F, "second@nameless.example"))
        << strings{"Long name.txt: first@long.example", "attachment 2: second@nameless.example", "end: "};
    // The TNEF part takes its name from the mail's header, and the attachments inside follow
    // behind it.
    QTest::newRow("TNEF in a mail, as winmail.dat")
        << tnef::mail_with(tnef::stream(tnef::attachment("call dave@attached.example\n")))
        << strings{": ann@mail.example", ": bob@mail.example", "winmail.dat!notes.txt: dave@attached.example", "end: "};
    QTest::newRow("TNEF embedded messages name their attachments behind them")
        << tnef::nested(3)
        << strings{": level1@nest.org", "notes.txt!notes.txt: level3@nest.org", "notes.txt: level2@nest.org", "end: "};
}

// Every text piece is handed over in the attachment it comes from, the message's own in "".
void test_ole_text::names_each_attachment() {
    QFETCH(QByteArray, bytes);
    QFETCH(strings, expected);
    inside_reader reader(small_limits());
    member_recording_sink sink;
    QCOMPARE(reader.read(write(bytes), sink), document_reader::outcome::read);
    strings got = sink.attributed();
    // The order of the streams is libgsf's, so the lines are sorted before the comparison. The
    // last line stays out of it: "end: " would otherwise move in front of "notes.txt".
    std::sort(got.begin(), got.end() - 1);
    QCOMPARE(got, expected);
}
