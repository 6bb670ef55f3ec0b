#pragma once

#include "documents/byte_source.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// True when head, the first bytes of a file, starts as a picture whose metadata is read: a
// PNG or a JPEG.
bool looks_like_picture_with_metadata(std::string_view head);

// Reads the text of the metadata of the PNG or JPEG in `in` into out, nothing of its pixels:
// PNG's tEXt, zTXt and iTXt chunks (zlib-compressed ones expanded up to
// limits.max_member_bytes), XMP packets (a PNG's iTXt, a JPEG's APP1) read as XML, the text
// fields of EXIF (ASCII ones such as Artist, Copyright and ImageDescription, UserComment, the
// UTF-16 XP... fields; a PNG's eXIf chunk too) and of IPTC (a JPEG's APP13). A cut or damaged
// picture is read as far as it goes. False when out asked to end.
bool read_picture_metadata(byte_source& in, text_sink& out, const reading_limits& limits);
