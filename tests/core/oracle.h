#pragma once

// The plain step-by-step algorithms, slow on purpose and kept as an oracle for the fast
// code: the "!"-joined working text of the scanner with 1-based positions, the insertion
// sort into a second array and the merge with its linear membership test. Tests hold
// the fast code in core/ against it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

// The scanner over a 16-bit text; bytes of a file are widened one to one before. A
// candidate with more than max_side characters on one side of its "@" is dropped.
std::vector<std::string> extract_emails(const std::u16string& text, std::size_t max_side = 1024);
std::u16string widen(const std::string& bytes);

std::vector<std::string> sort_emails(const std::vector<std::string>& emails, std::int32_t mode);

// The address list with its text box, merged the plain way, one address at a time.
struct address_list {
    std::vector<std::string> emails{std::string()};
    std::int32_t total = 0;
    std::string te;

    void add_emails(const std::vector<std::string>& scanned, std::int32_t& found, std::int32_t& added);
    void new_list();
};

} // namespace oracle
