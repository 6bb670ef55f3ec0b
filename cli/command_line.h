#pragma once

#include <QStringList>

#include <cstdio>

// The program started with arguments: it harvests the files and folders named there
// without a window or a display, through the same file run as the window, and prints the
// list. Returns the exit status: 0 when an address was found, 1 when none, 2 on an error.
int run_command_line(const QStringList& arguments, std::FILE* out, std::FILE* err);
