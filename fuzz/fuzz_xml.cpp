// libFuzzer target: the XML part reader on any bytes. Besides what the sanitizers
// and libFuzzer's memory and time limits catch, it checks the reader's promises: false exactly
// when the sink said stop and nothing handed over after that, no empty pieces, and the same
// text whether the part comes whole or in small chunks (the reader must not depend on where a
// chunk ends, nor let Qt's reader depend on it).

#include "documents/byte_source.h"
#include "documents/xml_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Keeps what it is given; says stop after stop_after pieces when that is not zero.
class keeping_sink final : public text_sink {
public:
    explicit keeping_sink(std::size_t stop_after) : m_stop_after(stop_after) {}
    bool text(std::string_view piece) override {
        if (stopped) {
            std::abort(); // handed text after saying stop
        }
        if (piece.empty()) {
            std::abort(); // empty pieces are noise for every sink
        }
        ++pieces;
        kept += piece;
        if (m_stop_after != 0 && pieces >= m_stop_after) {
            stopped = true;
            return false;
        }
        return true;
    }
    std::size_t pieces = 0;
    std::string kept;
    bool stopped = false;

private:
    std::size_t m_stop_after;
};

std::string read(std::string_view bytes, std::size_t chunk, std::size_t stop_after, bool& went_on, bool& stopped) {
    memory_source in(bytes, chunk);
    keeping_sink sink(stop_after);
    went_on = read_xml_text(in, sink);
    stopped = sink.stopped;
    return sink.kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool went_on = false;
    bool stopped = false;
    const std::string whole = read(bytes, size + 1, 0, went_on, stopped);
    if (!went_on) {
        std::abort(); // the sink never said stop
    }
    // A character reference or a declared entity stands for more than its own bytes, but Qt
    // bounds what one entity expands to; anything far beyond that is a runaway.
    if (whole.size() > 4096 * (size + 1)) {
        std::abort();
    }
    const std::size_t chunk = size > 0 ? 1 + data[size - 1] % 13 : 1;
    if (read(bytes, chunk, 0, went_on, stopped) != whole || !went_on) {
        std::abort(); // the text depends on where chunks end
    }
    // One input in four also checks the stop: after the first piece.
    if (size > 0 && data[0] % 4 == 0) {
        const std::string first = read(bytes, chunk, 1, went_on, stopped);
        if (went_on == stopped || (stopped && whole.compare(0, first.size(), first) != 0)) {
            std::abort(); // false exactly when the sink said stop, and the text so far as before
        }
    }
    return 0;
}
