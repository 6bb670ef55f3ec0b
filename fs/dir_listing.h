#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Folder listings on the raw bytes of paths, so that names that are not valid
// UTF-8 are listed and opened all the same. Hidden entries (a name beginning
// with ".") and system entries (neither a regular file nor a folder: FIFOs,
// sockets, devices) are never handed out. A symbolic link to a regular file
// counts as a file; a symbolic link to a folder is never handed out as a folder.

enum class listing_mode { files, files_and_folders };

// True when name matches pattern: "*" any run, "?" one character, case ignored
// (ASCII letters); "*.*" matches every name, with or without a dot.
bool wildcard_match(std::string_view name, std::string_view pattern);

// Names (not paths) of the entries of folder that match pattern, in the order
// the file system lists them; empty when the folder cannot be read.
std::vector<std::string> list_names(const std::string& folder, std::string_view pattern, listing_mode mode);

// One reading of a folder for a tree walk: the files that match pattern and every
// sub-folder whatever its name (never a link to one), each in listing order.
struct folder_entries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Replaces out with the entries of folder; false (and out empty) when the folder cannot be read.
bool list_folder(const std::string& folder, std::string_view pattern, folder_entries& out);

// folder and name joined by one "/": none is added when folder already ends in "/".
std::string join_path(std::string_view folder, std::string_view name);

// The one test of the program for a file: the size in bytes of the regular file path names
// (a link to one included), or -1 when it names none.
std::int64_t file_size(const std::string& path);
// True when path names a regular file (a link to one included).
bool is_file(const std::string& path);
// The one test of the program for a folder: true when path names one (a link to one included).
bool is_folder(const std::string& path);
