/*
 * Recognises written-out "@" and "." by pure pointer matching inside bounds the caller gives, with
 * no state kept between calls and no allocation. next_candidate is a cheap filter that stops at
 * bytes which could begin an "@" form; match_at then decides whether one is really there and how
 * far it extends. The two dot matchers work from a given position, one to the right and one to the
 * left, and try brackets before the spaced word. Failure is a false or null result, so ordinary
 * text costs little more than the filter.
 */
#include "core/written_forms.h"

#include "core/rule_chars.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace written_forms {

namespace {

using rule_chars::is_blank;
using rule_chars::lower;

// At most this many blanks stand on one side of a form; more is layout, not an address.
constexpr int k_max_blanks = 3;

// Stops after three blanks even if more follow, so with four the returned pointer is still on a
// blank and a word or bracket test there fails. The count lets callers insist on at least one
// blank.
const char* skip_blanks(const char* p, const char* end, int& count) noexcept {
    count = 0;
    while (p < end && count < k_max_blanks && is_blank(*p)) {
        ++p, ++count;
    }
    return p;
}

const char* skip_blanks_back(const char* begin, const char* q, int& count) noexcept {
    count = 0;
    while (q > begin && count < k_max_blanks && is_blank(q[-1])) {
        --q, ++count;
    }
    return q;
}

// True when the letters of word (lower case) start at p, in any letter case.
bool word_at(const char* p, const char* end, const char* word) noexcept {
    const std::size_t n = std::strlen(word);
    // Needs p <= end: a negative difference would become a huge size_t and pass this test.
    if (static_cast<std::size_t>(end - p) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(word[i])) {
            return false;
        }
    }
    return true;
}

// '\0' means "not an opening bracket", which callers test before going on. Pairing by kind makes
// "[at)" fail.
char closer_of(char open) noexcept {
    return open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : '\0';
}

char opener_of(char close) noexcept {
    return close == ']' ? '[' : close == ')' ? '(' : close == '}' ? '{' : '\0';
}

// The end of "<open> word <close>" starting at p (blanks allowed inside), or nullptr.
const char* bracketed(const char* p, const char* end, const char* word) noexcept {
    const char close = p < end ? closer_of(*p) : '\0';
    if (close == '\0') {
        return nullptr;
    }
    int n = 0;
    const char* q = skip_blanks(p + 1, end, n);
    if (!word_at(q, end, word)) {
        return nullptr;
    }
    q = skip_blanks(q + std::strlen(word), end, n);
    return q < end && *q == close ? q + 1 : nullptr;
}

// The start of "<open> word <close>" ending just before q, or nullptr.
const char* bracketed_back(const char* begin, const char* q, const char* word) noexcept {
    const char open = q > begin ? opener_of(q[-1]) : '\0';
    if (open == '\0') {
        return nullptr;
    }
    int n = 0;
    const char* p = skip_blanks_back(begin, q - 1, n);
    const auto length = static_cast<std::ptrdiff_t>(std::strlen(word));
    // The length is checked first, so p - length is never formed before begin.
    if (p - begin < length || !word_at(p - length, p, word)) {
        return nullptr;
    }
    p = skip_blanks_back(begin, p - length, n);
    return p > begin && p[-1] == open ? p - 1 : nullptr;
}

// "&#64;", "&#064;", "&#x40;", "&#X0040;" and "&commat;": the end of the reference at p, or nullptr.
const char* reference(const char* p, const char* end) noexcept {
    // word_at supplies the length check that makes memcmp's eight bytes readable; memcmp then
    // insists on lower case, as entity names are case-sensitive.
    if (word_at(p, end, "&commat;") && std::memcmp(p, "&commat;", 8) == 0) {
        return p + 8;
    }
    if (end - p < 4 || p[1] != '#') {
        return nullptr;
    }
    const bool hex = lower(static_cast<unsigned char>(p[2])) == 'x';
    const char* q = p + (hex ? 3 : 2);
    unsigned value = 0;
    int digits = 0;
    // Eight digits bound the read and keep value within 32 bits even in hex (at most 0xFFFFFFFF).
    // "&#64;" gives 6 * 10 + 4 = 64, and "&#x0040;" gives 4 * 16 + 0 = 64, both 0x40.
    while (q < end && digits < 8 &&
           (hex ? rule_chars::is_hex(static_cast<unsigned char>(*q)) : (*q >= '0' && *q <= '9'))) {
        const unsigned d =
            *q <= '9' ? static_cast<unsigned>(*q - '0') : (lower(static_cast<unsigned char>(*q)) - 'a' + 10U);
        value = value * (hex ? 16U : 10U) + d;
        ++q, ++digits;
    }
    return digits > 0 && value == 0x40 && q < end && *q == ';' ? q + 1 : nullptr;
}

