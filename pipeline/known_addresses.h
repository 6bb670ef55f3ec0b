#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The addresses the list holds, as the workers of a file run see them while the run's own
// thread adds to the list: an address found here is a repeat for the merge, so a worker
// counts it and leaves it out, and the merge has far fewer addresses to look up. Workers
// read a snapshot that nobody changes, so they take no lock per address; the run makes a
// new one as the list grows by half again. A snapshot belongs to a generation of the list
// (list_generation()): its answers hold only while the list is still in that generation,
// since New or a reorder may take addresses out.
class known_addresses {
public:
    // An address with its hash, worked out once for every set it is looked up in.
    struct hashed {
        std::string_view text;
        std::size_t hash;
    };
    struct text_hash {
        using is_transparent = void;
        static std::size_t of(std::string_view s) noexcept;
        std::size_t operator()(std::string_view s) const noexcept { return of(s); }
        std::size_t operator()(const hashed& h) const noexcept { return h.hash; }
    };
    struct text_eq {
        using is_transparent = void;
        static std::string_view v(std::string_view s) noexcept { return s; }
        static std::string_view v(const hashed& h) noexcept { return h.text; }
        template <class A, class B> bool operator()(const A& a, const B& b) const noexcept { return v(a) == v(b); }
    };
    struct snapshot {
        std::uint64_t generation = 0;
        absl::flat_hash_set<std::string, text_hash, text_eq> addresses;
    };

    // A snapshot holds at most this many addresses, so its memory is bounded whatever the
    // list; what it leaves out the merge sorts out.
    static constexpr std::size_t k_most = std::size_t{1} << 20;

    // The latest snapshot; never null once refresh has run.
    std::shared_ptr<const snapshot> current() const;

    // The run's thread, after a merge: list is g_emails in generation, and missed the repeats
    // the merge found among the addresses the workers took for new. A new snapshot is made
    // when the generation moved, the list grew by half, or the repeats missed since the last
    // one cost the merge about as much as making a new one would.
    void refresh(const std::vector<std::string>& list, std::uint64_t generation, std::size_t missed = 0);

private:
    mutable std::mutex m_mutex; // guards m_current, the pointer, not what it points to
    std::shared_ptr<const snapshot> m_current;
    std::size_t m_listed = 0; // list entries the current snapshot was made from
    std::size_t m_missed = 0; // repeats the merge found since then that the snapshot did not know
};
