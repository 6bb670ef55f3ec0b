#pragma once

#include "documents/byte_source.h"
#include "documents/content_kind.h"
#include "pipeline/document_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Turns text in one encoding, handed over in chunks split anywhere (inside a code unit, a
// surrogate pair or a UTF-8 sequence), into UTF-8; whatever cannot be decoded becomes one
// U+FFFD per bad unit or sequence. It holds at most one unfinished character between chunks.
class bom_decoder {
public:
    explicit bom_decoder(bom_encoding encoding) noexcept : m_encoding(encoding) {}

    // Appends the UTF-8 of the characters chunk completes to out; an unfinished one is kept.
    void decode(std::string_view chunk, std::string& out);
    // Ends the text: an unfinished character left at its end becomes U+FFFD.
    void finish(std::string& out);

private:
    void decode_utf8(const unsigned char* p, const unsigned char* end, std::string& out);
    void decode_units(const unsigned char* p, const unsigned char* end, std::string& out);
    void utf8_byte(unsigned char b, std::string& out);
    void utf8_lead(unsigned char b, std::string& out);
    void code_unit16(std::uint16_t unit, std::string& out);
    void code_point(std::uint32_t cp, std::string& out);

    bom_encoding m_encoding;
    // The bytes of a UTF-16 or UTF-32 code unit not complete yet.
    unsigned char m_unit[4] = {};
    std::size_t m_unit_size = 0;
    // A UTF-16 high surrogate waiting for its low half; 0 for none.
    std::uint16_t m_high = 0;
    // A UTF-8 sequence begun: the code point so far, the continuation bytes still due and
    // the range the next one must fall in (which rules out overlong forms and surrogates).
    std::uint32_t m_cp = 0;
    int m_due = 0;
    unsigned char m_next_low = 0x80;
    unsigned char m_next_high = 0xBF;
};

// Reads the text from in, which starts with a byte-order mark, into out as UTF-8 without the
// mark, a piece of bounded size at a time whatever the size of in's chunks. Text that starts
// with no mark is handed over as its bytes. A read error ends the text where it happened.
// False when out asked to end.
bool read_bom_text(byte_source& in, text_sink& out);
