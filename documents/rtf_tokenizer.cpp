/*
 * Turns RTF bytes into one token per call of next(), which gathers plain bytes as text and lets
 * control() finish what a backslash starts. Input is seen through peek(), which fetches the next
 * chunk once the current one is used up, so a token may span chunks. take() only moves the
 * position, so it must follow a peek() that did not return -1. Words and text are gathered in
 * m_word and m_text, which later calls reuse.
 */
#include "documents/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace {

// Letters of a control word beyond this are not RTF: the word is cut there.
constexpr std::size_t k_max_word = 32;
// Digits of a parameter beyond this are read but no longer change it.
constexpr int k_max_digits = 10;

bool is_letter(int c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hex_value(int c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

rtf_token token(rtf_token::kind type, std::string_view word = {}, std::int32_t parameter = 0) noexcept {
    rtf_token t;
    t.type = type;
    t.word = word;
    t.parameter = parameter;
    return t;
}

} // namespace

int rtf_tokenizer::peek() {
    while (m_at >= m_chunk.size()) {
        if (m_ended) {
            return -1;
        }
        const std::optional<std::string_view> chunk = m_in.next();
        // An empty chunk ends the input just as a missing one does, and m_ended keeps the source
        // from being asked again.
        if (!chunk || chunk->empty()) {
            m_ended = true;
            m_chunk = {};
            m_at = 0;
            return -1;
        }
        m_chunk = *chunk;
        m_at = 0;
    }
    // Without the cast, a byte 0xFF could come out as -1 where char is signed and pass for the
    // end.
    return static_cast<unsigned char>(m_chunk[m_at]);
}

rtf_token rtf_tokenizer::next() {
    m_text.clear();
    for (;;) {
        const int c = peek();
        const bool special = c == -1 || c == '{' || c == '}' || c == '\\';
        // The special byte is not taken while text is pending, so the next call starts on it:
        // "ab\par" gives the text "ab", then the word "par".
        if (special && !m_text.empty()) {
            return token(rtf_token::kind::text, m_text);
        }
        if (c == -1) {
            return token(rtf_token::kind::end);
        }
        if (c == '{' || c == '}') {
            take();
            return token(c == '{' ? rtf_token::kind::group_open : rtf_token::kind::group_close);
        }
        if (c == '\\') {
            take();
            return control();
        }
        take();
        // Line breaks in RTF are only there to keep lines short: they are no text.
        if (c != '\r' && c != '\n') {
            m_text.push_back(static_cast<char>(c));
            if (m_text.size() >= k_max_text) {
                return token(rtf_token::kind::text, m_text);
            }
        }
    }
}

rtf_token rtf_tokenizer::control() {
    m_word.clear();
    int c = peek();
    if (c == -1) {
        return token(rtf_token::kind::end);
    }
    if (!is_letter(c)) {
        take();
        if (c == '\'') {
            return hex_byte();
        }
        // A "\" before a line break stands for a paragraph mark.
        m_word.push_back(c == '\r' || c == '\n' ? 'n' : static_cast<char>(c));
        // Before CR LF only the CR is taken here; next() drops the LF, so one break comes out.
        return token(rtf_token::kind::control_symbol, m_word);
    }
    // Letters past k_max_word are still taken, or they would show up as text. The loop leaves c at
    // the first character after the name.
    while (is_letter(c = peek())) {
        take();
        if (m_word.size() < k_max_word) {
            m_word.push_back(static_cast<char>(c));
        }
    }
    rtf_token word = token(rtf_token::kind::control_word, m_word);
    c = read_parameter(word, c);
    if (c == ' ') {
        take(); // the delimiter belongs to the word
    }
    // The delimiting space must be gone by now, because the data starts right after it. A zero or
    // negative length stays an ordinary word.
    if (m_word == "bin" && word.has_parameter && word.parameter > 0) {
        return binary(word.parameter);
    }
    return word;
}

rtf_token rtf_tokenizer::hex_byte() {
    const int high = hex_value(peek());
    // The byte that is no digit is left in place, so a "}" here still closes its group.
    if (high < 0) {
        return token(rtf_token::kind::hex_byte, {}, 0x3F);
    }
    take();
    const int low = hex_value(peek());
    if (low < 0) {
        return token(rtf_token::kind::hex_byte, {}, high);
    }
    take();
    return token(rtf_token::kind::hex_byte, {}, high * 16 + low);
}

int rtf_tokenizer::read_parameter(rtf_token& word, int c) {
    bool negative = false;
    if (c == '-') {
        take();
        negative = true;
        c = peek();
    }
    std::int64_t value = 0;
    int digits = 0;
    while (c >= '0' && c <= '9') {
        take();
        if (digits++ < k_max_digits) {
            value = value * 10 + (c - '0');
        }
        c = peek();
    }
    if (digits > 0) {
        word.has_parameter = true;
        value = negative ? -value : value;
        // Ten digits fit in 64 bits, so the clamp sees the true value: 9999999999 becomes
        // 2147483647.
        constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
        word.parameter = static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
    }
    return c;
}

rtf_token rtf_tokenizer::binary(std::int32_t length) {
    // Raw bytes, braces and backslashes among them: they must not be read as tokens.
    std::int32_t left = length;
    // peek() also refills the chunk, so n is at least 1. With length 10 and 4 bytes left in the
    // chunk, n is 4, then up to 6 from the next.
    while (left > 0 && peek() != -1) {
        const std::size_t n = std::min<std::size_t>(m_chunk.size() - m_at, static_cast<std::size_t>(left));
        m_at += n;
        left -= static_cast<std::int32_t>(n);
    }
    // When the input ends early, left is above 0 and the token tells only the bytes really
    // skipped.
    rtf_token skipped = token(rtf_token::kind::binary, {}, length - left);
    skipped.has_parameter = true;
    return skipped;
}
