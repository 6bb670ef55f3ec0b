/*
 * Decodes numbers, text and zlib data from bytes already in memory; the functions keep no state
 * between calls.
 */
#include "documents/metadata_bytes.h"

#include "documents/bom_text.h"

#include <zlib.h>

std::uint32_t big_endian(std::string_view s, std::size_t at, int bytes) noexcept {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // Earlier bytes move up by eight bits, so 01 02 gives 0x0102, or 258; nothing is checked
        // here, so at + bytes must lie within s.
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::string latin1_to_utf8(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // The top two bits go into the first byte and the low six into the second: 0xE9
            // becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::string_view s, bool little_endian) {
    bom_decoder decoder(little_endian ? bom_encoding::utf16_le : bom_encoding::utf16_be);
    std::string out;
    decoder.decode(s, out);
    decoder.finish(out);
    return out;
}

std::string inflated(std::string_view compressed, std::uint64_t cap) {
    std::string out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return out;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    char buffer[16384];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int r = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = sizeof buffer - z.avail_out;
        // Appended before r is looked at, so output made ahead of an error is kept. The loop goes
        // on only while out is below cap, so the subtraction cannot wrap: with a cap of 20000, a
        // second full buffer adds 3616 bytes.
        out.append(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(made, cap - out.size())));
        if (r != Z_OK || out.size() >= cap || made == 0) {
            break;
        }
    }
    inflateEnd(&z);
    return out;
}
