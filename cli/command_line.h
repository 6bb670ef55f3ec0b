#pragma once

#include "cli/document_module.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The program started with arguments: it harvests the files and folders named there
// without a window or a display, through the same file run as the window, and prints the
// list. arguments are the program's name and arguments as the raw bytes given (argv), so
// that any name the file system holds is read. Returns the exit status: 0 when an address
// was found, 1 when none, 2 on an error (a PATH not there or named outright and unreadable
// among them, once the others are read), 141 when standard output was closed early, 130 or
// 143 when SIGINT or SIGTERM ended the run (what it had found printed first). Unless the
// list is to be sorted or written to a file, standard output gets each address as the run
// adds it. documents gives the maker of the readers that --documents reads with, asked only
// then and before anything is read; when it gives none, its problem ends the run with 2.
using document_readers = std::function<document_reader_maker(std::string& problem)>;
int run_command_line(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                     const document_readers& documents = load_document_module);
