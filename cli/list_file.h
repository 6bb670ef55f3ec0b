#pragma once

#include "core/address_rules.h"
#include "pipeline/file_run.h"

#include <string>
#include <vector>

class list_box;

// The files a command-line run reads and writes, apart from the run itself.

// Starts the address list and box from the list saved at path, read in chunks; a file not
// there yet is an empty list. False, with the one-line reason, when it cannot be read or
// holds a line that is no address (by the scan of shape's rules when given); the list may
// then hold part of the file.
bool read_saved_list(const std::string& path, list_box& box, std::string& problem,
                     const address_rules* shape = nullptr);

// True when the existing file at target (links followed) is one the run would read: a
// file named, standard input, or a file that the listing of a folder named would give.
bool run_would_read(const std::string& target, const std::vector<named_source>& sources,
                    const std::vector<std::string>& patterns, bool recursive);
