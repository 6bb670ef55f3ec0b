// libFuzzer target: the RTF reader on any bytes. The first byte of an input picks the chunk
// size; however the file is cut, its text must come out the same, in pieces of bounded size.

#include "documents/rtf_text.h"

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

std::string read_all(std::string_view rtf, std::size_t chunk) {
    memory_source in(rtf, chunk);
    collecting_sink sink;
    check(read_rtf_text(in, sink, reading_limits{}));
    return std::move(sink.all);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view rtf(reinterpret_cast<const char*>(data + 1), size - 1);
    check(read_all(rtf, chunk) == read_all(rtf, rtf.size() + 1));
    return 0;
}
