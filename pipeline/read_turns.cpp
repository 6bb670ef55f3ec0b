#include "pipeline/read_turns.h"

#include <algorithm>
#include <cstring>

void read_turns::take() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_next_ticket++;
    m_passed.wait(lock, [this, ticket] { return m_serving == ticket; });
}

void read_turns::pass() {
    {
        const std::lock_guard lock(m_mutex);
        ++m_serving;
    }
    m_passed.notify_all();
}

turn_reader::turn_reader(std::unique_ptr<chunk_reader> inner, read_turns& turns)
    : m_inner(std::move(inner)), m_turns(turns) {}

turn_reader::~turn_reader() {
    close();
}

void turn_reader::end_turn() noexcept {
    if (m_in_turn) {
        m_in_turn = false;
        m_turns.pass();
    }
}

bool turn_reader::open(const std::string& path) {
    close();
    m_taking_turns = m_turns.on();
    if (!m_taking_turns) {
        return m_inner->open(path);
    }
    m_turns.take();
    m_in_turn = true;
    if (!m_inner->open(path)) {
        end_turn();
        return false;
    }
    // The head of the file, up to what a reader holds, in one turn; the rest, if any, is read
    // in the same turn as it is asked for.
    while (m_held.size() < k_held) {
        const std::optional<std::string_view> chunk = m_inner->next();
        if (!chunk) {
            m_failed = true;
            break;
        }
        if (chunk->empty()) {
            m_held_all = true;
            break;
        }
        m_held.insert(m_held.end(), chunk->begin(), chunk->end());
    }
    if (m_held_all || m_failed) {
        m_inner->close();
        end_turn();
    }
    return true;
}

std::optional<std::string_view> turn_reader::next() {
    return m_taking_turns ? read_on(file_reader::k_chunk_size) : m_inner->next();
}

std::optional<std::string_view> turn_reader::next_at_most(std::size_t bytes) {
    return m_taking_turns ? read_on(std::min(bytes, file_reader::k_chunk_size)) : m_inner->next_at_most(bytes);
}

std::optional<std::string_view> turn_reader::read_on(std::size_t most) {
    if (m_served < m_held.size()) {
        // In pieces no larger than the reader's own chunks, as the scan is used to.
        const std::size_t n = std::min(m_held.size() - m_served, most);
        const std::string_view chunk(m_held.data() + m_served, n);
        m_served += n;
        return chunk;
    }
    if (m_failed) {
        return std::nullopt;
    }
    if (m_held_all) {
        return std::string_view();
    }
    return m_inner->next();
}

bool turn_reader::seek(std::int64_t offset) {
    return !m_taking_turns && m_inner->seek(offset);
}

void turn_reader::close() noexcept {
    // Closing a reader with nothing open does nothing, so a file read whole in its turn,
    // closed then, is closed again here without harm.
    m_inner->close();
    end_turn();
    m_taking_turns = false;
    m_held.clear();
    m_served = 0;
    m_held_all = false;
    m_failed = false;
}
