// libFuzzer target: the byte-order-mark reader on any bytes. The first byte of an input picks
// the chunk size; however the text is cut, it must decode to the same UTF-8, which must be
// valid UTF-8 (a text with a mark) or the bytes themselves (a text without one), handed over
// in pieces of bounded size. The decoder is also driven directly in each encoding, the
// input cut at points the second byte picks.

#include "documents/bom_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

class collecting_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        check(piece.size() <= (std::size_t{64} << 10));
        all.append(piece);
        return true;
    }
    std::string all;
};

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            cp = b & 0x07u;
        } else {
            return false;
        }
        if (i + n >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        const std::uint32_t least = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

std::string read_all(std::string_view text, std::size_t chunk) {
    memory_source in(text, chunk);
    collecting_sink sink;
    check(read_bom_text(in, sink));
    return std::move(sink.all);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t chunk = data[0] % 64 + 1;
    const std::size_t step = data[1] % 16 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string whole = read_all(text, text.size() + 1);
    check(read_all(text, chunk) == whole);
    const bom_mark mark = bom_of(text);
    if (mark.encoding == bom_encoding::none) {
        check(whole == text);
    } else {
        check(valid_utf8(whole));
        check(whole.size() <= 3 * text.size() + 3);
    }

    for (const bom_encoding encoding : {bom_encoding::utf8, bom_encoding::utf16_le, bom_encoding::utf16_be,
                                        bom_encoding::utf32_le, bom_encoding::utf32_be}) {
        bom_decoder at_once(encoding);
        std::string one;
        at_once.decode(text, one);
        at_once.finish(one);
        bom_decoder in_steps(encoding);
        std::string many;
        for (std::size_t at = 0; at < text.size(); at += step) {
            in_steps.decode(text.substr(at, step), many);
        }
        in_steps.finish(many);
        check(one == many);
        check(valid_utf8(one));
    }
    return 0;
}
