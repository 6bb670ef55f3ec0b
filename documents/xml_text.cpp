#include "documents/xml_text.h"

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

char lower_ascii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iequals(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

bool istarts_with(std::string_view s, std::string_view prefix) noexcept {
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

bool iends_with(std::string_view s, std::string_view suffix) noexcept {
    return s.size() >= suffix.size() && iequals(s.substr(s.size() - suffix.size()), suffix);
}

// True when name is folder/<stem><suffix> with stem beginning with stem_prefix and no further
// folder: Office numbers its parts (header1.xml, slide12.xml) and keeps their relationships in
// a _rels folder below, which must not match as a part itself.
bool part_in(std::string_view name, std::string_view folder, std::string_view stem_prefix, std::string_view suffix) {
    if (!istarts_with(name, folder) || name.size() <= folder.size() || name[folder.size()] != '/') {
        return false;
    }
    const std::string_view rest = name.substr(folder.size() + 1);
    return rest.find('/') == std::string_view::npos && rest.size() >= stem_prefix.size() + suffix.size() &&
           istarts_with(rest, stem_prefix) && iends_with(rest, suffix);
}

// The Office Open XML parts a person reads. Part names in a package compare without regard to
// case, so neither do these. The document properties are in: Word, Excel and PowerPoint show
// the author and "last modified by" fields, and these often hold the author's sign-in address.
// Left out are styles, settings, themes, fonts and numbering (no text), the glossary (building
// blocks that are not in the document) and charts (their cached values repeat the cells).
bool is_ooxml_text_part(std::string_view name) {
    return part_in(name, "word", "document", ".xml") || part_in(name, "word", "header", ".xml") ||
           part_in(name, "word", "footer", ".xml") || part_in(name, "word", "footnotes", ".xml") ||
           part_in(name, "word", "endnotes", ".xml") || part_in(name, "word", "comments", ".xml") ||
           part_in(name, "xl", "sharedStrings", ".xml") || part_in(name, "xl/worksheets", "sheet", ".xml") ||
           part_in(name, "xl", "comments", ".xml") || part_in(name, "xl/threadedComments", "", ".xml") ||
           part_in(name, "xl/drawings", "drawing", ".xml") || part_in(name, "ppt/slides", "slide", ".xml") ||
           part_in(name, "ppt/notesSlides", "", ".xml") || part_in(name, "ppt/comments", "", ".xml") ||
           // A text box on a master or a layout shows on every slide made from it.
           part_in(name, "ppt/slideMasters", "slideMaster", ".xml") ||
           part_in(name, "ppt/slideLayouts", "slideLayout", ".xml") || iequals(name, "docProps/core.xml") ||
           iequals(name, "docProps/app.xml");
}

// The Office Open XML relationships part of a text part (word/_rels/document.xml.rels for
// word/document.xml): where the targets of its hyperlinks, mailto: ones among them, are kept.
bool is_ooxml_rels_of_text_part(std::string_view name) {
    constexpr std::string_view rels = ".rels";
    constexpr std::string_view folder = "_rels/";
    if (!iends_with(name, rels)) {
        return false;
    }
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos || slash + 1 < folder.size() ||
        !iequals(name.substr(slash + 1 - folder.size(), folder.size()), folder)) {
        return false;
    }
    const std::size_t dir_end = slash + 1 - folder.size();
    std::string part(name.substr(0, dir_end));
    part += name.substr(slash + 1, name.size() - slash - 1 - rels.size());
    return is_ooxml_text_part(part);
}

} // namespace

package_kind package_of_mimetype(std::string_view mimetype_content) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!mimetype_content.empty() && space(mimetype_content.back())) {
        mimetype_content.remove_suffix(1);
    }
    while (!mimetype_content.empty() && space(mimetype_content.front())) {
        mimetype_content.remove_prefix(1);
    }
    if (istarts_with(mimetype_content, "application/vnd.oasis.opendocument.") &&
        mimetype_content.size() > std::string_view("application/vnd.oasis.opendocument.").size()) {
        return package_kind::open_document;
    }
    if (iequals(mimetype_content, "application/epub+zip")) {
        return package_kind::epub;
    }
    return package_kind::none;
}

