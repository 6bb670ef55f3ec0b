#pragma once

#include "documents/byte_source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the readers of picture metadata share: a source read by count, and the conversions
// of the text their fields hold.

// The bytes of a source read by count, from start to end.
class byte_reader {
public:
    explicit byte_reader(byte_source& in) noexcept : m_in(in) {}

    // Appends the next n bytes to out; false when the source ends first.
    bool read(std::size_t n, std::string& out) {
        while (n > 0) {
            if (!fill()) {
                return false;
            }
            const std::size_t take = std::min(n, m_chunk.size());
            out.append(m_chunk.substr(0, take));
            m_chunk.remove_prefix(take);
            n -= take;
        }
        return true;
    }
    // Passes over the next n bytes; false when the source ends first.
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!fill()) {
                return false;
            }
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_chunk.size()));
            m_chunk.remove_prefix(take);
            n -= take;
        }
        return true;
    }
    // Hands bytes out again before the rest of the source.
    void put_back(std::string_view bytes) {
        m_back = std::string(bytes) + std::string(m_chunk);
        m_chunk = m_back;
    }
    // The next byte, -1 at the end.
    int byte() {
        if (!fill()) {
            return -1;
        }
        const auto b = static_cast<unsigned char>(m_chunk.front());
        m_chunk.remove_prefix(1);
        return b;
    }

private:
    bool fill() {
        while (m_chunk.empty()) {
            const std::optional<std::string_view> chunk = m_in.next();
            if (!chunk || chunk->empty()) {
                return false;
            }
            m_chunk = *chunk;
        }
        return true;
    }

    byte_source& m_in;
    std::string m_back;
    std::string_view m_chunk;
};

// The bytes of s from at, as a big-endian number of that many bytes (at most 4).
std::uint32_t big_endian(std::string_view s, std::size_t at, int bytes) noexcept;

// Latin-1 text as UTF-8.
std::string latin1_to_utf8(std::string_view s);

// UTF-16 text, in either byte order, as UTF-8.
std::string utf16_to_utf8(std::string_view s, bool little_endian);

// The zlib stream compressed, expanded up to cap bytes (a bomb is cut there); what there is of
// a damaged one.
std::string inflated(std::string_view compressed, std::uint64_t cap);
