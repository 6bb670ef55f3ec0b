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

// The first "@" in [p, end), or nullptr. An empty range may come from a view with no
// data at all, and memchr must not be handed a null pointer even for no bytes.
inline const char* find_at(const char* p, const char* end) noexcept {
    if (p == end) {
        return nullptr;
    }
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

#if defined(__SSE2__)
// One bit per byte of v, set for the address characters. Unsigned range tests are
// done as min(x - lo, n - 1) == x - lo, since SSE2 compares bytes only as signed.
inline unsigned address_mask(__m128i v) noexcept {
    const auto in_range = [](__m128i x, char lo, char count) {
        const __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8(lo));
        return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(count - 1))), shifted);
    };
    // OR 0x20 folds A-Z onto a-z and moves nothing else into a-z.
    const __m128i letters = in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
    const __m128i digits = in_range(v, '0', 10);
    const __m128i dash_dot = in_range(v, '-', 2);
    const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    const __m128i any = _mm_or_si128(_mm_or_si128(letters, digits), _mm_or_si128(dash_dot, underscore));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}

// 16 characters as 16 bytes that classify alike: a unit from 256 up saturates to 255
// (or, read as negative, to 0), neither of them an address character.
inline __m128i load16(const char* p) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i load16(const char16_t* p) noexcept {
    return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
}
#endif

// The end of the run of address characters that starts at p, at most `end`. Runs in
// mail text are short and their lengths vary, so a byte loop mispredicts its exit;
// sixteen characters a step do not.
template <class C> const C* run_end(const C* p, const C* end) noexcept {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const unsigned stops = ~address_mask(load16(p)) & 0xFFFFU;
        if (stops != 0) {
            return p + __builtin_ctz(stops);
        }
        p += 16;
    }
#endif
    while (p < end && is_address_char(*p)) {
        ++p;
    }
    return p;
}

// The start of the run of address characters that ends just before p, at least `bound`.
template <class C> const C* run_start(const C* p, const C* bound) noexcept {
#if defined(__SSE2__)
    while (p - bound >= 16) {
        const unsigned stops = ~address_mask(load16(p - 16)) & 0xFFFFU;
        if (stops != 0) {
            return p - 16 + (32 - __builtin_clz(stops));
        }
        p -= 16;
    }
#endif
    while (p > bound && is_address_char(p[-1])) {
        --p;
    }
    return p;
}

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// True when the runs [first, at) and (at, last) are both non-empty and neither is longer
// than max_side: a run longer than any real user or server name is a token, a key or a
// dump, not an address, and keeping it would let one file fill the list box.
template <class C> bool is_address(const C* first, const C* at, const C* last, std::size_t max_side) noexcept {
    const auto left = static_cast<std::size_t>(at - first);
    const auto right = static_cast<std::size_t>(last - at - 1);
    return left > 0 && right > 0 && left <= max_side && right <= max_side;
}

// What a scan of an unfinished text leaves open at its end: the text from `begin` on,
// holding the one "@" at `at` whose right run reaches the end (npos when there is
// none), or else just the trailing run of address characters.
struct open_tail {
    std::size_t begin;
    std::size_t at;
};

// Hands emit(first, last) every address of [begin, end) in the order of its "@"; a
// candidate with a side longer than max_side is dropped.
// With open_end, an "@" whose right run reaches `end` is left to the caller (in the
// returned tail), since the text may go on; otherwise `end` ends the text.
//
// Each character is walked at most twice, by the right walk of the "@" before it and
// the left walk of the "@" after it, because both walks stop at any "@"; so the scan
// is linear whatever the text holds, and the next search starts where the right
// walk stopped since no "@" lies inside the run it crossed.
template <class C, class Emit>
open_tail scan(const C* begin, const C* end, bool open_end, std::size_t max_side, Emit&& emit) {
    const C* from = begin;  // where the search for the next "@" resumes
    const C* bound = begin; // no left walk passes this: just after the last "@"
    while (const C* at = find_at(from, end)) {
        const C* first = run_start(at, bound);
        const C* last = run_end(at + 1, end);
        if (open_end && last == end) {
            // A bare "@" needs no left side kept: the text after it starts afresh.
            if (first == at) {
                return {static_cast<std::size_t>(at + 1 - begin), npos};
            }
            return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(at - begin)};
        }
        if (is_address(first, at, last, max_side)) {
            emit(first, last);
        }
        from = last;
        bound = at + 1;
    }
    const C* tail = open_end ? run_start(end, bound) : end;
    return {static_cast<std::size_t>(tail - begin), npos};
}

} // namespace scan_core
