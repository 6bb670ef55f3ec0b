#pragma once

#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <string>
#include <string_view>

// How the reading of one PDF ended.
enum class pdf_outcome {
    read,    // read as far as poppler could: an encrypted PDF that opens only with a user
             // password, or one that cannot be parsed, gives nothing, and that is no failure
    failed,  // its reader crashed, or ran out of time or memory: the pages it sent are kept
    stopped, // the sink asked to end
};

// Reads the text of the PDF held whole in bytes into out, page by page, then its Info fields
// and the XMP metadata its catalog names (compressed or not, read as read_xmp_packet reads a
// packet), within limits.max_document_time, in a helper process of its own (one encrypted
// with an owner password alone is read). With xmp, the metadata's bytes are left there
// (empty without any), so that a caller that also looks for packets in the raw bytes can pass
// over the one already read.
pdf_outcome read_pdf_text(std::string_view bytes, text_sink& out, const reading_limits& limits,
                          std::string* xmp = nullptr);

// The same for the PDF in the file at path (raw path bytes); a file that is gone gives nothing.
pdf_outcome read_pdf_file(const std::string& path, text_sink& out, const reading_limits& limits,
                          std::string* xmp = nullptr);

// Poppler runs in a helper process for each PDF (see pdf_text.cpp); these reach past that,
// for the tests and the fuzzer only.
namespace pdf_text_internals {

// Plays a helper that goes wrong before its second page: one that loops, one that is killed
// by a signal, one that asks for more memory than it is allowed,
// one that writes a frame of no kind the reader knows.
enum class child_fault {
    none,
    hang_before_second_page,
    abort_before_second_page,
    grab_memory_before_second_page,
    bad_frame_before_second_page
};

// The fault the next helpers play; none for the program.
void set_child_fault(child_fault fault) noexcept;

// Reads the PDF in bytes in this very process, no helper around poppler, so that a crash or
// a loop of poppler shows in the fuzzer as one; its XMP is read as read_pdf_text reads it.
// Poppler's messages go where the caller sent them. False when out asked to end.
bool read_pdf_here(std::string_view bytes, text_sink& out);

} // namespace pdf_text_internals