bool is_text_part(package_kind kind, std::string_view member_name) {
    while (!member_name.empty() && member_name.front() == '/') {
        member_name.remove_prefix(1);
    }
    switch (kind) {
    case package_kind::office_open_xml:
        return is_ooxml_text_part(member_name) || is_ooxml_rels_of_text_part(member_name);
    case package_kind::open_document: {
        // content.xml holds the body, and so does the content.xml of an embedded object (a
        // chart, a formula, a spreadsheet in a text) in its own folder; headers and footers
        // live in the master pages of styles.xml; meta.xml holds the author and the
        // description a person sees in the document's properties, as docProps/core.xml does.
        const std::size_t slash = member_name.rfind('/');
        const std::string_view base = slash == std::string_view::npos ? member_name : member_name.substr(slash + 1);
        return base == "content.xml" || member_name == "styles.xml" || member_name == "meta.xml";
    }
    case package_kind::epub:
        // The content documents (XHTML, and SVG, which EPUB 3 allows for pages of text), the
        // navigation document among them, and the package document, whose metadata (creator,
        // publisher, rights) a reading system shows. The NCX of EPUB 2 is left out: its labels
        // repeat the headings of the content documents.
        return iends_with(member_name, ".xhtml") || iends_with(member_name, ".html") ||
               iends_with(member_name, ".htm") || iends_with(member_name, ".svg") || iends_with(member_name, ".opf");
    case package_kind::none:
        break;
    }
    return false;
}

namespace {

// Bytes of character data with no markup between them after which the stream gets a
// processing instruction put in, which cuts the text node in two without changing the text:
// QXmlStreamReader holds a text node whole until its end, as a QString of twice its size.
constexpr std::size_t k_split_after = std::size_t{1} << 16;
// The instruction put in; its target names nothing, and instructions are never text.
constexpr std::string_view k_cut = "<?ozra-cut?>";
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

// Makes the raw bytes of a part ready for the reader. In a part in UTF-8 (declared so, or by
// default), it
//  - repairs bytes that are no UTF-8, each to U+FFFD as a viewer shows it: Qt's reader drops
//    everything it was last handed, text before the fault included, at such a byte, and a
//    stray one would end the part there;
//  - follows the bytes closely enough to know where character data runs, and cuts long text
//    nodes there (between two bytes of which the first is ASCII, outside a reference).
// A DOCTYPE with an internal subset turns the cuts off: its declarations are not worth
// following. Parts in UTF-16 or UTF-32, or declared in another encoding, pass as they are.
class part_bytes {
public:
    // Appends what chunk becomes to out.
    void take(std::string_view chunk, std::string& out) {
        for (const char b : chunk) {
            const unsigned char c = static_cast<unsigned char>(b);
            if (m_encoding == encoding::unknown) {
                learn_encoding(c);
            }
            if (m_encoding == encoding::utf8) {
                repair(c, out);
            } else {
                pass(c, out);
            }
        }
    }

    // Appends what the end of the bytes becomes: a character cut short is a U+FFFD too.
    void finish(std::string& out) {
        if (m_need > 0) {
            m_need = 0;
            m_have = 0;
            replacement(out);
        }
    }

    // True when the bytes so far end inside character data, which the reader only reports
    // once markup follows; after k_cut it reports it.
    bool ends_in_text() const {
        return m_encoding == encoding::utf8 && m_cuts && m_state == state::content && !m_in_reference;
    }

private:
    enum class state { content, open, tag, bang, bang_dash, comment, cdata, instruction, declaration };
    enum class encoding { unknown, utf8, other };

    // Decides the encoding from the first bytes: zero bytes or a byte order mark other than
    // UTF-8's show UTF-16 or UTF-32; otherwise the XML declaration's encoding, or UTF-8 when
    // it has none or there is no declaration. Decided before the first byte beyond ASCII (past
    // a UTF-8 byte order mark) is repaired or passed.
    void learn_encoding(unsigned char c) {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        m_head.push_back(static_cast<char>(c));
        const std::string_view raw = m_head;
        if (raw.size() <= bom.size() && raw == bom.substr(0, raw.size())) {
            return;
        }
        const std::string_view head = raw.substr(0, bom.size()) == bom ? raw.substr(bom.size()) : raw;
        if (c == 0 || static_cast<unsigned char>(head[0]) >= 0xFE) {
            decide(encoding::other);
        } else if (head.size() >= 5 && head.substr(0, 5) == "<?xml") {
            const std::size_t end = head.find("?>");
            if (end != std::string_view::npos) {
                decide(declared_encoding(head.substr(0, end)));
            } else if (c >= 0x80 || head.size() >= 512) {
                decide(encoding::other); // no declaration, though it starts as one
            }
        } else if (c >= 0x80 || head.size() >= 5 || std::string_view("<?xml").substr(0, head.size()) != head) {
            decide(encoding::utf8);
        }
    }

