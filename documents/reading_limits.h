#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// How far the reading of one file of the run may go: a hostile or damaged file (a zip bomb,
// archives nested without end, a mail of ten thousand parts, a PDF that makes its parser
// loop) is read as far as these allow, then skipped, and the run goes on.
struct reading_limits {
    // Containers (archives, compressed files, mails) inside the file itself, counted from 1.
    int max_depth = 16;
    // Bytes one member may expand to; its first bytes up to this are read, the rest not.
    std::uint64_t max_member_bytes = std::uint64_t{1} << 30;
    // Bytes all members of one file of the run may expand to together.
    std::uint64_t max_total_bytes = std::uint64_t{4} << 30;
    // Expanded bytes per packed byte in one member beyond which the member is a bomb, not
    // data; only judged once a member has expanded past max_ratio_floor.
    std::uint64_t max_ratio = 1000;
    std::uint64_t max_ratio_floor = std::uint64_t{1} << 24;
    // Members of one archive, parts of one mail.
    std::size_t max_parts = 100000;
    // Folders, messages, recipient lists and attachments of one Outlook data file: a store
    // keeps an office's mail of years, far more items than an archive has members.
    std::size_t max_store_items = 4000000;
    // Bytes of one HTML page (a file, a member, a part of a mail) parsed as HTML: its parser
    // holds the whole page and its tree in memory, some ten times its size; the rest of a
    // larger page is read as its bytes.
    std::size_t max_html_bytes = std::size_t{16} << 20;
    // Time for the text of one PDF.
    std::chrono::milliseconds max_document_time{30000};
};
