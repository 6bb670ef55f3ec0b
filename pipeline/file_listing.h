#pragma once

#include "fs/dir_listing.h"
#include "pipeline/event_pump.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The two listings of a file run. Paths are the raw bytes of the file system's names,
// joined with "/".

// The result array of the listings: slot 0 holds "", the paths follow from index 1.
extern std::vector<std::string> g_matched_files;

// Appends start_dir followed directly by the name of every file of that folder that
// matches pattern, in listing order; start_dir ends in "/" already.
void list_matched_files(const std::string& start_dir, std::string_view pattern, std::vector<std::string>& out);

// Appends the matching files of the tree below start_dir, depth-first: a folder's files
// before those of its sub-folders, sub-folders in listing order. on_file runs before each
// file is stored, on_folder (when given) after each folder is read; when either answers
// false the walk ends at once and this returns false.
bool walk_matched_files(const std::string& start_dir, std::string_view pattern, std::vector<std::string>& out,
                        const std::function<bool()>& on_file, const std::function<bool()>& on_folder = {});

// The flat listing: resets g_matched_files, fills it as list_matched_files does and returns a copy.
// A public entry point that fills the global list; the file run calls list_matched_files.
std::vector<std::string> get_matched_files(const std::string& start_dir, std::string_view pattern);

// The walk: appends the tree's paths to g_matched_files, pumping once before each file.
// A public entry point that fills the global list; the file run calls walk_matched_files.
void get_matched_files_r(const std::string& start_dir, std::string_view pattern, event_pump& pump);