// The word form at c: a blank, then "at", then blanks and something else.
bool match_word_at(const char* begin, const char* c, const char* end, at_form& form) noexcept {
    if (!is_blank(*c) || !word_at(c + 1, end, "at")) {
        return false;
    }
    int n = 0;
    const char* last = skip_blanks(c + 3, end, n);
    // No blank after "at" means a longer word such as "attach"; a blank still at last means more
    // than three of them.
    if (n == 0 || last == end || is_blank(*last)) {
        return false;
    }
    // Starting from c + 1 counts the blank at c itself, so first takes in at most two blanks
    // before c.
    const char* first = skip_blanks_back(begin, c + 1, n);
    form = {first, last, at_kind::word};
    return true;
}

} // namespace

// Reads *c, so c must be below end. form is written only when the result is true.
bool match_at(const char* begin, const char* c, const char* end, at_form& form) noexcept {
    int n = 0;
    switch (*c) {
    case '@':
        form = {c, c + 1, at_kind::sign};
        return true;
    case '&':
        if (const char* last = reference(c, end)) {
            form = {c, last, at_kind::reference};
            return true;
        }
        return false;
    case '%':
        if (end - c >= 3 && c[1] == '4' && c[2] == '0') {
            form = {c, c + 3, at_kind::reference};
            return true;
        }
        return false;
    case '[':
    case '(':
    case '{':
        if (const char* last = bracketed(c, end, "at")) {
            // Blanks outside the brackets become part of the form, so "joe [at] site" leaves "joe"
            // and "site" touching it. The count in n is not used here.
            form = {skip_blanks_back(begin, c, n), skip_blanks(last, end, n), at_kind::bracket};
            return true;
        }
        return false;
    default:
        return match_word_at(begin, c, end, form);
    }
}

const char* next_candidate(const char* p, const char* until, const char* end) noexcept {
    const auto is_candidate = [end](const char* q) {
        const char c = *q;
        if (c == '@' || c == '&' || c == '%' || c == '[' || c == '(' || c == '{') {
            return true;
        }
        return is_blank(c) && q + 1 < end && (q[1] | 0x20) == 'a';
    };
#if defined(__SSE2__)
    const auto eq = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    // Seventeen bytes are needed because the second load starts at p + 1, to see the byte after
    // each of the sixteen.
    while (until - p >= 16 && end - p >= 17) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), _mm_set1_epi8(0x20));
        const __m128i marks =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(eq(v, '@'), eq(v, '&')), _mm_or_si128(eq(v, '%'), eq(v, '['))),
                         _mm_or_si128(eq(v, '('), eq(v, '{')));
        const __m128i blank_a = _mm_and_si128(_mm_or_si128(eq(v, ' '), eq(v, '\t')), eq(next, 'a'));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marks, blank_a)));
        if (mask != 0) {
            // The lowest set bit is the earliest byte, so text order is kept.
            return p + __builtin_ctz(mask);
        }
        p += 16;
    }
#endif
    for (; p < until; ++p) {
        if (is_candidate(p)) {
            return p;
        }
    }
    return until;
}

const char* match_dot_forward(const char* p, const char* end, bool spaced_allowed, bool& spaced) noexcept {
    int before = 0;
    int after = 0;
    const char* q = skip_blanks(p, end, before);
    // Brackets need no blanks around them, so they are tried before the spaced word and whatever
    // spaced_allowed says.
    if (const char* last = bracketed(q, end, "dot")) {
        spaced = false;
        return skip_blanks(last, end, after);
    }
    if (!spaced_allowed || before == 0 || !word_at(q, end, "dot")) {
        return nullptr;
    }
    const char* last = skip_blanks(q + 3, end, after);
    spaced = true;
    // Without a blank after it, "dot" may be the start of a word such as "dotted". spaced is
    // already set by then, so it means something only when the result is not null.
    return after > 0 ? last : nullptr;
}

// Walks leftwards, so after, the blanks between the word and q, is counted first, and before last.
const char* match_dot_backward(const char* begin, const char* q, bool spaced_allowed, bool& spaced) noexcept {
    int before = 0;
    int after = 0;
    const char* p = skip_blanks_back(begin, q, after);
    if (const char* first = bracketed_back(begin, p, "dot")) {
        spaced = false;
        return skip_blanks_back(begin, first, before);
    }
    // The distance test comes before p - 3 is used, so the word is never looked for ahead of
    // begin.
    if (!spaced_allowed || after == 0 || p - begin < 3 || !word_at(p - 3, p, "dot")) {
        return nullptr;
    }
    const char* first = skip_blanks_back(begin, p - 3, before);
    spaced = true;
    return before > 0 ? first : nullptr;
}

} // namespace written_forms
