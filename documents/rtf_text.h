#pragma once

#include "documents/byte_source.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// True when head, the first bytes of a file, starts as RTF does ("{\rtf").
bool looks_like_rtf(std::string_view head);

// Reads the text of the RTF in `in` into out as UTF-8: its 8-bit text ("\'hh" too) in the
// code page \ansicpg names, its \uN characters (their \ucN fallbacks left out), a line break
// for each paragraph, line, cell and row, and the addresses of HYPERLINK "mailto:..." field
// instructions on lines of their own. Control words and groups inside a word do not break it;
// \* destinations, tables of fonts, colours and styles, pictures and \bin data are not text.
// A damaged or cut file is read as far as it goes. False when out asked to end.
bool read_rtf_text(byte_source& in, text_sink& out, const reading_limits& limits);
