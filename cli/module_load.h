#pragma once

#include <string>
#include <vector>

// The program's own modules, found beside its executable and loaded only when a run needs
// what they hold: the window, and the document readers.

// The places to look for a module, in order: each of module_dirs (relative to the
// executable's folder, or absolute) joined to module_name, for the executable at
// executable (its absolute path).
std::vector<std::string> module_candidates(const std::string& executable, const std::vector<std::string>& module_dirs,
                                           const std::string& module_name);

// A module's entry point, or why there is none: a text in the translation context
// "module_load" (nullptr: detail alone, as the system gave it) and the value for its %1.
struct module_entry {
    void* entry = nullptr;
    const char* text = nullptr;
    std::string detail;
};

// Loads module_name from beside this executable, the installed place first and then the build
// tree's, and looks entry_name up in it. A module loaded stays loaded to the end.
module_entry load_module_entry(const char* module_name, const char* entry_name);

// Why a module_entry has no entry, in the language installed.
std::string module_fault(const module_entry& loaded);
