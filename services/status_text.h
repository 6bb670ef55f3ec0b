#pragma once

#include <QString>

#include <cstdint>

// The status bar's summaries in the language of the installed translation. Without one they are
// exactly core's status_summary() and total_text(); a translation groups the numbers after the
// default QLocale, through "%L" in its own text.

// "<found> Email Address found, <added> added, <dup> duplicated.        Total: <total>", translated.
QString status_summary_text(std::int32_t found, std::int32_t added, std::int32_t total);
// "Total: <total>", translated: the status text after a sort.
QString total_status_text(std::int32_t total);

// The summary with, when the address rules left addresses out, how many, beside it.
QString status_summary_text(std::int32_t found, std::int32_t added, std::int32_t total, std::uint64_t left_out);

// What cleaning the list by the address rules left out, and the list's total after it.
QString left_out_status_text(std::uint64_t left_out, std::int32_t total);
