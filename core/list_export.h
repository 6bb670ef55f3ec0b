#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The list and its origins as a table another program imports: CSV (RFC 4180: comma, fields
// quoted where they must be, CR LF line ends) or JSON lines, both UTF-8, rows in the list's order.

enum class export_format { csv, jsonl };

// The export's form for a file name: JSON lines for a name ending in ".jsonl" (any letter
// case), CSV for any other.
export_format export_format_for(std::string_view file_name) noexcept;

// The address list (g_emails) with what it knows of each address: the header
// "address,occurrences,files,first_source" and one row per listed address for CSV, one object
// with the same four keys per line for JSON lines. Bytes that are no UTF-8 (a path's) become
// U+FFFD. A CSV field that a spreadsheet would take for a formula (one that begins with "=",
// "+", "-", "@", a tab or CR, but for a lone "-") is written after a "'", as spreadsheets expect
// of text.
std::string export_list(export_format format);

// One domain of the list: how many listed addresses have it, and how often they were found.
struct domain_row {
    std::string domain; // as the first address listed with it spells it
    std::uint64_t addresses = 0;
    std::uint64_t occurrences = 0;
};

// The domains of the list, the one with most addresses first (ties by occurrences, then by
// domain). Domains are told apart without letter case, and while the address rules are in
// force by their ASCII form as the rules compare them (bücher.de is xn--bcher-kva.de).
std::vector<domain_row> domain_table();

// The table as text: "domain<TAB>addresses<TAB>occurrences" lines ending in end_of_line for
// text; the header "domain,addresses,occurrences" and rows for CSV; objects with those keys for
// JSON lines.
enum class table_format { text, csv, jsonl };
std::string domains_text(const std::vector<domain_row>& rows, table_format format, std::string_view end_of_line = "\n");

// s as a CSV field: quoted when it holds a comma, a quote, CR or LF, quotes doubled.
std::string csv_field(std::string_view s);
// s as a JSON string, quotes included; invalid UTF-8 becomes U+FFFD.
std::string json_string(std::string_view s);
// s with every byte that is no part of valid UTF-8 replaced by U+FFFD.
std::string valid_utf8(std::string_view s);
