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

// Reads the text of one XML part from in into out: character data with entities decoded,
// runs of one paragraph or cell joined, a line break between paragraphs and cells, link
// targets such as mailto: too; markup and namespace URIs are not text. A malformed part is
// read as far as it goes. False when out asked to end.
bool read_xml_text(byte_source& in, text_sink& out);
