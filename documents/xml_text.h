#pragma once

#include "documents/byte_source.h"
#include "pipeline/document_reader.h"

#include <string_view>

// The kinds of zip package whose XML parts hold the text a person sees.
enum class package_kind { none, office_open_xml, open_document, epub };

// The package kind named by the content of a zip's "mimetype" member; none for any other.
package_kind package_of_mimetype(std::string_view mimetype_content);

// True when member_name is a part of a package of kind whose XML is read as text (document,
// sheets, slides, notes, comments, content.xml, XHTML chapters...), not media or markup only.
bool is_text_part(package_kind kind, std::string_view member_name);

// Reads the text of one XML part from in into out, as it streams in: character data with
// entities decoded, runs of one paragraph or cell joined, a line break between paragraphs and
// cells, the addresses of mailto: links on lines of their own; markup, attribute values and
// namespace URIs are not text. A malformed or cut part is read as far as it goes, the same
// whatever the chunks of in. False when out asked to end.
bool read_xml_text(byte_source& in, text_sink& out);
