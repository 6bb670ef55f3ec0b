#pragma once

#include "documents/archive_text.h"
#include "documents/byte_source.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

// Outlook data files (.pst, .ost; ANSI and Unicode stores), read through libpff: folder by
// folder, every item's string properties (a message's transport headers, subject, sender and
// recipients' names and addresses, its plain body), its HTML and RTF bodies as the text they
// show, its attachments handed to members as files of the run, and attached messages read the
// same way, one container deeper.

// True when head, the first bytes of a file, starts as an Outlook data file does: "!BDN",
// then at 8 the client mark of a PST ("SM") or an OST ("SO").
bool looks_like_pst(std::string_view head);

// Reads the store at path (raw path bytes) into out, within limits and budget (every value
// and attachment byte read counts against it); depth counts the containers open around it,
// this file among them. A store that does not open gives nothing; a damaged one is read as far
// as libpff reaches, its orphan items too. False when out or members asked to end, or the
// budget is spent.
bool read_pst_file(const std::string& path, member_reader& members, text_sink& out, const reading_limits& limits,
                   expansion_budget& budget, int& depth);

// The same for a store read from in, cut at cap bytes; it is copied to an anonymous file
// (the reading seeks all over it), so it is never held in memory twice.
bool read_pst_stream(byte_source& in, std::uint64_t cap, member_reader& members, text_sink& out,
                     const reading_limits& limits, expansion_budget& budget, int& depth);

// The same for a store held in memory.
bool read_pst_bytes(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits,
                    expansion_budget& budget, int& depth);
