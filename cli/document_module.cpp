/*
 * Loads the module and looks its entry up once; the maker returned holds only the function
 * pointer, so it can be called repeatedly without another load.
 */
#include "cli/document_module.h"

#include "cli/cli_text.h"
#include "cli/module_load.h"

#include <QCoreApplication>

document_reader_maker load_document_module(std::string& problem) {
    const module_entry loaded = load_module_entry(OZRA_DOCUMENT_MODULE, k_document_reader_entry);
    if (loaded.entry == nullptr) {
        problem = cli_text(QCoreApplication::translate("document_module", "cannot read inside documents: %1"),
                           {module_fault(loaded)});
        return {};
    }
    const auto entry = reinterpret_cast<document_reader_entry>(loaded.entry);
    // The unique_ptr takes over the raw pointer the module hands out.
    return [entry] { return std::unique_ptr<document_reader>(entry()); };
}
