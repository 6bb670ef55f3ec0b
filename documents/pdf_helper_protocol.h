#pragma once

// What the PDF reader (documents/pdf_text.cpp) and its helper process ozra_pdf_text
// (documents/pdf_helper_main.cpp) say to each other; both are built from one source tree, so
// the two always agree.
//
// The helper is started as
//   ozra_pdf_text <parent pid> <memory bytes> <cpu seconds> <fault> file <path>
//   ozra_pdf_text <parent pid> <memory bytes> <cpu seconds> <fault> input
// and reads the PDF at path, or the PDF that its standard input (a memory file, which it
// maps) holds. Memory bytes is the address space it may take beyond what it has mapped when
// it starts, cpu seconds the processor time it may use. It writes the text of the pages down
// its standard output as it comes, raw, a line break between pages: the parent hands the
// bytes on as they arrive, so a page cut short by the time limit leaves the pages before it.
namespace pdf_helper {

inline constexpr const char* program_name = "ozra_pdf_text";

// The words for the faults the tests make the helper play before its second page.
inline constexpr const char* fault_none = "none";
inline constexpr const char* fault_hang = "hang";
inline constexpr const char* fault_abort = "abort";
inline constexpr const char* fault_grab_memory = "grab-memory";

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
