#pragma once

#include "documents/byte_source.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// True when head, the first bytes of a file, starts as an HTML or XHTML page does: after
// blanks, comments and an XML declaration, a doctype of html or an <html>, <head> or <body>
// tag, in any case.
bool looks_like_html(std::string_view head);

// Reads the HTML or XHTML page in `in` into out as the text a browser shows: character
// references decoded, the addresses of mailto: links (percent-decoded) on lines of their own,
// scripts and styles left out; inline elements (<b>, <span>, <a>, <font>...) do not break a
// word, every other element, a table cell and <br> do. The page is parsed whole in memory, so
// only its first limits.max_html_bytes are parsed, and the rest goes on as its bytes; so does
// the rest of a page from where its elements are nested more than 4096 deep. Its
// bytes are in charset, or when that is empty in the charset its <meta> names (as they are
// when it names none). False when out asked to end.
bool read_html_text(byte_source& in, text_sink& out, const reading_limits& limits, std::string_view charset = {});
