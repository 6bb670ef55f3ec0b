#pragma once

#include <cstddef>
#include <cstdint>

// What the PDF reader (documents/pdf_text.cpp) and its helper process ozra_pdf_text
// (documents/pdf_helper_main.cpp) say to each other; both are built from one source tree, so
// the two always agree.
//
// The helper is started as
//   ozra_pdf_text <parent pid> <memory bytes> <cpu seconds> <fault> file <path>
//   ozra_pdf_text <parent pid> <memory bytes> <cpu seconds> <fault> input
// and reads the PDF at path, or the PDF that its standard input (a memory file, which it
// maps) holds. Memory bytes is the address space it may take beyond what it has mapped when
// it starts, cpu seconds the processor time it may use. It writes down its standard output,
// as it comes, the text of the pages, a line break between pages, then the text of the
// document's Info fields and its XMP metadata, in frames: a kind byte, the length of what
// follows in four bytes, least significant first, and those bytes. The parent hands the text
// of a frame on as its bytes arrive, so a page cut short by the time limit leaves the pages
// before it; an XMP frame it reads whole, as XML.
namespace pdf_helper {

// The kinds of frame.
inline constexpr char frame_text = 't'; // text to scan as it is: a page's, a line break, an Info field's
inline constexpr char frame_xmp = 'x';  // the XMP metadata the catalog names, its stream decoded
inline constexpr std::size_t frame_head = 5;
// The helper cuts text into frames of at most this; the parent takes longer ones for a fault.
inline constexpr std::uint32_t max_text_frame = std::uint32_t{1} << 20;
// The most of the XMP metadata the helper hands over (documents/xmp_packets.h reads no more of
// a packet); the parent takes a longer frame for a fault.
inline constexpr std::uint32_t max_xmp_frame = std::uint32_t{1} << 20;

inline constexpr const char* program_name = "ozra_pdf_text";

// The words for the faults the tests make the helper play before its second page.
inline constexpr const char* fault_none = "none";
inline constexpr const char* fault_hang = "hang";
inline constexpr const char* fault_abort = "abort";
inline constexpr const char* fault_grab_memory = "grab-memory";
inline constexpr const char* fault_bad_frame = "bad-frame";

inline constexpr const char* from_file = "file";
inline constexpr const char* from_input = "input";

// Its exit status: 0 when the PDF was read as far as poppler could (one that cannot be
// parsed or is locked by a user password gives nothing, and that is no failure), any other
// status or a signal when it failed.
inline constexpr int exit_read = 0;
inline constexpr int exit_usage = 2;         // arguments it does not know
inline constexpr int exit_out_of_memory = 3; // poppler ran out under the memory limit
inline constexpr int exit_no_input = 4;      // the input could not be mapped

} // namespace pdf_helper
