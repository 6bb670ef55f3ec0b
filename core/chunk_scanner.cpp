#include "core/chunk_scanner.h"

#include "core/scan_core.h"

namespace {

std::size_t run_end(std::string_view s, std::size_t from) noexcept {
    return static_cast<std::size_t>(scan_core::run_end(s.data() + from, s.data() + s.size()) - s.data());
}

} // namespace

// Only the carry is ever copied; every chunk is scanned where it lies, so a file run
// costs one pass over its bytes.
void chunk_scanner::feed(std::string_view chunk, email_batch& out) {
    std::size_t from = 0;
    if (!m_carry.empty()) {
        from = settle_carry(chunk, out);
        if (from == std::string::npos) {
            return;
        }
    }
    const std::string_view rest = chunk.substr(from);
    const scan_core::open_tail tail =
        scan_core::scan(rest.data(), rest.data() + rest.size(), true, [&out](const char* first, const char* last) {
            out.push(std::string_view(first, static_cast<std::size_t>(last - first)));
        });
    m_carry.assign(rest.substr(tail.begin));
    m_at = tail.at == scan_core::npos ? std::string::npos : tail.at - tail.begin;
}

std::size_t chunk_scanner::settle_carry(std::string_view chunk, email_batch& out) {
    const std::size_t stop = run_end(chunk, 0);
    if (stop == chunk.size()) {
        m_carry.append(chunk);
        return std::string::npos;
    }
    // chunk[stop] ends the carried run, so the open "@" is settled now.
    const std::string_view carry(m_carry);
    std::string_view before = carry;
    if (m_at != std::string::npos) {
        if (m_at + 1 < carry.size() || stop > 0) {
            out.push(carry, chunk.substr(0, stop));
        }
        before = carry.substr(m_at + 1);
    }
    if (chunk[stop] == '@') {
        // This "@" has its left run in the carry and the chunk's head.
        const std::size_t last = run_end(chunk, stop + 1);
        const bool has_left = !before.empty() || stop > 0;
        if (last == chunk.size()) {
            if (has_left) {
                const std::size_t at = before.size() + stop;
                m_carry.erase(0, carry.size() - before.size());
                m_carry.append(chunk);
                m_at = at;
            } else {
                m_carry.assign(chunk.substr(stop + 1));
                m_at = std::string::npos;
            }
            return std::string::npos;
        }
        if (has_left && last > stop + 1) {
            out.push(before, chunk.substr(0, last));
        }
    }
    m_carry.clear();
    m_at = std::string::npos;
    return stop + 1;
}

void chunk_scanner::finish(email_batch& out) {
    if (m_at != std::string::npos && m_at + 1 < m_carry.size()) {
        out.push(m_carry);
    }
    reset();
}

void chunk_scanner::reset() noexcept {
    m_carry.clear();
    m_at = std::string::npos;
}
