#include "documents/rtf_text.h"

#include "core/utf8.h"

#include "documents/charset_text.h"
#include "documents/mailto_link.h"
#include "documents/rtf_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text is handed on in pieces of about this size.
constexpr std::size_t k_piece = std::size_t{64} << 10;
// Groups nested deeper than this share the state of the deepest one kept: a hostile nest costs
// no more memory than this.
constexpr std::size_t k_max_groups = 1024;
// A field instruction longer than this is cut: a HYPERLINK target is far shorter.
constexpr std::size_t k_max_instruction = 8192;
// A \ucN fallback is never longer than a few characters.
constexpr int k_max_fallback = 16;

// Destinations that hold no text a person reads, whether or not they are marked with \*.
constexpr std::array<std::string_view, 19> k_hidden = {
    "fonttbl",           "colortbl", "stylesheet",   "listtable",
    "listoverridetable", "pict",     "themedata",    "colorschememapping",
    "datastore",         "xmlnstbl", "rsidtbl",      "generator",
    "latentstyles",      "revtbl",   "filetbl",      "objdata",
    "pgdsctbl",          "mmathPr",  "wgrffmtfilter"};

// Document properties whose text ends where their group ends.
constexpr std::array<std::string_view, 11> k_properties = {"author",  "title",    "subject",  "operator",
                                                           "company", "manager",  "keywords", "comment",
                                                           "doccomm", "category", "hlinkbase"};

template <std::size_t N> bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

struct group_state {
    bool hidden = false;      // nothing in it is text
    bool instruction = false; // a field instruction: read for its links only
    bool property = false;    // a document property: its end breaks the text
    int fallback = 1;         // \ucN: characters after \uN that stand in for it
};

class rtf_reader {
public:
    rtf_reader(byte_source& in, text_sink& out) : m_tokens(in), m_out(out) { m_groups.emplace_back(); }

    bool run() {
        for (;;) {
            const rtf_token t = m_tokens.next();
            if (t.type == rtf_token::kind::end) {
                break;
            }
            take(t);
            if (!m_going) {
                return false;
            }
        }
        flush_bytes();
        end_high_surrogate();
        return send() && m_out.text("\n");
    }

private:
    group_state& state() noexcept { return m_groups.back(); }
    std::string& target() noexcept { return state().instruction ? m_instruction : m_text; }

    void take(const rtf_token& t) {
        const bool starts_group = m_group_start;
        m_group_start = false;
        switch (t.type) {
        case rtf_token::kind::group_open:
            open_group();
            return;
        case rtf_token::kind::group_close:
            close_group();
            return;
        case rtf_token::kind::control_symbol:
            if (take_symbol(t, starts_group)) {
                return;
            }
            break;
        case rtf_token::kind::control_word:
            take_word(t);
            break;
        case rtf_token::kind::hex_byte:
            if (!skipped_fallback()) {
                text_byte(static_cast<char>(t.parameter));
            }
            break;
        case rtf_token::kind::text:
            text(t.word);
            break;
        case rtf_token::kind::binary:
            skipped_fallback();
            break;
        case rtf_token::kind::end:
            break;
        }
        m_starred = false;
    }

    // A control symbol. "\*" at the start of a group marks the destination it opens as one
    // to pass over unless it is known: true when it was that mark.
    bool take_symbol(const rtf_token& t, bool starts_group) {
        if (t.word == "*" && starts_group) {
            m_starred = true;
            m_group_start = true; // the destination's word comes next
            return true;
        }
        if (!skipped_fallback()) {
            symbol(t.word);
        }
        return false;
    }

    // A control word; after "\*", the destination it names: a field's instruction is read,
    // any other is hidden.
    void take_word(const rtf_token& t) {
        if (m_starred) {
            m_starred = false;
            if (t.word == "fldinst") {
                start_instruction();
            } else {
                state().hidden = true;
            }
            return;
        }
        word(t);
    }

    void open_group() {
        flush_bytes();
        m_fallback_left = 0;
        m_group_start = true;
        m_starred = false;
        if (m_groups.size() < k_max_groups) {
            m_groups.push_back(state());
            state().property = false;
        } else {
            ++m_too_deep;
        }
    }

    void close_group() {
        flush_bytes();
        m_fallback_left = 0;
        m_starred = false;
        if (m_too_deep > 0) {
            --m_too_deep;
            return;
        }
        if (m_groups.size() <= 1) {
            return; // a stray "}" after the document's end
        }
        const group_state closed = state();
        m_groups.pop_back();
        if (closed.instruction && !state().instruction) {
            end_instruction();
        }
        if (closed.property && !closed.hidden) {
            line_break();
        }
    }

    void start_instruction() {
        if (!state().hidden && !state().instruction) {
            state().instruction = true;
            m_instruction.clear();
        }
    }

    void end_instruction() {
        // Only a HYPERLINK's target is read; the other fields' codes are no text.
        const std::size_t at = m_instruction.find("HYPERLINK");
        if (at != std::string::npos) {
            std::string links;
            append_mailto_links(std::string_view(m_instruction).substr(at), links);
            if (!links.empty()) {
                line_break();
                m_text += links;
            }
        }
        m_instruction.clear();
    }

