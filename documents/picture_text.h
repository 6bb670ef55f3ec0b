#pragma once

#include "documents/byte_source.h"
#include "documents/content_kind.h"
#include "pipeline/document_reader.h"

// Reads the text a person sees in a picture in `in`, whose first bytes picture_of takes for
// format, into out. Its pixels and drawing records are no such text, and scanned as bytes
// they give only junk that looks like addresses, so nothing is read of it (a picture's own
// text, such as XMP or PNG text chunks, would be read here). False when out asked to end.
bool read_picture_text(picture_format format, byte_source& in, text_sink& out);