    static encoding declared_encoding(std::string_view declaration) {
        const std::size_t at = declaration.find("encoding");
        if (at == std::string_view::npos) {
            return encoding::utf8;
        }
        const std::size_t quote = declaration.find_first_of("\"'", at);
        const std::size_t close =
            quote == std::string_view::npos ? quote : declaration.find(declaration[quote], quote + 1);
        const std::string_view name =
            close == std::string_view::npos ? std::string_view() : declaration.substr(quote + 1, close - quote - 1);
        return iequals(name, "utf-8") || iequals(name, "utf8") || iequals(name, "us-ascii") ? encoding::utf8
                                                                                            : encoding::other;
    }

    void decide(encoding e) {
        m_encoding = e;
        std::string().swap(m_head);
    }

    // Checks c against the UTF-8 sequence it is in; the bytes of a sequence go on once it is
    // whole, so that no chunk handed on ends inside one.
    void repair(unsigned char c, std::string& out) {
        if (m_need > 0) {
            if (c >= m_low && c <= m_high) {
                m_sequence[m_have++] = c;
                m_low = 0x80;
                m_high = 0xBF;
                if (--m_need == 0) {
                    for (std::size_t i = 0; i < m_have; ++i) {
                        pass(m_sequence[i], out);
                    }
                    m_have = 0;
                }
                return;
            }
            m_need = 0;
            m_have = 0;
            replacement(out);
        }
        // The lead bytes and the range of the byte after each, which rule out overlong forms,
        // surrogates and code points beyond U+10FFFF.
        if (c < 0x80) {
            pass(c, out);
        } else if (c >= 0xC2 && c <= 0xDF) {
            begin(c, 1, 0x80, 0xBF);
        } else if (c == 0xE0) {
            begin(c, 2, 0xA0, 0xBF);
        } else if (c == 0xED) {
            begin(c, 2, 0x80, 0x9F);
        } else if (c >= 0xE1 && c <= 0xEF) {
            begin(c, 2, 0x80, 0xBF);
        } else if (c == 0xF0) {
            begin(c, 3, 0x90, 0xBF);
        } else if (c >= 0xF1 && c <= 0xF3) {
            begin(c, 3, 0x80, 0xBF);
        } else if (c == 0xF4) {
            begin(c, 3, 0x80, 0x8F);
        } else {
            replacement(out);
        }
    }

    void begin(unsigned char lead, std::size_t need, unsigned char low, unsigned char high) {
        m_sequence[0] = lead;
        m_have = 1;
        m_need = need;
        m_low = low;
        m_high = high;
    }

    void replacement(std::string& out) {
        for (const unsigned char c : {0xEF, 0xBF, 0xBD}) {
            pass(c, out);
        }
    }

    void pass(unsigned char c, std::string& out) {
        if (m_state == state::content && c != '<' && m_run >= k_split_after && !m_in_reference && m_prev < 0x80 &&
            m_cuts && m_encoding == encoding::utf8) {
            out += k_cut;
            m_run = 0;
        }
        step(c);
        m_prev = c;
        out.push_back(static_cast<char>(c));
    }

