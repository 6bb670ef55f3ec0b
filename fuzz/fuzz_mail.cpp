// libFuzzer target: the mail reader on any bytes. The same bytes read in small chunks and
// in large ones must give the same text and the same members; no member may pass
// max_member_bytes; once the sink or a member reader asks to end, nothing more may come
// and the reader must say it ended; member names are safe to show and the same whatever the
// chunks.

#include "documents/mail_text.h"
#include "documents/member_name.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Each attachment is announced before its text, by a name safe to show.
    void member(std::string_view path) override {
        check(!asked_to_end);
        check(member_name(path) == path);
        names.emplace_back(path);
    }

    std::string all;
    std::vector<std::string> names;
    bool asked_to_end = false;

private:
    std::size_t m_stop_after;
};

// Reads every member whole; one that looks like mail is read as mail again, a few deep,
// as the program's dispatcher would.
class fuzz_members final : public member_reader {
public:
    fuzz_members(const reading_limits& limits, int depth) : m_limits(limits), m_depth(depth) {}
    bool read_member(std::string_view name, byte_source& in, text_sink& out) override {
        std::string bytes;
        for (;;) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                break;
            }
            bytes.append(*chunk);
            check(bytes.size() <= m_limits.max_member_bytes);
        }
        got.emplace_back(name);
        got.back().append(":").append(bytes);
        if (m_depth < 3 && looks_like_mail(std::string_view(bytes).substr(0, 1 << 16))) {
            memory_source inner_in(bytes, 7);
            fuzz_members inner(m_limits, m_depth + 1);
            return read_mail(inner_in, inner, out, m_limits);
        }
        return out.text(bytes) && out.text("\n");
    }

    std::vector<std::string> got;

private:
    const reading_limits& m_limits;
    int m_depth;
};

struct run_result {
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> members;
    bool completed;
    bool asked_to_end;
};

run_result run(std::string_view mail, std::size_t chunk, std::size_t stop_after, const reading_limits& limits) {
    memory_source in(mail, chunk);
    fuzz_members members(limits, 0);
    collecting_sink sink(stop_after);
    const bool completed = read_mail(in, members, sink, limits);
    return {std::move(sink.all), std::move(sink.names), std::move(members.got), completed, sink.asked_to_end};
}

} // namespace

// The chunk size and the point where the sink asks to end come from the bytes themselves,
// so that any mail is a seed as it is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view mail(reinterpret_cast<const char*>(data), size);
    (void)looks_like_mail(mail.substr(0, 1 << 16));

    reading_limits limits;
    limits.max_parts = 64;
    limits.max_member_bytes = 4096;
    const std::uint8_t mix = size == 0 ? 0 : data[size / 2];
    const std::size_t chunk = (size * 31 + mix) % 16 + 1;

    const run_result small = run(mail, chunk, std::string::npos, limits);
    check(small.completed && !small.asked_to_end);
    const run_result large = run(mail, std::size_t{1} << 16, std::string::npos, limits);
    check(large.completed);
    check(small.text == large.text);
    check(small.members == large.members);
    check(small.names == large.names);

    const std::size_t stop_after = (mix * 7U) % (small.text.size() + 1);
    if (stop_after < small.text.size()) {
        const run_result stopped = run(mail, chunk, stop_after, limits);
        check(stopped.asked_to_end && !stopped.completed);
        check(small.text.compare(0, stopped.text.size(), stopped.text) == 0);
    }
    return 0;
}
