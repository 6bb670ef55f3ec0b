// libFuzzer target: the fast scanner against the literal one (tests/core/oracle.cpp), and
// chunked scanning against whole scanning.

#include "core/chunk_scanner.h"
#include "core/module1.h"
#include "tests/core/oracle.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> to_vector(const email_batch& batch) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        list.emplace_back(batch[i]);
    }
    return list;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

// The first two bytes pick the chunk sizes (1 to 16, or 1 to 256), the third the longest
// side of an address (the program's own limit, or 1 to 16 so that inputs reach it); the
// rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t small = data[0] % 16 + 1;
    const std::size_t large = data[1] + 1U;
    const std::size_t max_side = data[2] < 128 ? module1::k_max_address_side : data[2] % 16 + 1U;
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    email_batch whole_batch;
    module1::extract_emails(std::string_view(bytes), whole_batch, max_side);
    const std::vector<std::string> whole = to_vector(whole_batch);
    check(whole == oracle::extract_emails(oracle::widen(bytes), max_side));

    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    email_batch units_batch;
    module1::extract_emails(std::u16string_view(units), units_batch, max_side);
    check(to_vector(units_batch) == oracle::extract_emails(units, max_side));

    chunk_scanner scanner(max_side);
    email_batch out;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < bytes.size(); ++i) {
        const std::size_t n = std::min(i % 2 == 0 ? small : large, bytes.size() - pos);
        scanner.feed(std::string_view(bytes).substr(pos, n), out);
        pos += n;
    }
    scanner.finish(out);
    check(to_vector(out) == whole);
    return 0;
}
