#pragma once

#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// TNEF, the way Outlook wraps a message's MAPI properties for mail that leaves an Exchange
// server (winmail.dat, application/ms-tnef): a signature, then attributes one after another.

// True when head, the first bytes of a file, starts with the TNEF signature.
bool looks_like_tnef(std::string_view head);

// Reads the TNEF stream bytes into out: the sender, subject and body attributes, every string
// of the message's and the attachments' MAPI properties and of the recipient table, the RTF
// body decompressed, each attachment's data (and each embedded message, itself TNEF) handed
// to members. A damaged or cut stream is read up to its first attribute that does not fit;
// at most limits.max_parts attributes. False when out or members asked to end.
bool read_tnef(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits);
