#pragma once

#include "documents/byte_source.h"
#include "pipeline/document_reader.h"

// Reads the text of one XML part from in into out, as it streams in: character data with
// entities decoded, runs of one paragraph or cell joined, a line break between paragraphs and
// cells, the addresses of mailto: links on lines of their own; markup, attribute values and
// namespace URIs are not text. A malformed or cut part is read as far as it goes, the same
// whatever the chunks of in. False when out asked to end.
bool read_xml_text(byte_source& in, text_sink& out);
