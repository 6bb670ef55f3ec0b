#pragma once

// The membership index that the merge keeps beside g_emails, with the slot each address is
// listed at; private to core.

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

class address_index {
public:
    static constexpr std::uint32_t k_no_slot = 0xFFFFFFFF;

    // Adds s unless it is already there; true when it was new.
    bool insert(std::string_view s) { return insert(s, k_no_slot).first; }
    // Adds s at slot unless it is already there: true when it was new, and the slot s is at.
    std::pair<bool, std::uint32_t> insert(std::string_view s, std::uint32_t slot);
    // The slot of s; k_no_slot when s is not there or was put there with none.
    std::uint32_t slot_of(std::string_view s) const {
        const auto it = m_set.find(s);
        return it == m_set.end() ? k_no_slot : it->slot;
    }
    // True when s is there.
    bool contains(std::string_view s) const { return m_set.contains(s); }
    // Takes s out, if it is there (a long one's text stays allocated until clear()).
    void erase(std::string_view s) { m_set.erase(s); }
    // Forgets every address.
    void clear();
    std::size_t size() const noexcept { return m_set.size(); }

private:
    // Nearly every address fits inside its entry, so a lookup compares it without a
    // second trip to memory; a longer one lives in m_long and the entry points to it.
    struct entry {
        static constexpr std::uint32_t k_long = 0xFFFFFFFF;
        static constexpr std::size_t k_inline = 28;
        std::uint32_t size;
        std::uint32_t slot;
        char text[k_inline];

        std::string_view view() const noexcept {
            if (size != k_long) {
                return {text, size};
            }
            const std::string* s = nullptr;
            std::memcpy(&s, text, sizeof s);
            return *s;
        }
    };
    struct entry_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
        std::size_t operator()(const entry& e) const noexcept { return (*this)(e.view()); }
    };
    struct entry_eq {
        using is_transparent = void;
        static std::string_view v(std::string_view s) noexcept { return s; }
        static std::string_view v(const entry& e) noexcept { return e.view(); }
        template <class A, class B> bool operator()(const A& a, const B& b) const noexcept { return v(a) == v(b); }
    };

    absl::flat_hash_set<entry, entry_hash, entry_eq> m_set;
    std::deque<std::string> m_long; // a deque never moves its strings, so entries may point at them
};
