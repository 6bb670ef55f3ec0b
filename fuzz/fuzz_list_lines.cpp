// libFuzzer target: the reader of saved lists, fed in chunks against fed whole, and every
// address it takes checked to be a whole line that the scanner finds alone.

#include "core/list_lines.h"
#include "core/module1.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

struct reading {
    std::vector<std::string> addresses;
    std::uint64_t bad_line = 0;
    bool good = false;
};

// Feeds text in pieces of step bytes, the last one perhaps shorter, and feeds no more once a piece
// is refused. A step of 0 would never advance.
reading read(std::string_view text, std::size_t step) {
    list_line_reader reader;
    email_batch out;
    bool good = true;
    for (std::size_t at = 0; at < text.size() && good; at += step) {
        good = reader.feed(text.substr(at, step), out);
    }
    // finish stands on the left so that it runs even after a refused feed; the other way round, &&
    // would skip it.
    good = reader.finish(out) && good;
    reading r;
    for (std::size_t i = 0; i < out.size(); ++i) {
        r.addresses.emplace_back(out[i]);
    }
    r.bad_line = reader.bad_line();
    r.good = good;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // From 1 to 64, never 0: a first byte of 63 gives 64, and 64 gives 1 again.
    const std::size_t step = std::size_t{data[0]} % 64 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // One more than the length makes a single feed; an empty text gets none, only finish.
    const reading whole = read(text, text.size() + 1);
    const reading chunked = read(text, step);
    check(whole.addresses == chunked.addresses);
    check(whole.bad_line == chunked.bad_line);
    // A bad_line of 0 has to mean that no line was refused, in agreement with good.
    check(whole.good == chunked.good && whole.good == (whole.bad_line == 0));
    for (const std::string& address : whole.addresses) {
        const std::vector<std::string> found = module1::extract_emails(std::string_view(address));
        // Exactly one find, equal to the input, rules out an address with extra characters around
        // it or two run together.
        check(found.size() == 1 && found[0] == address);
        check(address.find('\n') == std::string::npos && address.find('\r') == std::string::npos);
    }
    return 0;
}
