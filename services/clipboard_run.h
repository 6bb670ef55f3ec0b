#pragma once

#include <cstdint>

class clipboard;

// The counts of one clipboard run; found - added are the duplicates.
struct clipboard_run_result {
    std::int32_t found = 0;
    std::int32_t added = 0;
};

// Scans the clipboard's plain text, if it holds any, and merges its addresses
// into the address list; the clipboard is left unchanged.
clipboard_run_result run_clipboard_extraction(const clipboard& clip);
