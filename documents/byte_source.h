#pragma once

#include "pipeline/document_reader.h"

#include <cstddef>
#include <optional>
#include <string_view>

// Bytes read once from start to end, a chunk at a time: a file, a member of an archive,
// the decoded body of a mail part. Readers of the formats inside take their input as this,
// so a member is read as it is unpacked, never held whole unless its format needs it.
class byte_source {
public:
    virtual ~byte_source() = default;
    // The next chunk, valid until the next call: empty at the end, std::nullopt on a read error.
    virtual std::optional<std::string_view> next() = 0;
};

// The bytes of a text in memory (which must outlive it), handed out in chunks of at most chunk bytes.
class memory_source final : public byte_source {
public:
    explicit memory_source(std::string_view bytes, std::size_t chunk = std::size_t{1} << 16) noexcept
        : m_rest(bytes), m_chunk(chunk == 0 ? 1 : chunk) {}
    std::optional<std::string_view> next() override {
        const std::string_view piece = m_rest.substr(0, m_chunk);
        m_rest.remove_prefix(piece.size());
        return piece;
    }

private:
    std::string_view m_rest;
    std::size_t m_chunk;
};

// Hands every chunk of in to out, in order: true at the end of in (a read error ends what
// can be read too), false when out asked to end.
inline bool pass_on(byte_source& in, text_sink& out) {
    for (;;) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty()) {
            return true;
        }
        if (!out.text(*chunk)) {
            return false;
        }
    }
}
