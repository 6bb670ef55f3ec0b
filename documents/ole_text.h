#pragma once

#include "documents/archive_text.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string>
#include <string_view>

// OLE2 compound files, read through libgsf: Outlook messages (.msg), Word, Excel and
// PowerPoint 97-2003 files (.doc, .xls, .ppt), their document properties and the objects
// embedded in them; any other compound file for its properties and embedded objects.

// True when head, the first bytes of a file, starts with the compound file signature.
bool looks_like_ole(std::string_view head);

// Reads the compound file at path (raw path bytes) into out: the text of each stream the kind
// of the file (found from the streams it holds) keeps its text in, attachments and embedded
// files handed to members, embedded messages and storages read again, all within limits and
// budget; depth counts the containers open around it, this file among them. A file that does
// not open as a compound file gives nothing. False when out or members asked to end, or the
// budget is spent.
bool read_ole_file(const std::string& path, member_reader& members, text_sink& out, const reading_limits& limits,
                   expansion_budget& budget, int& depth);

// The same for a compound file held in memory.
bool read_ole_bytes(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits,
                    expansion_budget& budget, int& depth);
