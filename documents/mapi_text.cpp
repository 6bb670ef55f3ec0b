#include "documents/mapi_text.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>

namespace {

// Code page 1252 from 0x80 to 0x9F; the rest of it is Latin-1. Unassigned bytes map to U+FFFD.
constexpr std::array<char16_t, 32> k_cp1252_high = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The dictionary every compressed RTF starts from; CR LF are real bytes.
constexpr std::string_view k_rtf_prebuffer =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript "
    "\\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0\\blue0\r\n\\par "
    "\\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
static_assert(k_rtf_prebuffer.size() == 207);

std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

} // namespace

void append_utf16le(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size() / 2);
    char16_t high = 0; // a high surrogate waiting for its low half
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit >= 0xDC00 && unit < 0xE000 && high != 0) {
            append_utf8(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
            continue;
        }
        if (high != 0) {
            append_utf8(out, 0xFFFD);
            high = 0;
        }
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            append_utf8(out, 0xFFFD);
        } else if (unit != 0) {
            append_utf8(out, unit);
        }
    }
    if (high != 0) {
        append_utf8(out, 0xFFFD);
    }
}

void append_cp1252(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c == 0) {
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            append_utf8(out, c < 0xA0 ? k_cp1252_high[c - 0x80] : char32_t{c});
        }
    }
}

namespace {

// The RTF that the LZFu stream compressed holds from its header to end, at most cap bytes:
// literals and references into a dictionary of 4096 bytes that starts as the RTF prebuffer.
std::string expand_lzfu(std::string_view compressed, std::size_t end, std::size_t cap) {
    std::string out;
    std::array<char, 4096> dictionary{};
    std::copy(k_rtf_prebuffer.begin(), k_rtf_prebuffer.end(), dictionary.begin());
    std::size_t write = k_rtf_prebuffer.size();
    std::size_t at = 16;
    while (at < end && out.size() < cap) {
        const auto control = static_cast<unsigned char>(compressed[at++]);
        for (int bit = 0; bit < 8 && at < end && out.size() < cap; ++bit) {
            if ((control & (1U << bit)) == 0) {
                dictionary[write] = compressed[at++];
                out.push_back(dictionary[write]);
                write = (write + 1) % dictionary.size();
                continue;
            }
            if (at + 1 >= end) {
                return out;
            }
            const unsigned reference =
                static_cast<unsigned char>(compressed[at]) << 8 | static_cast<unsigned char>(compressed[at + 1]);
            at += 2;
            std::size_t offset = reference >> 4;
            const std::size_t length = (reference & 0xF) + 2;
            if (offset == write) {
                return out; // the end mark
            }
            // Byte by byte: a reference may overlap what it is writing.
            for (std::size_t i = 0; i < length && out.size() < cap; ++i) {
                dictionary[write] = dictionary[offset];
                out.push_back(dictionary[write]);
                write = (write + 1) % dictionary.size();
                offset = (offset + 1) % dictionary.size();
            }
        }
    }
    return out;
}

} // namespace

std::string decompress_rtf(std::string_view compressed, std::size_t max_bytes) {
    std::string out;
    if (compressed.size() < 16) {
        return out;
    }
    // The compressed size counts the bytes after its own field.
    const std::size_t end = std::min<std::size_t>(compressed.size(), std::size_t{le32(compressed, 0)} + 4);
    const std::uint32_t raw_size = le32(compressed, 4);
    const std::uint32_t type = le32(compressed, 8);
    if (type == 0x414C454D) { // "MELA": stored as it is
        return std::string(
            compressed.substr(16, std::min<std::size_t>({end - std::min<std::size_t>(end, 16), raw_size, max_bytes})));
    }
    if (type != 0x75465A4C) { // "LZFu"
        return out;
    }
    return expand_lzfu(compressed, end, std::min<std::size_t>(max_bytes, raw_size));
}

mapi_value mapi_value_of(std::uint16_t id, std::uint16_t type) {
    const std::uint16_t single = type & static_cast<std::uint16_t>(~k_mapi_multiple);
    if (single == k_mapi_string8 || single == k_mapi_unicode) {
        return id == k_pr_html ? mapi_value::html : mapi_value::text;
    }
    if (type == k_mapi_binary) {
        switch (id) {
        case k_pr_rtf_compressed:
            return mapi_value::rtf;
        case k_pr_html:
            return mapi_value::html;
        case k_pr_attach_data:
            return mapi_value::attachment;
        default:
            return mapi_value::skip;
        }
    }
    if (type == k_mapi_object && id == k_pr_attach_data) {
        return mapi_value::embedded;
    }
    return mapi_value::skip;
}

bool emit_mapi_text(std::uint16_t id, std::uint16_t type, std::string_view bytes, text_sink& out,
                    std::size_t max_bytes) {
    const std::uint16_t single = type & static_cast<std::uint16_t>(~k_mapi_multiple);
    std::string text;
    switch (mapi_value_of(id, type)) {
    case mapi_value::text:
    case mapi_value::html:
        if (single == k_mapi_unicode) {
            append_utf16le(bytes, text);
        } else if (single == k_mapi_string8) {
            append_cp1252(bytes, text);
        } else {
            // HTML kept as binary: its bytes are in the charset its own markup names.
            text.assign(bytes.substr(0, max_bytes));
        }
        break;
    case mapi_value::rtf:
        // The RTF as it is: its control words stand apart from the words of the text.
        text = decompress_rtf(bytes, max_bytes);
        break;
    default:
        return true;
    }
    if (text.empty()) {
        return true;
    }
    text.push_back('\n');
    return out.text(text);
}
