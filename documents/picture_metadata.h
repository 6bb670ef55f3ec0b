#pragma once

#include "documents/archive_text.h"
#include "documents/byte_source.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// True when head, the first bytes of a file, starts as a picture whose metadata is read: a
// PNG, a JPEG, a GIF, a TIFF (classic or BigTIFF) or a WebP.
bool looks_like_picture_with_metadata(std::string_view head);

// Reads the text of the metadata of the picture in `in` (one looks_like_picture_with_metadata
// takes) into out, nothing of its pixels: PNG's tEXt, zTXt and iTXt chunks (zlib-compressed
// ones expanded up to limits.max_member_bytes); XMP packets read as XML (a PNG's iTXt, a
// JPEG's APP1, a GIF's "XMP DataXMP" application extension, a TIFF's XMLPacket field, a
// WebP's "XMP " chunk); GIF comments; the text fields of TIFF directories (ASCII ones such
// as Artist, Copyright and ImageDescription, UserComment, the UTF-16 XP... fields), those of
// a TIFF file itself and those of EXIF (a JPEG's APP1, a PNG's eXIf, a WebP's EXIF chunk);
// IPTC (a JPEG's APP13). A TIFF is read by offset through whole, the same file as `in`, when
// given; else it is held up to 16 MiB. A cut or damaged picture is read as far as it goes.
// False when out asked to end.
bool read_picture_metadata(byte_source& in, text_sink& out, const reading_limits& limits,
                           seekable_source* whole = nullptr);
