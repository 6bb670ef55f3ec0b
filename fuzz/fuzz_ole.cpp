// libFuzzer target: the OLE2 reader (Outlook messages, Word, Excel, PowerPoint 97-2003, their
// properties and embedded objects) on any bytes. No member may pass max_member_bytes, the
// text and the members handed out may not pass what the budget allows, and once the sink
// asks to end nothing more may come.

#include "documents/ole_text.h"
#include "fuzz/member_harness.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reading_limits limits;
    limits.max_depth = 6;
    limits.max_parts = 256;
    limits.max_member_bytes = 1 << 16;
    limits.max_total_bytes = 1 << 20;
    member_harness::read_twice(bytes, limits, read_ole_bytes);
    return 0;
}
