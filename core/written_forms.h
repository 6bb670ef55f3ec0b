#pragma once

// The written-out forms of "@" and "." that people put on pages to keep harvesters off;
// private to core. Every matcher reads a bounded stretch (under 32 bytes) around where it
// starts, so a scan of chunks needs only that much more text on either side of a form.

namespace written_forms {

enum class at_kind {
    sign,      // "@"
    reference, // "&#64;", "&#x40;", "&commat;", "%40": stand exactly where "@" would
    bracket,   // "[at]", "(at)", "{at}", blanks allowed around and inside
    word,      // " at ": only with a written-out dot and a real domain, as prose is full of "at"
};

struct at_form {
    const char* first; // the first byte of the form, blanks around it included
    const char* last;  // one past its last byte
    at_kind kind;
};

// The longest bracketed or spaced run a matcher crosses, blanks included.
inline constexpr int k_max_form = 32;

// True when an "@" form starts at the candidate c (begin <= c < end), as found by next_candidate,
// and sets form; reads [c - 3, c + k_max_form) within [begin, end).
bool match_at(const char* begin, const char* c, const char* end, at_form& form) noexcept;

// The first candidate for an "@" form in [p, until): an "@", "&", "%", an opening bracket, or a
// blank before "a"/"A"; until when none is. Reads up to one byte past until, never past end.
const char* next_candidate(const char* p, const char* until, const char* end) noexcept;

// The end of a dot form ("[dot]", "(dot)", "{dot}", or " dot " when spaced_allowed) that starts
// at p, or nullptr; spaced tells whether it was the spaced word.
const char* match_dot_forward(const char* p, const char* end, bool spaced_allowed, bool& spaced) noexcept;

// The start of a dot form that ends just before q, or nullptr; as match_dot_forward.
const char* match_dot_backward(const char* begin, const char* q, bool spaced_allowed, bool& spaced) noexcept;

} // namespace written_forms
