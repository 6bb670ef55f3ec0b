#pragma once

#include "documents/byte_source.h"
#include "pipeline/document_reader.h"

#include <string_view>

// What an archive or a mail hands each of its members to: the member is read as a file of
// the run would be, its kind recognised by its content again, one level deeper.
class member_reader {
public:
    virtual ~member_reader() = default;
    // Reads the member called name (its path in the archive, or an attachment's file name;
    // only for messages) from in into out. False when out asked to end, or the limits of the
    // whole file are spent: the container then stops too.
    virtual bool read_member(std::string_view name, byte_source& in, text_sink& out) = 0;
};
