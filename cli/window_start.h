#pragma once

#include <optional>
#include <string>
#include <vector>

// Which of its two faces the program shows, read from its arguments before anything else,
// and the window's face loaded from its own module, so that a command line never loads
// Qt Gui or Widgets.

struct program_start {
    bool window = false;
    // window: the path to open the window at, as the raw bytes given; none for an empty window
    // (an empty PATH included).
    std::optional<std::string> path;
};

// What arguments (argv, the program's name first) ask for: the window with no argument, or
// with --window and at most one PATH after it; the command line for anything else, which
// then refuses a --window standing elsewhere.
program_start program_start_of(const std::vector<std::string>& arguments);

// The name of the function the window module exports, of type window_entry.
inline constexpr const char* k_window_entry = "ozra_run_window";
// Runs the window until it closes and returns the program's exit status; path (or nullptr)
// is opened as program_start::path says.
using window_entry = int (*)(int argc, char** argv, const char* path);

// Loads the window module from beside this executable and runs it with argc and argv;
// when it cannot be loaded, says so on standard error and returns 2.
int run_window_module(int argc, char** argv, const std::optional<std::string>& path);
