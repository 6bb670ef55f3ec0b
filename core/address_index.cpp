/*
 * Hashes addresses and keeps a set of them, each with a slot number. A text of up to 28 bytes is
 * copied into its entry; a longer one goes to m_long and the entry holds a pointer to it, so the
 * two containers must be cleared together. Lookups by text and stored entries share address_hash,
 * which is how a text finds its entry.
 */
#include "core/address_index.h"

#include "core/address_hash.h"

namespace {

// The low half of a product does not depend on the high bits of its factors; folding the high half
// in brings them down.
std::uint64_t fold_multiply(std::uint64_t a, std::uint64_t b) noexcept {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Differs from one start to the next (address layout randomisation), so a file cannot
// be made to collide on purpose.
const std::uint64_t k_seed = reinterpret_cast<std::uintptr_t>(&k_seed) * 0x9E3779B97F4A7C15ULL;

std::uint64_t load64(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint64_t load32(const char* p) noexcept {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

} // namespace

// The last, partial word is read with overlapping loads, never byte by byte through the stack.
std::size_t address_hash(std::string_view s) noexcept {
    const char* p = s.data();
    std::size_t n = s.size();
    std::uint64_t h = k_seed ^ n;
    if (n >= 8) {
        // With 20 bytes, last is at 12: the loop loads at 0 and 8, and the final load at 12
        // overlaps the second by four bytes.
        const char* last = p + n - 8;
        while (p < last) {
            h = fold_multiply(h ^ load64(p), 0xBF58476D1CE4E5B9ULL);
            p += 8;
        }
        h = fold_multiply(h ^ load64(last), 0x94D049BB133111EBULL);
    } else if (n >= 4) {
        h = fold_multiply(h ^ (load32(p) << 32 | load32(p + n - 4)), 0x94D049BB133111EBULL);
    } else if (n > 0) {
        // One byte is read three times, two give 0, 1, 1 and three give 0, 1, 2; the length
        // already mixed into h tells "a" from "aaa".
        const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
        h = fold_multiply(h ^ (byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1)), 0x94D049BB133111EBULL);
    }
    return static_cast<std::size_t>(fold_multiply(h, 0x9E3779B97F4A7C15ULL));
}

std::pair<bool, std::uint32_t> address_index::insert(std::string_view s, std::uint32_t slot) {
    bool inserted = false;
    // The callback runs only when s is absent, so a repeat stores nothing and gets back the slot
    // of its first insertion.
    const auto it = m_set.lazy_emplace(s, [&](const auto& construct) {
        inserted = true;
        entry e{};
        e.slot = slot;
        if (s.size() <= entry::k_inline) {
            e.size = static_cast<std::uint32_t>(s.size());
            std::memcpy(e.text, s.data(), s.size());
        } else {
            const std::string* stored = &m_long.emplace_back(s);
            e.size = entry::k_long;
            // Copied bytewise because text is not aligned for a pointer; view() reads it back the
            // same way.
            std::memcpy(e.text, &stored, sizeof stored);
        }
        construct(e);
    });
    return {inserted, it->slot};
}

void address_index::clear() {
    m_set.clear();
    m_long.clear();
}

std::size_t address_index::entry_hash::operator()(std::string_view s) const noexcept {
    return address_hash(s);
}
