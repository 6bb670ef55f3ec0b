#include "documents/xml_text.h"

#include "documents/mailto_link.h"

#include "core/ascii_case.h"
#include "documents/xml_prelexer.h"
#include "documents/xml_roles.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Bytes handed to the reader without a token coming back, beyond which the part is read no
// further: a tag, an attribute value, a comment or a CDATA section of that size is held whole
// by the reader, several times over, and no document has them; inline images (data: URIs in
// EPUB chapters) fit below.
constexpr std::size_t k_max_token_bytes = std::size_t{16} << 20;
// Elements open at once, and the characters of their names together, beyond which the part is
// read no further: the reader keeps every open element's name, and real documents nest a few
// dozen deep.
constexpr std::size_t k_max_depth = 4096;
constexpr std::size_t k_max_open_names = std::size_t{1} << 20;
// Bytes handed to the reader at a time. The first batch holds the XML declaration whole, even
// in UTF-32: Qt 6.4 misreads a UTF-16 part whose declaration it is handed cut at an odd byte.
constexpr std::size_t k_batch = 4096;
// UTF-16 code units converted to UTF-8 and handed on at a time.
constexpr qsizetype k_slice = qsizetype{1} << 14;
// Bytes of link targets waiting for the end of the line they were found in.
constexpr std::size_t k_max_waiting_links = std::size_t{1} << 16;
// Characters of one link target, and of the code of one Word field, looked at.
constexpr qsizetype k_max_link = qsizetype{1} << 14;
constexpr qsizetype k_max_field_code = qsizetype{1} << 12;

// The named character references of HTML, which XHTML chapters of EPUBs use without declaring
// them. Those a person sees as "@", "." or "_" can be part of an address; the invisible ones
// are dropped with the text (see invisible); any other stands for some character that cannot
// be part of one, so a space stands in for it. The reader reads the replacement as markup, so
// none holds "<" or "&".
class html_references final : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override {
        struct reference {
            const char16_t* name;
            const char16_t* text;
        };
        static constexpr std::array<reference, 15> known{{
            {u"commat", u"@"},
            {u"period", u"."},
            {u"lowbar", u"_"},
            {u"UnderBar", u"_"},
            {u"nbsp", u"\u00A0"},
            {u"ensp", u"\u2002"},
            {u"emsp", u"\u2003"},
            {u"thinsp", u"\u2009"},
            {u"shy", u"\u00AD"},
            {u"zwnj", u"\u200C"},
            {u"zwj", u"\u200D"},
            {u"lrm", u"\u200E"},
            {u"rlm", u"\u200F"},
            {u"ZeroWidthSpace", u"\u200B"},
            {u"NoBreak", u"\u2060"},
        }};
        for (const reference& r : known) {
            if (name == QStringView(r.name)) {
                return QString::fromUtf16(r.text);
            }
        }
        return QStringLiteral(" ");
    }
};

// Characters that take no room on the page: an address with one of them inside looks whole
// to a person, so they are left out of the text.
bool invisible(QChar c) noexcept {
    const char16_t u = c.unicode();
    return u == 0x00AD || (u >= 0x200B && u <= 0x200F) || u == 0x2060 || u == 0xFEFF;
}

// The addresses of a mailto: link whose target follows "mailto:", each ended by a line
// break: the part before "?" (a lone line break when it is empty) and the to=, cc= and bcc=
// fields of the query.
std::string link_addresses(QStringView target) {
    target = target.first(std::min(target.size(), k_max_link));
    for (qsizetype i = 0; i < target.size(); ++i) {
        const QChar c = target[i];
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'>' || c == u'<') {
            target.truncate(i);
            break;
        }
    }
    const QByteArray utf8 = target.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::string found = mailto_addresses(bytes, bytes.size());
    // A link with no address before its query still ends a line of its own here.
    if (bytes.empty() || bytes.front() == '?') {
        found.insert(0, 1, '\n');
    }
    return found;
}

// The bytes of a part, made ready by the pre-lexer and handed to the reader in batches.
class part_feed {
public:
    explicit part_feed(byte_source& in) noexcept : m_in(in) {}

    // The reader gave a token: what it holds unfinished starts again from nothing.
    void token_came() noexcept { m_since_token = 0; }
    // The reader holds more of one unfinished token than any document has.
    bool token_too_long() const noexcept { return m_since_token > k_max_token_bytes; }

