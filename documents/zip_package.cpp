#include "documents/zip_package.h"

#include "core/ascii_case.h"

#include <cstddef>
#include <string>

namespace {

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

// A member of an Office, OpenDocument or EPUB package that holds its markup rather than
// something embedded in it (an image, a spreadsheet inside a slide).
bool is_package_markup(std::string_view name) {
    return iends_with(name, ".xml") || iends_with(name, ".rels") || iends_with(name, ".ncx") ||
           iends_with(name, ".css") || iends_with(name, ".opf") || iends_with(name, ".xhtml") ||
           iends_with(name, ".html") || iends_with(name, ".htm") || iends_with(name, ".svg");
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

bool is_mimetype_member(std::string_view member_name) {
    return member_name == "mimetype";
}

bool marks_office_package(std::string_view member_name, bool first_member) {
    return member_name == "[Content_Types].xml" || (first_member && member_name == "_rels/.rels");
}

package_member member_of_package(package_kind kind, std::string_view member_name) {
    if (kind == package_kind::none) {
        return package_member::content;
    }
    if ((kind == package_kind::open_document || kind == package_kind::epub) && is_mimetype_member(member_name)) {
        return package_member::marker;
    }
    if (is_text_part(kind, member_name)) {
        return package_member::text_part;
    }
    return is_package_markup(member_name) ? package_member::unread_markup : package_member::content;
}