    void step(unsigned char c) {
        switch (m_state) {
        case state::content:
            if (c == '<') {
                m_state = state::open;
                m_run = 0;
                m_in_reference = false;
            } else {
                ++m_run;
                if (c == '&') {
                    m_in_reference = true;
                } else if (c == ';') {
                    m_in_reference = false;
                }
            }
            break;
        case state::open:
            if (c == '!') {
                m_state = state::bang;
                m_matched = 0;
            } else if (c == '?') {
                m_state = state::instruction;
            } else {
                m_state = c == '>' ? state::content : state::tag;
                m_quote = 0;
            }
            break;
        case state::tag:
            if (m_quote != 0) {
                m_quote = c == m_quote ? 0 : m_quote;
            } else if (c == '"' || c == '\'') {
                m_quote = c;
            } else if (c == '>') {
                m_state = state::content;
            }
            break;
        case state::bang: {
            constexpr std::string_view cdata_open = "[CDATA[";
            if (m_matched == 0 && c == '-') {
                m_state = state::bang_dash;
            } else if (m_matched < cdata_open.size() && c == static_cast<unsigned char>(cdata_open[m_matched])) {
                if (++m_matched == cdata_open.size()) {
                    m_state = state::cdata;
                    m_matched = 0;
                }
            } else {
                m_state = state::declaration;
                m_quote = 0;
                step(c);
            }
            break;
        }
        case state::bang_dash:
            if (c == '-') {
                m_state = state::comment;
                m_matched = 0;
            } else {
                m_state = state::declaration;
                m_quote = 0;
                step(c);
            }
            break;
        case state::comment:
            if (c == '>' && m_matched >= 2) {
                m_state = state::content;
            }
            m_matched = c == '-' ? m_matched + 1 : 0;
            break;
        case state::cdata:
            if (c == '>' && m_matched >= 2) {
                m_state = state::content;
            }
            m_matched = c == ']' ? m_matched + 1 : 0;
            break;
        case state::instruction:
            if (c == '>' && m_prev == '?') {
                m_state = state::content;
            }
            break;
        case state::declaration:
            if (m_quote != 0) {
                m_quote = c == m_quote ? 0 : m_quote;
            } else if (c == '"' || c == '\'') {
                m_quote = c;
            } else if (c == '[') {
                m_cuts = false;
            } else if (c == '>') {
                m_state = state::content;
            }
            break;
        }
    }

