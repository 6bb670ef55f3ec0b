// libFuzzer target: the Outlook data file reader (PST and OST stores, through libpff) on any
// bytes. No member may pass max_member_bytes, the text and the members handed out may not
// pass what the budget allows, the depth comes back as it went in, and once the sink asks to
// end nothing more may come.

#include "documents/pst_text.h"
#include "fuzz/member_harness.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reading_limits limits;
    limits.max_depth = 6;
    limits.max_store_items = 256;
    limits.max_member_bytes = 1 << 16;
    limits.max_total_bytes = 1 << 20;
    limits.max_html_bytes = 1 << 16;
    member_harness::read_twice(bytes, limits, read_pst_bytes);
    return 0;
}
