#pragma once

#include "documents/byte_source.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// True when head, the first bytes of a file, starts as a vCard or an iCalendar file does
// ("BEGIN:VCARD", "BEGIN:VCALENDAR" in any case, after blank lines or a UTF-8 mark).
bool looks_like_vcard(std::string_view head);

// Reads the vCards (2.1, 3.0, 4.0) or the iCalendar in `in` into out, a line of text for each
// property value and each parameter value: folded lines joined, quoted-printable with its soft
// line breaks decoded, CHARSET= text turned into UTF-8, the escapes \n \, \; \\ decoded, a
// mailto: value as its addresses. Binary values (ENCODING=B or BASE64: photos, sounds, keys)
// are no text. A line longer than the reader holds goes on as its bytes. False when out asked
// to end.
bool read_vcard_text(byte_source& in, text_sink& out, const reading_limits& limits);