    encoding m_encoding = encoding::unknown;
    std::string m_head; // the first bytes, until they show the encoding
    // The UTF-8 sequence being checked: its bytes so far, how many more it needs, and the
    // range of the next one.
    std::array<unsigned char, 4> m_sequence{};
    std::size_t m_have = 0;
    std::size_t m_need = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    // Where the bytes are in the markup.
    state m_state = state::content;
    std::size_t m_run = 0; // bytes of character data since markup or the last cut
    std::size_t m_matched = 0;
    unsigned char m_quote = 0;
    unsigned char m_prev = 0;
    bool m_in_reference = false;
    bool m_cuts = true;
};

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

// The vocabulary of the part, from the namespace of its root element: elements are told apart
// by their local names within it, as prefixes are only a writer's choice. Excel's parts are
// Office Open XML with cells and formulas besides.
enum class vocabulary { office_open_xml, spreadsheet, open_document, markup };

vocabulary vocabulary_of(QStringView uri) {
    if (uri.startsWith(u"http://schemas.openxmlformats.org/") || uri.startsWith(u"http://purl.oclc.org/ooxml/") ||
        uri.startsWith(u"http://schemas.microsoft.com/office/")) {
        return uri.contains(u"/spreadsheetml/") ? vocabulary::spreadsheet : vocabulary::office_open_xml;
    }
    if (uri.startsWith(u"urn:oasis:names:tc:opendocument:xmlns:")) {
        return vocabulary::open_document;
    }
    return vocabulary::markup;
}

// What an element is to the text around it.
enum class role : unsigned char {
    block,      // the text inside it is apart from the text outside: paragraphs, cells, and
                // every element not known to be inline, so that unknown text never runs on
    inline_run, // runs of a paragraph: the text goes on across its tags
    skipped,    // its content is not seen: formulas, scripts, deleted text, binary data
    tab,        // shows as a tab
    space,      // shows as a space
    line,       // a line break
    hyphen,     // a hyphen that is text (Word's non-breaking hyphen)
    field_mark, // the begin, separator or end of a Word field: ends the field code so far
    field_code, // the code of a Word field: not seen, but its HYPERLINK "mailto:..." is a link
};

struct element_role {
    std::string_view name; // local name, lower case
    role what;
};

// Sorted by name. Word and DrawingML share these names, and SpreadsheetML uses r and t too.
// Deleted and moved-away text is left out: Word shows a document with its changes by default,
// and an address whose domain was retyped then reads as the person sees it. So are the
// phonetic guides of Excel's strings (rPh), hidden unless a person asks for them.
constexpr std::array<element_role, 28> k_office_roles{{
    {"bdo", role::inline_run},
    {"bindata", role::skipped},
    {"br", role::line},
    {"cr", role::line},
    {"customxml", role::inline_run},
    {"del", role::skipped},
    {"delinstrtext", role::skipped},
    {"deltext", role::skipped},
    {"dir", role::inline_run},
    {"fallback", role::skipped},
    {"fldchar", role::field_mark},
    {"flddata", role::skipped},
    {"fldsimple", role::inline_run},
    {"hyperlink", role::inline_run},
    {"ins", role::inline_run},
    {"instrtext", role::field_code},
    {"movefrom", role::skipped},
    {"moveto", role::inline_run},
    {"nobreakhyphen", role::hyphen},
    {"ptab", role::tab},
    {"r", role::inline_run},
    {"rph", role::skipped},
    {"sdt", role::inline_run},
    {"sdtcontent", role::inline_run},
    {"smarttag", role::inline_run},
    {"sym", role::space},
    {"t", role::inline_run},
    {"tab", role::tab},
}};

// A cell's formula is not what the cell shows; its value is (an index into the shared strings
// when the cell's type is "s", which start_element leaves out).
constexpr std::array<element_role, 1> k_spreadsheet_roles{{
    {"f", role::skipped},
}};

constexpr std::array<element_role, 10> k_open_document_roles{{
    {"a", role::inline_run},
    {"binary-data", role::skipped},
    {"line-break", role::line},
    {"meta", role::inline_run},
    {"meta-field", role::inline_run},
    {"s", role::space},
    {"scripts", role::skipped},
    {"span", role::inline_run},
    {"tab", role::tab},
    {"tracked-changes", role::skipped},
}};

// XHTML and SVG; the package document of an EPUB has none of these.
constexpr std::array<element_role, 38> k_markup_roles{{
    {"a", role::inline_run},      {"abbr", role::inline_run},   {"acronym", role::inline_run},
    {"b", role::inline_run},      {"bdi", role::inline_run},    {"bdo", role::inline_run},
    {"big", role::inline_run},    {"br", role::line},           {"cite", role::inline_run},
    {"code", role::inline_run},   {"data", role::inline_run},   {"dfn", role::inline_run},
    {"em", role::inline_run},     {"font", role::inline_run},   {"hr", role::line},
    {"i", role::inline_run},      {"ins", role::inline_run},    {"kbd", role::inline_run},
    {"label", role::inline_run},  {"mark", role::inline_run},   {"nobr", role::inline_run},
    {"q", role::inline_run},      {"s", role::inline_run},      {"samp", role::inline_run},
    {"script", role::skipped},    {"small", role::inline_run},  {"span", role::inline_run},
    {"strike", role::inline_run}, {"strong", role::inline_run}, {"style", role::skipped},
    {"sub", role::inline_run},    {"sup", role::inline_run},    {"textpath", role::inline_run},
    {"time", role::inline_run},   {"tspan", role::inline_run},  {"tt", role::inline_run},
    {"u", role::inline_run},      {"var", role::inline_run},
}};

template <std::size_t n> constexpr bool sorted(const std::array<element_role, n>& table) {
    return std::is_sorted(table.begin(), table.end(),
                          [](const element_role& a, const element_role& b) { return a.name < b.name; });
}
static_assert(sorted(k_office_roles) && sorted(k_spreadsheet_roles) && sorted(k_open_document_roles) &&
                  sorted(k_markup_roles),
              "find_role searches the tables by halves");

template <std::size_t n>
const element_role* find_role(const std::array<element_role, n>& table, std::string_view name) {
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const element_role& e, std::string_view key) { return e.name < key; });
    return it != table.end() && it->name == name ? &*it : nullptr;
}

