#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Turns text in a named charset, handed over in chunks split anywhere (inside a multi-byte
// character too), into UTF-8 through iconv. A charset iconv does not know, or none, leaves the
// bytes as they are, which keeps every ASCII address in them; a byte that cannot be decoded
// becomes U+FFFD. It holds at most a few bytes of an unfinished character between chunks.
class charset_decoder {
public:
    explicit charset_decoder(std::string_view charset);
    ~charset_decoder();
    charset_decoder(const charset_decoder&) = delete;
    charset_decoder& operator=(const charset_decoder&) = delete;

    // Appends the UTF-8 of what chunk completes to out.
    void decode(std::string_view chunk, std::string& out);
    // Ends the text: an unfinished character at its end becomes U+FFFD.
    void finish(std::string& out);
    // Whether the bytes go on as they are (UTF-8, ASCII, or a charset iconv does not know).
    bool passes_through() const noexcept { return m_iconv == nullptr; }

private:
    void* m_iconv = nullptr; // an iconv_t
    std::string m_pending;
};

// The iconv name of a Windows code page number (as RTF's \ansicpg and \cpg give it): "CP1252",
// "MACINTOSH" for 10000, "UTF-8" for 65001...; "CP1252" for 0 or one out of range.
std::string code_page_charset(int code_page);
