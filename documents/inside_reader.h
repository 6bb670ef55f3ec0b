#pragma once

#include "documents/archive_text.h"
#include "documents/byte_source.h"
#include "documents/content_kind.h"
#include "documents/member_reader.h"
#include "documents/pdf_text.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The document reader of the run: recognises each file by its first bytes, never its name
// (content_kind_of), as a PDF, a zip (an Office, OpenDocument or EPUB package, or a plain
// zip), another archive or compressed file, a picture (its metadata), an OLE2 compound file (an
// Outlook message, a Word, Excel or PowerPoint 97-2003 file), an Outlook data file (.pst, .ost),
// a TNEF stream (winmail.dat), text
// with a byte-order mark, a mail, RTF, a vCard or an iCalendar file or an HTML page, and reads
// the text inside it; a file of any other kind is handed over as its bytes, exactly as they
// are read. It is also what the containers hand their members to: a member is recognised and
// read the same way, one level deeper, within the limits of the file it belongs to. One file
// at a time.
class inside_reader final : public document_reader, public member_reader {
public:
    explicit inside_reader(reading_limits limits = {});

    // Reads the regular file at path (raw path bytes) into sink; unreadable when it cannot
    // be opened, is no regular file, or its first read fails; failed when a PDF in it (or
    // the file itself) lost pages to a reader that crashed or hit a limit.
    outcome read(const std::string& path, text_sink& sink) override;

    // Reads the bytes of in as read reads a file, but from a stream: a zip or 7z is held in
    // memory to be read, when small enough, as a member is. Never unreadable.
    outcome read_stream(byte_source& in, text_sink& sink);

    // Reads one member of the container being read, recognised by its content, up to
    // max_member_bytes; a container deeper than max_depth is passed over. The members of a
    // container in it reach out named behind name ("name!inner"). False when out asked to
    // end or the file's max_total_bytes are spent.
    bool read_member(std::string_view name, byte_source& in, text_sink& out) override;

private:
    void begin_file();
    // Reads in, whose kind is k, into out; head is its first bytes (held by in, and gone once
    // in is read on), whole is in itself when it can seek (a file of the run), path the
    // file's path when it is one.
    bool dispatch(content_kind k, std::string_view head, byte_source& in, seekable_source* whole,
                  const std::string* path, text_sink& out);
    bool read_container(content_kind k, byte_source& in, seekable_source* whole, const std::string* path,
                        text_sink& out);
    // Reads the PDF in, from the file at path when it is a file of the run, else held whole.
    bool read_pdf(byte_source& in, const std::string* path, text_sink& out);
    // Reads the compound file in, from the file at path when it is a file of the run.
    bool read_ole(byte_source& in, const std::string* path, text_sink& out);
    // Reads the Outlook data file in, from the file at path when it is a file of the run.
    bool read_pst(byte_source& in, const std::string* path, text_sink& out);
    // Reads the zip or 7z in from memory when it is small enough to hold, else as a stream
    // (a 7z, which cannot be read so, is then passed over).
    bool read_held(content_kind k, byte_source& in, text_sink& out);
    // Notes a PDF's failure for the file's outcome; false when the sink asked to end.
    bool went_on(pdf_outcome o) noexcept;
    outcome file_outcome() const noexcept;

    reading_limits m_limits;
    expansion_budget m_budget;
    int m_depth = 0;
    bool m_stopped = false;
    bool m_failed = false; // a PDF of the file failed
    // Bytes of zip and 7z members held in memory at once, over every level of the file.
    std::size_t m_held = 0;
};
