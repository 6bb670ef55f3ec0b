#pragma once

#include "documents/byte_source.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string_view>

// MIME mail: one message (.eml, a Maildir file) or an mbox of many. The structure is
// walked in one pass over the bytes, a line at a time, so a mail of any size or any
// number of parts is read in a few chunks of memory; GMime decodes what the walk finds
// (header fields with RFC 2047 words, transfer encodings, charsets, parameters).

// True when head, the first bytes of a file, starts like a mail: an mbox "From " line
// followed by a header field, or a block of header fields among which at least two are
// ones that mail carries (From, To, Subject, Date, Message-ID, ...).
bool looks_like_mail(std::string_view head);

// Reads the mail in `in` into out: every header field decoded to UTF-8, every text part
// (text/*, and message/* other than an enclosed message) decoded, an enclosed message
// read the same way, and every other leaf part handed to members as its decoded bytes,
// named by its file name. A damaged or truncated mail is read as far as it goes; a mail
// of more than limits.max_parts parts is read up to them. False only when out or
// members asked to end.
bool read_mail(byte_source& in, member_reader& members, text_sink& out, const reading_limits& limits);
