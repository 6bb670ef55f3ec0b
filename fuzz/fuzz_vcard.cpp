// libFuzzer target: the vCard and iCalendar reader on any bytes. The first byte of an input picks the chunk
// size; however the file is cut, its text must come out the same, in pieces of bounded size.

#include "documents/vcard_text.h"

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

std::string read_all(std::string_view file, std::size_t chunk) {
    memory_source in(file, chunk);
    collecting_sink sink;
    check(read_vcard_text(in, sink, reading_limits{}));
    return std::move(sink.all);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    check(read_all(file, chunk) == read_all(file, file.size() + 1));
    return 0;
}
