#pragma once

#include "documents/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The tokens of an RTF file: what the reader of its text is made of, apart from what that
// reader makes of them.
struct rtf_token {
    enum class kind {
        end,            // the bytes have ended (or failed to read)
        group_open,     // "{"
        group_close,    // "}"
        control_word,   // "\word" or "\wordN"; its delimiting space is not text
        control_symbol, // "\" and one character that is not a letter: "\~", "\*", "\{"...
        hex_byte,       // "\'hh": one byte of text in the document's code page
        text,           // bytes of text in the document's code page, line breaks left out
        binary,         // the data of "\binN", skipped: only its length is told
    };
    kind type = kind::end;
    std::string_view word; // control_word: its letters; control_symbol: its character; text: the bytes
    bool has_parameter = false;
    std::int32_t parameter = 0; // control_word with has_parameter; hex_byte: the byte; binary: bytes skipped
};

// Cuts an RTF byte stream into tokens, a chunk of the source at a time: a token split between
// two chunks comes out the same as one inside a chunk. A run of text comes out in pieces of at
// most k_max_text bytes.
class rtf_tokenizer {
public:
    static constexpr std::size_t k_max_text = 4096;

    explicit rtf_tokenizer(byte_source& in) noexcept : m_in(in) {}

    // The next token, its views valid until the next call.
    rtf_token next();

private:
    // The byte at hand, -1 at the end; take() moves past it.
    int peek();
    void take() noexcept { ++m_at; }
    rtf_token control();
    // The byte that "\'" and two hex digits stand for, "\'" already taken: "?" when no hex
    // digit follows, the value of the one digit when a single one does.
    rtf_token hex_byte();
    // Reads the parameter of a control word into word, c the character after its name: an
    // optional "-" and digits, clamped to 32 bits; the character after them, not taken.
    int read_parameter(rtf_token& word, int c);
    rtf_token binary(std::int32_t length);

    byte_source& m_in;
    std::string_view m_chunk;
    std::size_t m_at = 0;
    bool m_ended = false;
    std::string m_word; // the letters of the control word or symbol at hand
    std::string m_text;
};
