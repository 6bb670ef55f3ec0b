#pragma once

#include <string_view>

// What a zip package is: an Office Open XML package, known by its "[Content_Types].xml"
// member, or an OpenDocument or EPUB one, known by the content of its "mimetype" member; and
// which of its members are the parts a person reads, which are passed over. The one answer
// for every reader of zips.

// The kinds of zip package whose XML parts hold the text a person sees.
enum class package_kind { none, office_open_xml, open_document, epub };

// The package kind named by the content of a zip's "mimetype" member; none for any other.
package_kind package_of_mimetype(std::string_view mimetype_content);

// True when member_name is the member whose content names an OpenDocument or EPUB package.
bool is_mimetype_member(std::string_view member_name);

// True when member_name marks an Office Open XML package: "[Content_Types].xml" anywhere, and
// the package's "_rels/.rels" too when it is the first member (writers put either first).
bool marks_office_package(std::string_view member_name, bool first_member);

// True when member_name is a part of a package of kind whose XML is read as text (document,
// sheets, slides, notes, comments, content.xml, XHTML chapters...), not media or markup only.
bool is_text_part(package_kind kind, std::string_view member_name);

// What one member of a package is to its reading.
enum class package_member {
    text_part,     // its XML is read as text
    marker,        // the "mimetype" of an OpenDocument or EPUB package: no text, passed over
    unread_markup, // markup nobody reads (styles, settings, themes): passed over
    content,       // anything else (an image, an embedded file): read as a member of its own
};

// What the member named member_name is in a package of kind; content for every member of
// a zip that is no package.
package_member member_of_package(package_kind kind, std::string_view member_name);
