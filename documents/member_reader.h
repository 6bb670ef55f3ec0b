#pragma once

#include "documents/byte_source.h"
#include "pipeline/document_reader.h"

#include <string_view>

// What an archive or a mail hands each of its members to: the member is read as a file of
// the run would be, its kind recognised by its content again, one level deeper.
class member_reader {
public:
    virtual ~member_reader() = default;
    // Reads the member called name from in into out. name is what the container told out the
    // member is (out.member, made safe by member_name), or "" for a part of one document that
    // is no member of its own (an Office package's embedded file); the member names of a
    // container in the member go to out behind it. False when out asked to end, or the limits
    // of the whole file are spent: the container then stops too.
    virtual bool read_member(std::string_view name, byte_source& in, text_sink& out) = 0;
};
