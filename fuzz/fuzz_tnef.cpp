// libFuzzer target: the TNEF reader on any bytes. The addresses of a stream cut anywhere come
// as a prefix of those of the whole (it is read attribute by attribute from its start); no
// member may pass max_member_bytes; once the sink asks to end nothing more may come and the
// reader must say it ended.

#include "documents/tnef_text.h"

#include "documents/byte_source.h"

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
        all.append(piece);
        asked_to_end = all.size() > m_stop_after;
        return !asked_to_end;
    }
    std::string all;
    bool asked_to_end = false;

private:
    std::size_t m_stop_after;
};

// Reads each member whole; one that is TNEF again is read as TNEF, a few deep, as the
// program's dispatcher would.
class fuzz_members final : public member_reader {
public:
    fuzz_members(const reading_limits& limits, int depth) : m_limits(limits), m_depth(depth) {}
    bool read_member(std::string_view, byte_source& in, text_sink& out) override {
        std::string bytes;
        for (;;) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                break;
            }
            bytes.append(*chunk);
            check(bytes.size() <= m_limits.max_member_bytes);
        }
        if (m_depth < 3 && looks_like_tnef(bytes)) {
            fuzz_members inner(m_limits, m_depth + 1);
            return read_tnef(bytes, inner, out, m_limits);
        }
        return out.text(bytes);
    }

private:
    const reading_limits& m_limits;
    int m_depth;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reading_limits limits;
    limits.max_parts = 256;
    limits.max_member_bytes = 4096;

    fuzz_members members(limits, 0);
    collecting_sink whole(std::string::npos);
    check(read_tnef(bytes, members, whole, limits));

    const std::uint8_t mix = size == 0 ? 0 : data[size / 2];
    const std::size_t cut = size == 0 ? 0 : (std::size_t{mix} * 131 + size) % size;
    collecting_sink part(std::string::npos);
    fuzz_members part_members(limits, 0);
    check(read_tnef(bytes.substr(0, cut), part_members, part, limits));
    // A cut stream loses its last attributes, never changes the ones before: what it gives is
    // where the whole one's text starts, up to the line where the cut attribute began.
    const std::size_t line = part.all.rfind('\n');
    const std::size_t kept = line == std::string::npos ? 0 : line + 1;
    check(whole.all.compare(0, kept, part.all, 0, kept) == 0);

    const std::size_t stop_after = (mix * 7U) % (whole.all.size() + 1);
    if (stop_after < whole.all.size()) {
        fuzz_members stopped_members(limits, 0);
        collecting_sink stopped(stop_after);
        check(!read_tnef(bytes, stopped_members, stopped, limits));
        check(stopped.asked_to_end);
    }
    return 0;
}
