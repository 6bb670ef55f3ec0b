/*
 * Publishes sets of the list's addresses that never change: refresh fills a new one unlocked and
 * swaps the pointer under the mutex, so current waits only briefly.
 */
#include "pipeline/known_addresses.h"

#include <absl/hash/hash.h>

#include <algorithm>
#include <utility>

std::size_t known_addresses::text_hash::of(std::string_view s) noexcept {
    return absl::Hash<std::string_view>{}(s);
}

std::shared_ptr<const known_addresses::snapshot> known_addresses::current() const {
    const std::lock_guard lock(m_mutex);
    return m_current;
}

void known_addresses::refresh(const std::vector<std::string>& list, std::uint64_t generation, std::size_t missed) {
    m_missed += missed;
    const bool moved = !m_current || m_current->generation != generation;
    // After 10000 entries, growth counts from 10000 + 5000 + 4096 = 19096; the constant spares
    // short lists constant rebuilding.
    const bool grown = list.size() >= m_listed + m_listed / 2 + 4096;
    const bool stale = m_missed >= list.size() / 4 + 4096;
    // Past k_most a rebuild would copy the same leading entries, so only a new generation prompts
    // one.
    if (!moved && (m_listed >= k_most || (!grown && !stale))) {
        return;
    }
    m_missed = 0;
    auto next = std::make_shared<snapshot>();
    next->generation = generation;
    const std::size_t n = std::min(list.size(), k_most);
    next->addresses.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].empty()) {
            next->addresses.insert(list[i]);
        }
    }
    m_listed = list.size();
    // Outlives the lock, so freeing a large set does not hold up workers.
    std::shared_ptr<const snapshot> old;
    {
        const std::lock_guard lock(m_mutex);
        old = std::exchange(m_current, std::move(next));
    }
    // The old snapshot goes here, or with the last worker still reading it.
}