    void word(const rtf_token& t) {
        const std::string_view w = t.word;
        if (w == "u" && t.has_parameter) {
            unicode(t.parameter);
            return;
        }
        if (skipped_fallback()) {
            return;
        }
        if (w == "uc" && t.has_parameter) {
            state().fallback = std::clamp(t.parameter, 0, k_max_fallback);
        } else if (w == "fldinst") {
            start_instruction();
        } else if (is_one_of(w, k_hidden)) {
            state().hidden = true;
        } else if (is_one_of(w, k_properties)) {
            state().property = true;
        } else if (w == "ansicpg" && t.has_parameter) {
            set_code_page(t.parameter);
        } else if (w == "mac" || w == "pc" || w == "pca") {
            set_code_page(w == "mac" ? 10000 : w == "pc" ? 437 : 850);
        } else if (w == "par" || w == "line" || w == "row" || w == "cell" || w == "sect" || w == "page" ||
                   w == "nestcell" || w == "nestrow" || w == "lbr") {
            line_break();
        } else if (w == "tab") {
            visible("\t");
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            visible(" ");
        } else if (w == "lquote" || w == "rquote") {
            visible(w == "lquote" ? "\u2018" : "\u2019");
        } else if (w == "ldblquote" || w == "rdblquote") {
            visible(w == "ldblquote" ? "\u201C" : "\u201D");
        } else if (w == "emdash" || w == "endash") {
            visible(w == "emdash" ? "\u2014" : "\u2013");
        } else if (w == "bullet") {
            visible("\u2022");
        }
        // Any other word formats the text and leaves it whole.
    }

    void symbol(std::string_view s) {
        const char c = s.empty() ? '\0' : s.front();
        if (c == '{' || c == '}' || c == '\\') {
            text_byte(c);
        } else if (c == '~') {
            visible("\u00A0");
        } else if (c == '_') {
            visible("-");
        } else if (c == 'n') {
            line_break();
        }
        // "\-" (an optional hyphen) and the others are no text.
    }

    // Takes the next character of a \uN fallback when one is due.
    bool skipped_fallback() noexcept {
        if (m_fallback_left > 0) {
            --m_fallback_left;
            return true;
        }
        return false;
    }

    void text(std::string_view bytes) {
        while (m_fallback_left > 0 && !bytes.empty()) {
            bytes.remove_prefix(1);
            --m_fallback_left;
        }
        for (const char c : bytes) {
            text_byte(c);
        }
    }

    void text_byte(char c) {
        if (state().hidden) {
            return;
        }
        end_high_surrogate();
        m_bytes.push_back(c);
        if (m_bytes.size() >= k_piece) {
            flush_bytes();
        }
    }

    void unicode(std::int32_t n) {
        const std::uint32_t unit = static_cast<std::uint32_t>(n < 0 ? n + 65536 : n) & 0xFFFF;
        m_fallback_left = state().fallback;
        if (state().hidden) {
            return;
        }
        flush_bytes();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            end_high_surrogate();
            m_high = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_high != 0) {
                append_utf8(target(), 0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
                m_high = 0;
            } else {
                append_utf8(target(), 0xFFFD);
            }
            return;
        }
        end_high_surrogate();
        append_utf8(target(), unit);
        send_if_full();
    }

    void end_high_surrogate() {
        if (m_high != 0) {
            m_high = 0;
            append_utf8(target(), 0xFFFD);
        }
    }

    void visible(std::string_view utf8) {
        if (state().hidden) {
            return;
        }
        flush_bytes();
        end_high_surrogate();
        target() += utf8;
        send_if_full();
    }

    void line_break() {
        if (state().hidden || state().instruction) {
            return;
        }
        flush_bytes();
        end_high_surrogate();
        m_text.push_back('\n');
        send_if_full();
    }

    void set_code_page(int code_page) {
        flush_bytes();
        m_decoder = std::make_unique<charset_decoder>(code_page_charset(code_page));
    }

    // The 8-bit text gathered so far, decoded where it goes: a character of two bytes in a
    // code page of East Asia is written as two \'hh in a row, so they are decoded together.
    void flush_bytes() {
        if (m_bytes.empty()) {
            return;
        }
        std::string& to = target();
        m_decoder->decode(m_bytes, to);
        m_decoder->finish(to);
        m_bytes.clear();
        send_if_full();
    }

    void send_if_full() {
        if (m_instruction.size() > k_max_instruction) {
            m_instruction.resize(k_max_instruction);
        }
        if (m_text.size() >= k_piece) {
            send();
        }
    }

    bool send() {
        if (m_going && !m_text.empty()) {
            m_going = m_out.text(m_text);
        }
        m_text.clear();
        return m_going;
    }

    rtf_tokenizer m_tokens;
    text_sink& m_out;
    bool m_going = true;
    std::vector<group_state> m_groups; // never empty: the first is the state outside all groups
    std::size_t m_too_deep = 0;        // groups open beyond k_max_groups
    bool m_group_start = false;        // the last token opened a group
    bool m_starred = false;            // "{\*" was just read
    int m_fallback_left = 0;
    std::uint32_t m_high = 0; // a high surrogate of \uN waiting for its low half
    std::unique_ptr<charset_decoder> m_decoder = std::make_unique<charset_decoder>("CP1252");
    std::string m_bytes; // 8-bit text not decoded yet
    std::string m_text;  // UTF-8 not handed on yet
    std::string m_instruction;
};

} // namespace

bool looks_like_rtf(std::string_view head) {
    return head.substr(0, 5) == "{\\rtf";
}

bool read_rtf_text(byte_source& in, text_sink& out, const reading_limits&) {
    rtf_reader reader(in, out);
    return reader.run();
}
