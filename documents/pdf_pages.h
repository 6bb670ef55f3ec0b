#pragma once

#include "pipeline/document_reader.h"

#include <string_view>

// What poppler makes of a PDF, page by page. This is the part of the PDF reader that meets
// the document itself: it runs in the helper process of documents/pdf_helper_main.cpp, never
// in the program (and in the fuzzer's own process, which is there to see poppler fail).
// It links poppler-cpp alone, no Qt.

// Called before each page after the first, with its index; the helper's test faults play there.
using pdf_before_page = void (*)(int page);

// Where what poppler reads of a PDF goes: text (its pages', its Info fields') and its XMP.
class pdf_sink : public text_sink {
public:
    // The XMP metadata the catalog names, its stream decoded, cut at
    // pdf_helper::max_xmp_frame bytes; false to end.
    virtual bool xmp(std::string_view packet) = 0;
};

// Reads the text of every page of the PDF held whole in bytes into out in reading order, a
// line break between pages, then a line for each of its Info fields Title, Author, Subject,
// Keywords, Creator and Producer that has text, then hands out its XMP metadata when it has
// some; a PDF that is locked by a user password or cannot be parsed gives nothing. Poppler's
// messages go where the caller sent them. False when out asked to end.
bool pdf_pages_text(std::string_view bytes, pdf_sink& out, pdf_before_page before_page = nullptr);

// The same for the PDF in the file at path (raw path bytes). False when out asked to end.
bool pdf_file_pages_text(const char* path, pdf_sink& out, pdf_before_page before_page = nullptr);
