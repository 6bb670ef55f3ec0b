// Two fuzz targets from one file (fuzz/CMakeLists.txt):
//  - fuzz_pdf_here (OZRA_FUZZ_PDF_HERE): poppler in the fuzzer's own process, so that a crash,
//    a loop or a memory blow-up of poppler on the input shows as one: what the helper process
//    of the program has to contain.
//  - fuzz_pdf: the reader as the program runs it, a helper process (ozra_pdf_text) per input;
//    poppler's failures must never reach the fuzzer, and the parent's side must hold its
//    promises: stopped exactly when the sink said stop, nothing handed over after that, no
//    helper left behind, the XMP it hands back within its bound, and the search of the
//    bytes for packets, which passes over that XMP, as the program runs it.
// Debian's poppler is built without coverage instrumentation, so fuzz_pdf_here feeds
// libFuzzer a coarse signal of its own: which of poppler's messages an input raised (numbers
// taken out), how many pages it had, how much text came out.

#include "documents/pdf_helper_protocol.h"
#include "documents/pdf_text.h"
#include "documents/xmp_packets.h"

#include <poppler-global.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

#ifdef OZRA_FUZZ_PDF_HERE
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t poppler_signal[1 << 12];

void mark(std::uint64_t h) {
    std::uint8_t& c = poppler_signal[h % sizeof poppler_signal];
    if (c < 255) {
        ++c;
    }
}

void note_message(const std::string& message, void*) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : message) {
        if (c < '0' || c > '9') {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    }
    mark(h);
}

unsigned bucket(std::size_t n) {
    unsigned b = 0;
    while (n > 0) {
        n >>= 1;
        ++b;
    }
    return b;
}
#endif

// Counts what it is given; says stop after stop_after pieces when that is not zero.
class counting_sink final : public text_sink {
public:
    explicit counting_sink(std::size_t stop_after) : m_stop_after(stop_after) {}
    bool text(std::string_view piece) override {
        if (stopped) {
            std::abort(); // handed text after saying stop
        }
        // An empty piece only lets the run answer the window while poppler works.
        if (piece.empty()) {
            return true;
        }
        ++pieces;
        bytes += piece.size();
        newlines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        if (m_stop_after != 0 && pieces >= m_stop_after) {
            stopped = true;
            return false;
        }
        return true;
    }
    std::size_t pieces = 0;
    std::size_t bytes = 0;
    std::size_t newlines = 0;
    bool stopped = false;

private:
    std::size_t m_stop_after;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
#ifdef OZRA_FUZZ_PDF_HERE
    static const bool quiet = (poppler::set_debug_error_function(note_message, nullptr), true);
    (void)quiet;
    counting_sink sink(0);
    if (!pdf_text_internals::read_pdf_here(bytes, sink)) {
        std::abort(); // the sink never says stop
    }
    mark(0x9e3779b97f4a7c15ULL + sink.newlines);
    mark(0xc2b2ae3d27d4eb4fULL + bucket(sink.bytes));
#else
    // One input in four also checks the stop: after the first piece.
    counting_sink sink(size > 0 && data[0] % 4 == 0 ? 1 : 0);
    reading_limits limits;
    limits.max_document_time = std::chrono::seconds(1);
    std::string xmp = "left from before";
    const pdf_outcome outcome = read_pdf_text(bytes, sink, limits, &xmp);
    if ((outcome == pdf_outcome::stopped) != sink.stopped) {
        std::abort(); // stopped exactly when the sink said stop
    }
    if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
        std::abort(); // a helper left running or unreaped
    }
    if (xmp.size() > pdf_helper::max_xmp_frame || xmp == "left from before") {
        std::abort(); // the XMP handed back is bounded, and never a leftover of the caller's
    }
    memory_source raw(bytes, 4096);
    counting_sink packets(0);
    if (!read_xmp_packets(raw, packets, xmp)) {
        std::abort(); // the sink never says stop
    }
#endif
    return 0;
}