    // Hands xml its next batch; false when nothing is left to hand it.
    bool hand_on(QXmlStreamReader& xml) {
        // How much the reader is handed next depends on the bytes alone, never on where the
        // source's chunks end: what the reader makes of a fault depends on what it was handed
        // with it. The reader scans an unfinished token (a comment, a tag) from its start
        // again at each addition, so a long one is handed batches as large as what it holds
        // already: the scans add up to twice its length, not its square.
        const std::size_t want = std::max(std::min(m_since_token, k_max_token_bytes + 1 - m_since_token), k_batch);
        fill(want);
        const std::size_t n = std::min(want, m_ready.size() - m_ready_from);
        if (n > 0) {
            xml.addData(QByteArray(m_ready.data() + m_ready_from, static_cast<qsizetype>(n)));
            m_since_token += n;
            m_ready_from += n;
            if (m_ready_from > m_ready.size() / 2) {
                m_ready.erase(0, m_ready_from);
                m_ready_from = 0;
            }
            return true;
        }
        // A cut part: the text it ends in is text too.
        if (m_last_text_pushed || !m_bytes.ends_in_text()) {
            return false;
        }
        m_last_text_pushed = true;
        constexpr std::string_view cut = xml_prelexer::k_cut;
        xml.addData(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())));
        return true;
    }

private:
    // Reads the source until want bytes are ready or it ends.
    void fill(std::size_t want) {
        while (!m_source_ended && m_ready.size() - m_ready_from < want) {
            const std::optional<std::string_view> chunk = m_in.next();
            if (!chunk || chunk->empty()) {
                m_source_ended = true; // a read error too: the part is read as far as it came
                m_bytes.finish(m_ready);
            } else {
                m_bytes.take(*chunk, m_ready);
            }
        }
    }

    byte_source& m_in;
    xml_prelexer m_bytes;
    std::string m_ready; // bytes made ready, from m_ready_from on not yet handed to the reader
    std::size_t m_ready_from = 0;
    bool m_source_ended = false;
    std::size_t m_since_token = 0;
    bool m_last_text_pushed = false;
};

// The text of one XML part as a person reads it, handed to a sink as the reader goes.
//
// Whether the text on either side of some tags runs on or is apart is decided when the next
// text comes: it is apart when an element other than an inline one holds one text and not the
// other (a paragraph ended, a cell began), however many elements without text came between
// (the run properties of Word, bookmarks, drawings with no words).
class xml_text_reader {
public:
    explicit xml_text_reader(text_sink& out) : m_out(out) {}

    bool read(byte_source& in) {
        QXmlStreamReader xml;
        // Names are matched by their local part within the part's vocabulary, and a chapter
        // of an EPUB that uses a prefix it never declared (epub:type often) is still read.
        xml.setNamespaceProcessing(false);
        html_references references;
        xml.setEntityResolver(&references);

        part_feed feed(in);
        while (m_going && !m_done) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token != QXmlStreamReader::Invalid) {
                feed.token_came();
                take(xml, token);
                continue;
            }
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || feed.token_too_long() ||
                !feed.hand_on(xml)) {
                break; // malformed, or at its end: what came before stays read
            }
        }
        if (m_going) {
            end_field();
            line_break();
        }
        return m_going;
    }

