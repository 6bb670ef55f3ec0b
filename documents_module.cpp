#include "cli/document_module.h"
#include "documents/inside_reader.h"

#include <type_traits>

// The document readers, in a module that the command line loads only to read inside documents.
extern "C" __attribute__((visibility("default"))) document_reader* ozra_new_document_reader() {
    static_assert(std::is_same_v<decltype(&ozra_new_document_reader), document_reader_entry>);
    return new inside_reader();
}
