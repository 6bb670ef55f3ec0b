// libFuzzer target: the dispatcher (inside_reader::read_stream) on any bytes, and through it
// the recognition of a file by its content and the archive, compressed-file, byte-order-mark,
// picture, mail and XML readers on whatever it finds. The same bytes read in chunks of 7 and
// of 64 KiB must give the same text; what comes out stays within what the limits allow; once
// the sink asks to end nothing more comes and the reader says it stopped; a picture gives
// nothing, and bytes after a picture's header do not change what picture it is. Member names
// are safe to show (no control byte, valid UTF-8, within their cap) and the same whatever the
// chunks.
//
// An input that starts as a PDF is passed over: the PDF reader starts a helper process per PDF, which
// its own fuzzer covers, and which would only slow this one down.

#include "documents/content_kind.h"
#include "documents/inside_reader.h"
#include "documents/member_name.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names the promise broken before stopping, so that a finding says which it was.
void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

class collecting_sink final : public text_sink {
public:
    explicit collecting_sink(std::size_t stop_after) : m_stop_after(stop_after) {}
    bool text(std::string_view piece) override {
        check(!asked_to_end, "nothing after the sink asked to end");
        all.append(piece);
        asked_to_end = m_stop_after != 0 && all.size() >= m_stop_after;
        return !asked_to_end;
    }
    void member(std::string_view path) override {
        check(!asked_to_end, "no member name after the sink asked to end");
        check(member_name(path) == path, "member names safe to show and within their cap");
        names.emplace_back(path);
    }

    std::string all;
    std::vector<std::string> names;
    bool asked_to_end = false;

private:
    std::size_t m_stop_after;
};

reading_limits fuzz_limits(bool judge_ratio) {
    reading_limits limits;
    limits.max_depth = 6;
    limits.max_member_bytes = std::uint64_t{1} << 20;
    limits.max_total_bytes = std::uint64_t{4} << 20;
    // How much of a member has been unpacked when the ratio is judged depends on how its
    // packed bytes came in, so the runs compared chunk by chunk leave the ratio out.
    limits.max_ratio = judge_ratio ? 50 : UINT64_MAX;
    limits.max_ratio_floor = std::uint64_t{64} << 10;
    limits.max_parts = 200;
    limits.max_document_time = std::chrono::milliseconds(2000);
    return limits;
}

struct run_result {
    std::string text;
    std::vector<std::string> names;
    document_reader::outcome outcome;
    bool asked_to_end;
};

run_result run(std::string_view bytes, std::size_t chunk, std::size_t stop_after, const reading_limits& limits) {
    memory_source in(bytes, chunk);
    collecting_sink sink(stop_after);
    inside_reader reader(limits);
    const document_reader::outcome outcome = reader.read_stream(in, sink);
    check(outcome != document_reader::outcome::unreadable, "a stream is never unreadable");
    check((outcome == document_reader::outcome::stopped) == sink.asked_to_end, "stopped exactly when asked");
    // The file itself may be handed over as it is; what members add is bounded by the total
    // they may expand to, a UTF-16 text or bad UTF-8 growing by half or threefold as it is
    // decoded, a line break after each.
    const std::uint64_t bound = 4 * (bytes.size() + limits.max_total_bytes) + (std::uint64_t{1} << 20);
    check(sink.all.size() <= bound, "text within the limits");
    return {std::move(sink.all), std::move(sink.names), outcome, sink.asked_to_end};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, 5) == "%PDF-") {
        return 0;
    }
    const reading_limits same = fuzz_limits(false);
    const run_result small = run(bytes, 7, 0, same);
    const run_result large = run(bytes, std::size_t{64} << 10, 0, same);
    check(small.outcome == document_reader::outcome::read && large.outcome == document_reader::outcome::read,
          "read to the end");
    check(small.text == large.text, "the same text whatever the chunks");
    check(small.names == large.names, "the same member names whatever the chunks");

    const std::string_view head = bytes.substr(0, k_content_head);
    if (content_kind_of(head) == content_kind::picture) {
        // Of a picture only its metadata is text: a format without a metadata reader of its
        // own gives nothing but the XMP packets in its bytes, so none without a packet's mark.
        const picture_format f = picture_of(head);
        const bool metadata_format = f == picture_format::png || f == picture_format::jpeg ||
                                     f == picture_format::gif || f == picture_format::tiff || f == picture_format::webp;
        const bool packet_mark =
            bytes.find("<?xpacket") != std::string_view::npos || bytes.find("<x:xmpmeta") != std::string_view::npos;
        check(metadata_format || packet_mark || large.text.empty(), "a picture gives only its metadata");
    }
    // Every picture's header fits in the first 64 bytes.
    const picture_format format = picture_of(head.substr(0, 64));
    check(format == picture_format::none || picture_of(head) == format, "more bytes keep the picture's format");

    run(bytes, 4096, 0, fuzz_limits(true));
    if (!large.text.empty()) {
        const run_result cut = run(bytes, 4096, large.text.size() / 2 + 1, same);
        check(cut.asked_to_end && cut.text == large.text.substr(0, cut.text.size()), "a stopped reading gives a head");
    }
    return 0;
}
