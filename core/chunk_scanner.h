#pragma once

#include "core/email_batch.h"

#include <string>
#include <string_view>

// Scans a text handed over in consecutive chunks of any sizes and finds exactly
// what extract_emails finds in the whole text, in the same order. It keeps only
// the unsettled end of the text (at most one "@" with the runs of address
// characters beside it), so its memory is bounded by the chunk size plus twice
// the longest such run.
class chunk_scanner {
public:
    // Appends to out every address that the text so far settles.
    void feed(std::string_view chunk, email_batch& out);
    // Ends the text: appends the address still open at its end, if any, and starts afresh.
    void finish(email_batch& out);
    // Forgets everything fed so far.
    void reset() noexcept;

private:
    // Joins the carry to the head of chunk and hands out what that settles; returns
    // where the rest of chunk is to be scanned, or npos when all of it was carried.
    std::size_t settle_carry(std::string_view chunk, email_batch& out);

    // The unsettled end of the text so far: a run of address characters, or a run, the
    // one "@" at m_at and the run after it (then the run before m_at is never empty).
    std::string m_carry;
    std::size_t m_at = std::string::npos;
};
