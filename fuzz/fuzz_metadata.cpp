// libFuzzer target: the picture metadata reader (PNG, JPEG, GIF, TIFF and BigTIFF, WebP) and
// the search for XMP packets in any bytes, passing over one read already or not, on any
// bytes. The first byte of an input picks the chunk size; however the file is cut, its text
// must come out the same, in pieces of bounded size, and a TIFF read by offset must give what
// the same TIFF held in memory gives.

#include "documents/archive_text.h"
#include "documents/picture_metadata.h"
#include "documents/xmp_packets.h"

#include <cstdint>
#include <cstdlib>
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
    bool text(std::string_view piece) override {
        check(piece.size() <= (std::size_t{256} << 10));
        all.append(piece);
        return true;
    }
    std::string all;
};

// Small enough that a compressed text chunk of the fuzzer's can be a bomb.
reading_limits small_limits() {
    reading_limits limits;
    limits.max_member_bytes = std::uint64_t{1} << 20;
    return limits;
}

std::string read_all(std::string_view picture, std::size_t chunk, bool by_offset) {
    memory_source in(picture, chunk);
    memory_seekable whole(picture, chunk);
    collecting_sink sink;
    static const reading_limits limits = small_limits();
    check(read_picture_metadata(in, sink, limits, by_offset ? &whole : nullptr));
    return std::move(sink.all);
}

std::string packets(std::string_view bytes, std::size_t chunk, std::string_view read_already = {}) {
    memory_source in(bytes, chunk);
    collecting_sink sink;
    check(read_xmp_packets(in, sink, read_already));
    return std::move(sink.all);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view picture(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string whole = read_all(picture, picture.size() + 1, false);
    check(read_all(picture, chunk, false) == whole);
    check(read_all(picture, chunk, true) == whole);
    const std::string all_packets = packets(picture, picture.size() + 1);
    check(packets(picture, chunk) == all_packets);
    // Passing over a packet read already (here the input's own first one, as a PDF's catalog
    // XMP is one of its packets) does not depend on the chunks, and only ever leaves text out.
    const std::string passed_over = packets(picture, chunk, picture);
    check(passed_over == packets(picture, picture.size() + 1, picture));
    check(passed_over.size() <= all_packets.size());
    return 0;
}
