/*
 * Turns text in a named charset into UTF-8 through iconv, chunk by chunk. The constructor opens
 * the conversion, decode converts what it can and keeps a character cut off by the chunk's end in
 * m_pending, and finish settles that remainder once the input is over. When no conversion is open,
 * bytes pass through unchanged. A Windows code page number is mapped separately to a charset name.
 */
#include "documents/charset_text.h"

#include <cerrno>
#include <iconv.h>
#include <strings.h>

namespace {

// A multi-byte character is never longer than this in any charset iconv reads.
constexpr std::size_t k_max_unfinished = 8;
const std::string_view k_fffd = "\xEF\xBF\xBD";

bool is_utf8_already(const std::string& charset) noexcept {
    for (const char* same : {"utf-8", "utf8", "us-ascii", "ascii", "ansi_x3.4-1968", "cp65001"}) {
        if (strcasecmp(charset.c_str(), same) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

charset_decoder::charset_decoder(std::string_view charset) {
    const std::string name(charset);
    // A name with a NUL inside would be cut short by c_str() and could open another charset.
    if (name.empty() || is_utf8_already(name) || name.find('\0') != std::string::npos) {
        return;
    }
    const iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        m_iconv = cd;
    }
}

charset_decoder::~charset_decoder() {
    if (m_iconv != nullptr) {
        iconv_close(static_cast<iconv_t>(m_iconv));
    }
}

void charset_decoder::decode(std::string_view chunk, std::string& out) {
    if (m_iconv == nullptr) {
        out.append(chunk);
        return;
    }
    m_pending.append(chunk);
    char* in = m_pending.data();
    std::size_t in_left = m_pending.size();
    char buffer[4096];
    while (in_left > 0) {
        char* to = buffer;
        std::size_t to_left = sizeof buffer;
        const std::size_t r = iconv(static_cast<iconv_t>(m_iconv), &in, &in_left, &to, &to_left);
        out.append(buffer, sizeof buffer - to_left);
        // E2BIG only means buffer is full: iconv has moved in and in_left past what it converted,
        // so the loop goes on with an empty buffer.
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        if (errno == EINVAL && in_left < k_max_unfinished) {
            break; // the rest of the character comes with the next chunk
        }
        // A byte that begins no character: it stands for one that could not be read.
        out.append(k_fffd);
        // Skipping one byte guarantees progress, and the next byte is tried as a new start.
        ++in;
        --in_left;
    }
    // Only the in_left unread bytes stay: with 10 pending and 1 left, the first 9 go.
    m_pending.erase(0, m_pending.size() - in_left);
}

void charset_decoder::finish(std::string& out) {
    if (!m_pending.empty()) {
        out.append(k_fffd);
        m_pending.clear();
    }
    if (m_iconv != nullptr) {
        // Null arguments put iconv back in its initial shift state, which matters for stateful
        // charsets such as ISO-2022-JP.
        iconv(static_cast<iconv_t>(m_iconv), nullptr, nullptr, nullptr, nullptr);
    }
}

std::string code_page_charset(int code_page) {
    switch (code_page) {
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 50220:
        return "ISO-2022-JP";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    default:
        break;
    }
    // 28591 gives ISO-8859-1 and 28606 gives ISO-8859-16.
    if (code_page >= 28591 && code_page <= 28606) {
        return "ISO-8859-" + std::to_string(code_page - 28590);
    }
    if (code_page <= 0 || code_page > 65535) {
        return "CP1252";
    }
    return "CP" + std::to_string(code_page);
}
