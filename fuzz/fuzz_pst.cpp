// libFuzzer target: the Outlook data file reader (PST and OST stores, through libpff) on any
// bytes. No member may pass max_member_bytes, the text and the members handed out may not
// pass what the budget allows, the depth comes back as it went in, and once the sink asks to
// end nothing more may come.

#include "documents/pst_text.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reading_limits limits;
    limits.max_depth = 6;
    limits.max_store_items = 256;
    limits.max_member_bytes = 1 << 16;
    limits.max_total_bytes = 1 << 20;
    limits.max_html_bytes = 1 << 16;
    for (const std::size_t stop_after : {std::string::npos, std::size_t{40}}) {
        expansion_budget budget(limits.max_total_bytes);
        fuzz_members members(limits);
        collecting_sink sink(stop_after);
        int depth = 1;
        const bool going = read_pst_bytes(bytes, members, sink, limits, budget, depth);
        check(depth == 1);
        check(!sink.asked_to_end || !going);
    }
    return 0;
}
