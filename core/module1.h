#pragma once

#include "core/email_batch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The free functions of the extraction engine. Texts from the clipboard are
// 16-bit; file contents are bytes. Every comparison is ordinal and case-sensitive.
namespace module1 {

// True for the 65 address characters: a-z, A-Z, 0-9, "_", "-", "."; never for anything beyond ASCII.
bool is_email_char(char16_t c) noexcept;
// Same judgement for one byte of a file; bytes of 128 and above are never address characters.
bool is_email_char(char c) noexcept;

// The longest run of address characters that still counts as one side of an address. The
// longest real ones (64 before the "@", 255 after) fit many times over, while the memory a
// scan keeps across chunks and the longest line of the list box stay small.
inline constexpr std::size_t k_max_address_side = 1024;

// Every address of the text, in the order of its "@", duplicates included; empty when there is none.
// A candidate with more than k_max_address_side characters on one side is no address. While
// address rules that shape addresses are in force (current_address_rules()), the rule-aware
// scan finds them instead, leaving the verdicts to the merge.
std::vector<std::string> extract_emails(std::u16string_view text);
std::vector<std::string> extract_emails(std::string_view text);

// Same result as extract_emails, appended to out without a string per address; max_side
// other than the default is for tests that reach the limit with short texts.
void extract_emails(std::u16string_view text, email_batch& out, std::size_t max_side = k_max_address_side);
void extract_emails(std::string_view text, email_batch& out, std::size_t max_side = k_max_address_side);

// True when some slot of list equals s exactly, by a linear search: a public entry point for
// a caller holding a plain list; the merge asks its own hash index (core/address_index.h).
bool is_in_list(const std::vector<std::string>& list, std::string_view s);

// The text up to and including the first "@"; "" when there is no "@".
std::string get_user(std::string_view s);
// The text after the first "@"; "" when there is no "@".
std::string get_server(std::string_view s);

// A sorted copy of emails: by user key when mode is 0, by server key otherwise; a run of
// equal keys comes out in the reverse of its order in emails.
std::vector<std::string> sort_emails(const std::vector<std::string>& emails, std::int32_t mode);

} // namespace module1