private:
    struct open_element {
        role what;
        bool has_child = false;
        bool shared_string_cell = false; // a SpreadsheetML cell whose value is an index
        qsizetype name_size = 0;
    };

    void take(QXmlStreamReader& xml, QXmlStreamReader::TokenType token) {
        switch (token) {
        case QXmlStreamReader::StartElement:
            start_element(xml);
            break;
        case QXmlStreamReader::EndElement:
            end_element();
            break;
        case QXmlStreamReader::Characters:
            characters(xml);
            break;
        case QXmlStreamReader::EntityReference:
            // One the reader could not resolve, in a part with a DOCTYPE: some character.
            if (m_skip_depth == 0) {
                separate(u" ");
            }
            break;
        case QXmlStreamReader::EndDocument:
            m_done = true;
            break;
        default:
            break; // the XML declaration, DOCTYPE, comments and processing instructions
        }
    }

    void start_element(QXmlStreamReader& xml) {
        const qsizetype name_size = xml.qualifiedName().size();
        if (m_open.size() >= k_max_depth || m_open_names + static_cast<std::size_t>(name_size) > k_max_open_names) {
            m_done = true;
            return;
        }
        if (!m_open.empty()) {
            m_open.back().has_child = true;
        }
        if (m_skip_depth > 0) {
            open(role::skipped, name_size);
            ++m_skip_depth;
            return;
        }
        // Whitespace between two elements of Office Open XML is the layout of the XML only.
        m_waiting_space = false;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (m_open.empty()) {
            learn_vocabulary(xml, attributes);
        }
        std::array<char, 32> buffer{};
        const std::string_view name = lower_name(xml.name(), buffer);
        const role what = role_here(name);
        if (what == role::skipped) {
            open(role::skipped, name_size);
            m_skip_depth = 1;
            return;
        }
        const bool shared_string_cell = read_attributes(name, attributes);
        open(what, name_size).shared_string_cell = shared_string_cell;
        if (what == role::block) {
            ++m_fresh_blocks;
        }
        show_start(what);
    }

    // The vocabulary of the part, from the namespace its root element declares for itself.
    void learn_vocabulary(const QXmlStreamReader& xml, const QXmlStreamAttributes& attributes) {
        QString declaration = QStringLiteral("xmlns");
        if (!xml.prefix().isEmpty()) {
            declaration += u':';
            declaration += xml.prefix();
        }
        for (const QXmlStreamAttribute& a : attributes) {
            if (a.qualifiedName() == declaration) {
                m_vocabulary = vocabulary_of(a.value());
            }
        }
    }

    // The role of the element named name opening inside the open ones.
    role role_here(std::string_view name) const {
        if (m_vocabulary == vocabulary::spreadsheet && name == "v" && !m_open.empty() &&
            m_open.back().shared_string_cell) {
            return role::skipped;
        }
        return role_of(m_vocabulary, name);
    }

    // Reads the links among the attributes of the element named name; true when it is a
    // SpreadsheetML cell whose value is an index into the shared strings.
    bool read_attributes(std::string_view name, const QXmlStreamAttributes& attributes) {
        bool shared_string_cell = false;
        for (const QXmlStreamAttribute& a : attributes) {
            const QStringView value = a.value();
            if (office()) {
                if (name == "c" && a.name() == u"t" && value == u"s") {
                    shared_string_cell = true;
                } else if (a.name() == u"instr") {
                    field_links(value); // w:fldSimple's field code
                    continue;
                }
            }
            if (const QStringView v = value.trimmed(); v.startsWith(u"mailto:", Qt::CaseInsensitive)) {
                mailto_link(v.sliced(7));
            }
        }
        return shared_string_cell;
    }

    // What the start of an element of role what shows by itself.
    void show_start(role what) {
        switch (what) {
        case role::tab:
            separate(u"\t");
            break;
        case role::space:
            separate(u" ");
            break;
        case role::line:
            line_break();
            break;
        case role::hyphen:
            text(u"-");
            break;
        case role::field_mark:
            end_field();
            break;
        default:
            break;
        }
    }

    open_element& open(role what, qsizetype name_size) {
        m_open_names += static_cast<std::size_t>(name_size);
        return m_open.emplace_back(open_element{what, false, false, name_size});
    }

    bool office() const {
        return m_vocabulary == vocabulary::office_open_xml || m_vocabulary == vocabulary::spreadsheet;
    }

    void end_element() {
        if (m_open.empty()) {
            return;
        }
        if (m_skip_depth > 0) {
            m_open_names -= static_cast<std::size_t>(m_open.back().name_size);
            m_open.pop_back();
            --m_skip_depth;
            return;
        }
        if (m_waiting_space) {
            // It was all the element held: a space of a Word run, which parts two words.
            m_waiting_space = false;
            separate(u" ");
        }
        const open_element closed = m_open.back();
        m_open.pop_back();
        m_open_names -= static_cast<std::size_t>(closed.name_size);
        if (m_open.size() < m_held_since_text) {
            // It held the text before: what comes next is apart from it unless it was inline.
            m_held_since_text = m_open.size();
            if (closed.what == role::block) {
                m_break_waiting = true;
            }
        } else if (closed.what == role::block) {
            --m_fresh_blocks;
        }
    }

    void characters(QXmlStreamReader& xml) {
        if (m_skip_depth > 0 || m_open.empty()) {
            return;
        }
        const QStringView chars = xml.text();
        if (m_open.back().what == role::field_code) {
            m_field_code.append(chars.first(std::min(chars.size(), k_max_field_code - m_field_code.size())));
            return;
        }
        if (xml.isWhitespace()) {
            if (!office()) {
                separate(u" ");
            } else if (!m_open.back().has_child) {
                m_waiting_space = true; // kept only if the element holds nothing else
            }
            return;
        }
        if (m_waiting_space) {
            m_waiting_space = false;
            separate(u" ");
        }
        text(chars);
    }

    // Text a person sees.
    void text(QStringView chars) {
        if (m_break_waiting || m_fresh_blocks > 0) {
            line_break();
            m_break_waiting = false;
            m_fresh_blocks = 0;
        }
        m_held_since_text = m_open.size();
        qsizetype from = 0;
        for (qsizetype i = 0; i <= chars.size() && m_going; ++i) {
            if (i == chars.size() || invisible(chars[i])) {
                send(chars.sliced(from, i - from));
                from = i + 1;
            }
        }
    }

    // A character that parts the text before it from the text after it, unless a line break
    // does that already.
    void separate(QStringView separator) {
        if (m_line_has_text && !m_break_waiting && m_fresh_blocks == 0) {
            send(separator);
        }
    }

    void line_break() {
        if (m_line_has_text) {
            put("\n");
            m_line_has_text = false;
        }
        if (!m_links.empty() && m_going) {
            put(m_links);
            m_links.clear();
        }
    }

    // A mailto: link's addresses, each on a line of its own; those of a link found in the
    // middle of a line wait for its end, so that they do not cut the text they were found in
    // (an address split across the runs of a link).
    void mailto_link(QStringView target) {
        const std::string found = link_addresses(target);
        if (found.size() == 1) {
            return;
        }
        if (m_line_has_text && m_links.size() + found.size() <= k_max_waiting_links) {
            m_links += found;
            return;
        }
        // At the start of a line, or too many waiting: they go now.
        line_break();
        put(found);
    }

    // The mailto: links of a Word field's code (HYPERLINK "mailto:...").
    void field_links(QStringView code) {
        for (qsizetype at = code.indexOf(u"mailto:", 0, Qt::CaseInsensitive); at >= 0 && m_going;
             at = code.indexOf(u"mailto:", at + 7, Qt::CaseInsensitive)) {
            mailto_link(code.sliced(at + 7));
        }
    }

    void end_field() {
        if (!m_field_code.isEmpty()) {
            field_links(m_field_code);
            m_field_code.clear();
        }
    }

    // chars as UTF-8, a slice at a time: a long text node is not copied whole again.
    void send(QStringView chars) {
        while (!chars.isEmpty() && m_going) {
            qsizetype n = std::min(chars.size(), k_slice);
            if (n < chars.size() && chars[n - 1].isHighSurrogate()) {
                --n;
            }
            m_utf8.resize(static_cast<std::size_t>(m_encoder.requiredSpace(n)));
            char* const end = m_encoder.appendToBuffer(m_utf8.data(), chars.first(n));
            put(std::string_view(m_utf8.data(), static_cast<std::size_t>(end - m_utf8.data())));
            m_line_has_text = true;
            chars = chars.sliced(n);
        }
    }

    void put(std::string_view bytes) {
        if (m_going && !bytes.empty() && !m_out.text(bytes)) {
            m_going = false;
        }
    }

    text_sink& m_out;
    bool m_going = true; // the sink has not asked to end
    bool m_done = false; // the part ended, or is read no further
    vocabulary m_vocabulary = vocabulary::markup;
    std::vector<open_element> m_open;
    std::size_t m_open_names = 0;
    std::size_t m_skip_depth = 0;      // open elements that are skipped or inside a skipped one
    std::size_t m_held_since_text = 0; // the open elements that were open at the last text
    std::size_t m_fresh_blocks = 0;    // blocks opened since the last text and still open
    bool m_break_waiting = false;      // a block holding the last text has ended
    bool m_line_has_text = false;      // text was sent since the last line break
    bool m_waiting_space = false;      // whitespace of an Office element, kept if it is a leaf
    std::string m_links;               // addresses of links, waiting for the end of the line
    QString m_field_code;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    std::string m_utf8;
};

} // namespace

bool read_xml_text(byte_source& in, text_sink& out) {
    return xml_text_reader(out).read(in);
}
