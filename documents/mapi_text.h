#pragma once

#include "pipeline/document_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What Outlook's formats (.msg compound files, TNEF streams) and the legacy Office files share:
// their strings, in UTF-16LE or an 8-bit code page, and the MAPI properties a message is made of.

// Appends the UTF-16LE units of bytes to out as UTF-8; an odd last byte is dropped, a lone
// surrogate becomes U+FFFD, and U+0000 ends nothing (a terminator is simply not written).
void append_utf16le(std::string_view bytes, std::string& out);

// Appends bytes, taken as Windows code page 1252, to out as UTF-8; NUL bytes are not written.
void append_cp1252(std::string_view bytes, std::string& out);

// The RTF that compressed, a PR_RTF_COMPRESSED value ("LZFu" or the stored "MELA" form),
// holds, cut at max_bytes; empty when compressed is neither.
std::string decompress_rtf(std::string_view compressed, std::size_t max_bytes);

// The MAPI property types that carry text or data the reader looks at.
constexpr std::uint16_t k_mapi_string8 = 0x001E;
constexpr std::uint16_t k_mapi_unicode = 0x001F;
constexpr std::uint16_t k_mapi_binary = 0x0102;
constexpr std::uint16_t k_mapi_object = 0x000D;
constexpr std::uint16_t k_mapi_multiple = 0x1000;

// Property ids the reader treats apart from the plain strings.
constexpr std::uint16_t k_pr_rtf_compressed = 0x1009;
constexpr std::uint16_t k_pr_html = 0x1013;
constexpr std::uint16_t k_pr_attach_data = 0x3701;

// How the value of one MAPI property is read.
enum class mapi_value {
    skip,       // no text in it (times, flags, search keys, entry ids)
    text,       // a string (subject, names, addresses, headers, the plain body), to be decoded
    rtf,        // the compressed RTF body
    html,       // the HTML body as bytes
    attachment, // an attachment's data: the bytes of a file
    embedded,   // an attachment's object: an embedded message or OLE object
};

// How the property id of the given type (multi-valued ones by their single type) is read.
mapi_value mapi_value_of(std::uint16_t id, std::uint16_t type);

// Hands the value bytes of a text, rtf or html property of the given type to out, decoded to
// UTF-8 where it is a string, followed by a line break; max_bytes bounds the decompressed RTF.
// Other kinds give nothing. False when out asked to end.
bool emit_mapi_text(std::uint16_t id, std::uint16_t type, std::string_view bytes, text_sink& out,
                    std::size_t max_bytes);
