#pragma once

// What the fuzz targets of the container readers (OLE2 compound files, Outlook data files)
// share: a sink that asks to end after a given size, and a member reader that checks each
// member stays within max_member_bytes. Every promise broken aborts, which libFuzzer reports.

#include "documents/archive_text.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace member_harness {

inline void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

class collecting_sink final : public text_sink {
public:
    explicit collecting_sink(std::size_t stop_after) : m_stop_after(stop_after) {}
    bool text(std::string_view piece) override {
        check(!asked_to_end);
        size += piece.size();
        asked_to_end = size > m_stop_after;
        return !asked_to_end;
    }
    std::size_t size = 0;
    bool asked_to_end = false;

private:
    std::size_t m_stop_after;
};

// Reads each member whole, as the dispatcher's bound would, and gives its size as text.
class fuzz_members final : public member_reader {
public:
    explicit fuzz_members(const reading_limits& limits) : m_limits(limits) {}
    bool read_member(std::string_view, byte_source& in, text_sink& out) override {
        std::size_t size = 0;
        for (;;) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                break;
            }
            size += chunk->size();
            check(size <= m_limits.max_member_bytes);
        }
        return out.text(std::to_string(size));
    }

private:
    const reading_limits& m_limits;
};

// Reads bytes through read (a container reader's read from memory) to its end and again with a
// sink that asks to end early: the depth comes back as it went in, and once the sink asks to end
// the reader says so.
template <class Read> void read_twice(std::string_view bytes, const reading_limits& limits, Read read) {
    for (const std::size_t stop_after : {std::string::npos, std::size_t{40}}) {
        expansion_budget budget(limits.max_total_bytes);
        fuzz_members members(limits);
        collecting_sink sink(stop_after);
        int depth = 1;
        const bool going = read(bytes, members, sink, limits, budget, depth);
        check(depth == 1);
        check(!sink.asked_to_end || !going);
    }
}

} // namespace member_harness
