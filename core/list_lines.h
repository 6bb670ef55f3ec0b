#pragma once

#include "core/address_rules.h"
#include "core/email_batch.h"
#include "core/module1.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads a saved list handed over in consecutive chunks of any sizes: lines of one address
// each, ended by LF or CR LF, empty lines allowed. A line is an address when the scanner
// finds exactly that line as one address, so a list holds only what a harvest can give.
// Memory is bounded by the longest line an address can fill, whatever the file holds.
class list_line_reader {
public:
    // Lines are judged by the plain scanner; with shape, by the scan of those address rules
    // (a list harvested with --plus holds mkt+promo@company.com), their verdicts on domains
    // and exclusions left out, since a saved list is taken as it is.
    list_line_reader() = default;
    explicit list_line_reader(const address_rules* shape) : m_shape(shape) {}

    // The longest line that can hold one address: both sides at their longest, the "@" and a CR.
    static constexpr std::size_t k_max_line = 2 * module1::k_max_address_side + 2;

    // Appends the address of every line that chunk completes to out; false from the first
    // line that is no address on, and then nothing more is taken.
    bool feed(std::string_view chunk, email_batch& out);
    // Ends the text: a last line without its end counts as well; false when any line was no address.
    bool finish(email_batch& out);
    // The number (from 1) of the first line that is no address; 0 while every line is one.
    std::uint64_t bad_line() const noexcept { return m_bad_line; }

private:
    // Takes one whole line without its LF; false (and the line noted) when it is no address.
    bool take(std::string_view line, email_batch& out);

    std::string m_carry; // the start of a line the chunks so far have not ended
    std::uint64_t m_line = 0;
    std::uint64_t m_bad_line = 0;
    email_batch m_found; // what the scanner finds in one line
    const address_rules* m_shape = nullptr;
};
