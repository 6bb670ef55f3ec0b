#pragma once

#include "pipeline/document_reader.h"

#include <functional>
#include <memory>
#include <string>

// The document readers live in a module of their own, loaded only by a run that reads inside
// documents, so that every other run starts without the libraries they need.

// The name of the function the document module exports, of type document_reader_entry.
inline constexpr const char* k_document_reader_entry = "ozra_new_document_reader";
// Makes a new reader of the text inside documents, mail and archives, for one thread at a time;
// the caller owns it.
using document_reader_entry = document_reader* (*)();

// Makes the document reader of one thread of a run.
using document_reader_maker = std::function<std::unique_ptr<document_reader>()>;

// The maker of readers from the document module beside this executable; empty when the module
// cannot be loaded, with problem saying why in the language installed. The module stays loaded
// to the end.
document_reader_maker load_document_module(std::string& problem);
