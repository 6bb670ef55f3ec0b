#pragma once

// The scanning loop shared by extract_emails and chunk_scanner; private to core.

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan_core {

// Indexed by the unsigned code of a character below 256; every entry from 128 up stays false.
inline constexpr std::array<bool, 256> k_address_chars = [] {
    std::array<bool, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) {
        t[c] = true;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[c] = true;
    }
    for (int c = '0'; c <= '9'; ++c) {
        t[c] = true;
    }
    t['_'] = true;
    t['-'] = true;
    t['.'] = true;
    return t;
}();

// True for an address character.
inline bool is_address_char(char c) noexcept {
    return k_address_chars[static_cast<unsigned char>(c)];
}
inline bool is_address_char(char16_t c) noexcept {
    return c < 128 && k_address_chars[c];
}

// The first "@" in [p, end), or nullptr.
inline const char* find_at(const char* p, const char* end) noexcept {
    return static_cast<const char*>(std::memchr(p, '@', static_cast<std::size_t>(end - p)));
}

// The first "@" in [p, end), or nullptr. 16-bit text has no memchr; the SSE2 loop keeps
// "@"-free stretches at memory speed.
inline const char16_t* find_at(const char16_t* p, const char16_t* end) noexcept {
#if defined(__SSE2__)
    const __m128i at = _mm_set1_epi16(u'@');
    auto load = [](const char16_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    while (end - p >= 32) {
        const __m128i a = _mm_cmpeq_epi16(load(p), at);
        const __m128i b = _mm_cmpeq_epi16(load(p + 8), at);
        const __m128i c = _mm_cmpeq_epi16(load(p + 16), at);
        const __m128i d = _mm_cmpeq_epi16(load(p + 24), at);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            break;
        }
        p += 32;
    }
    while (end - p >= 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(load(p), at));
        if (mask != 0) {
            return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
        }
        p += 8;
    }
#endif
    for (; p < end; ++p) {
        if (*p == u'@') {
            return p;
        }
    }
    return nullptr;
}

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// What a scan of an unfinished text leaves open at its end: the text from `begin` on,
// holding the one "@" at `at` whose right run reaches the end (npos when there is
// none), or else just the trailing run of address characters.
struct open_tail {
    std::size_t begin;
    std::size_t at;
};

// Hands emit(first, last) every address of [begin, end) in the order of its "@".
// With open_end, an "@" whose right run reaches `end` is left to the caller (in the
// returned tail), since the text may go on; otherwise `end` ends the text.
//
// Each character is walked at most twice, by the right walk of the "@" before it and
// the left walk of the "@" after it, because both walks stop at any "@"; so the scan
// is linear whatever the text holds, and the next search starts where the right
// walk stopped since no "@" lies inside the run it crossed.
template <class C, class Emit> open_tail scan(const C* begin, const C* end, bool open_end, Emit&& emit) {
    const C* from = begin;  // where the search for the next "@" resumes
    const C* bound = begin; // no left walk passes this: just after the last "@"
    while (const C* at = find_at(from, end)) {
        const C* first = at;
        while (first > bound && is_address_char(first[-1])) {
            --first;
        }
        const C* last = at + 1;
        while (last < end && is_address_char(*last)) {
            ++last;
        }
        if (open_end && last == end) {
            // A bare "@" needs no left side kept: the text after it starts afresh.
            if (first == at) {
                return {static_cast<std::size_t>(at + 1 - begin), npos};
            }
            return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(at - begin)};
        }
        if (first < at && last > at + 1) {
            emit(first, last);
        }
        from = last;
        bound = at + 1;
    }
    const C* tail = end;
    if (open_end) {
        while (tail > bound && is_address_char(tail[-1])) {
            --tail;
        }
    }
    return {static_cast<std::size_t>(tail - begin), npos};
}

} // namespace scan_core