role role_of(vocabulary v, std::string_view name) {
    const element_role* found = nullptr;
    switch (v) {
    case vocabulary::spreadsheet:
        found = find_role(k_spreadsheet_roles, name);
        if (found == nullptr) {
            found = find_role(k_office_roles, name);
        }
        break;
    case vocabulary::office_open_xml:
        found = find_role(k_office_roles, name);
        break;
    case vocabulary::open_document:
        found = find_role(k_open_document_roles, name);
        break;
    case vocabulary::markup:
        found = find_role(k_markup_roles, name);
        break;
    }
    return found != nullptr ? found->what : role::block;
}

// The local name in lower case ASCII, or "" for one no table can hold.
std::string_view lower_name(QStringView name, std::array<char, 32>& buffer) {
    if (name.size() >= static_cast<qsizetype>(buffer.size())) {
        return {};
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80) {
            return {};
        }
        buffer[static_cast<std::size_t>(i)] = lower_ascii(static_cast<char>(c));
    }
    return {buffer.data(), static_cast<std::size_t>(name.size())};
}

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower_ascii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// s with its %XX escapes decoded.
std::string percent_decoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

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

        part_bytes bytes;
        std::string ready; // bytes made ready, from ready_from on not yet handed to the reader
        std::size_t ready_from = 0;
        bool source_ended = false;
        std::size_t since_token = 0;
        bool last_text_pushed = false;
        while (m_going && !m_done) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token != QXmlStreamReader::Invalid) {
                since_token = 0;
                take(xml, token);
                continue;
            }
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || since_token > k_max_token_bytes) {
                break; // malformed: what came before the fault stays read
            }
            // How much the reader is handed next depends on the bytes alone, never on where
            // the source's chunks end: what the reader makes of a fault depends on what it was
            // handed with it. The reader scans an unfinished token (a comment, a tag) from its
            // start again at each addition, so a long one is handed batches as large as what
            // it holds already: the scans add up to twice its length, not its square.
            const std::size_t want = std::max(std::min(since_token, k_max_token_bytes + 1 - since_token), k_batch);
            while (!source_ended && ready.size() - ready_from < want) {
                const std::optional<std::string_view> chunk = in.next();
                if (!chunk || chunk->empty()) {
                    source_ended = true; // a read error too: the part is read as far as it came
                    bytes.finish(ready);
                } else {
                    bytes.take(*chunk, ready);
                }
            }
            const std::size_t n = std::min(want, ready.size() - ready_from);
            if (n > 0) {
                xml.addData(QByteArray(ready.data() + ready_from, static_cast<qsizetype>(n)));
                since_token += n;
                ready_from += n;
                if (ready_from > ready.size() / 2) {
                    ready.erase(0, ready_from);
                    ready_from = 0;
                }
                continue;
            }
            // A cut part: the text it ends in is text too.
            if (last_text_pushed || !bytes.ends_in_text()) {
                break;
            }
            last_text_pushed = true;
            xml.addData(QByteArray(k_cut.data(), static_cast<qsizetype>(k_cut.size())));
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
        std::array<char, 32> buffer{};
        const std::string_view name = lower_name(xml.name(), buffer);
        role what = role_of(m_vocabulary, name);
        if (m_vocabulary == vocabulary::spreadsheet && name == "v" && !m_open.empty() &&
            m_open.back().shared_string_cell) {
            what = role::skipped;
        }
        if (what == role::skipped) {
            open(role::skipped, name_size);
            m_skip_depth = 1;
            return;
        }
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
        open(what, name_size).shared_string_cell = shared_string_cell;
        if (what == role::block) {
            ++m_fresh_blocks;
        }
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
        const std::size_t question = bytes.find('?');
        std::string found = percent_decoded(bytes.substr(0, question));
        found += '\n';
        // The query may name more addresses (to=, cc=, bcc=); its subject and body are not seen.
        for (std::string_view query = question == std::string_view::npos ? std::string_view()
                                                                         : bytes.substr(question + 1);
             !query.empty();) {
            const std::size_t amp = query.find('&');
            const std::string_view field = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            const std::size_t equals = field.find('=');
            if (equals == std::string_view::npos) {
                continue;
            }
            const std::string name = percent_decoded(field.substr(0, equals));
            if (iequals(name, "to") || iequals(name, "cc") || iequals(name, "bcc")) {
                found += percent_decoded(field.substr(equals + 1));
                found += '\n';
            }
        }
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
