#include "documents/xml_roles.h"

#include "core/ascii_case.h"

#include <algorithm>
#include <cstddef>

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

namespace {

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

} // namespace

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
