#include "documents/xml_prelexer.h"

#include "core/ascii_case.h"

void xml_prelexer::take(std::string_view chunk, std::string& out) {
    for (const char b : chunk) {
        const unsigned char c = static_cast<unsigned char>(b);
        if (m_encoding == encoding::unknown) {
            learn_encoding(c);
        }
        if (m_encoding == encoding::utf8) {
            repair(c, out);
        } else {
            pass(c, out);
        }
    }
}

void xml_prelexer::finish(std::string& out) {
    if (m_need > 0) {
        m_need = 0;
        m_have = 0;
        replacement(out);
    }
}

// Decides the encoding from the first bytes: zero bytes or a byte order mark other than
// UTF-8's show UTF-16 or UTF-32; otherwise the XML declaration's encoding, or UTF-8 when it
// has none or there is no declaration. Decided before the first byte beyond ASCII (past a
// UTF-8 byte order mark) is repaired or passed.
void xml_prelexer::learn_encoding(unsigned char c) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    m_head.push_back(static_cast<char>(c));
    const std::string_view raw = m_head;
    if (raw.size() <= bom.size() && raw == bom.substr(0, raw.size())) {
        return;
    }
    const std::string_view head = raw.substr(0, bom.size()) == bom ? raw.substr(bom.size()) : raw;
    if (c == 0 || static_cast<unsigned char>(head[0]) >= 0xFE) {
        decide(encoding::other);
    } else if (head.size() >= 5 && head.substr(0, 5) == "<?xml") {
        const std::size_t end = head.find("?>");
        if (end != std::string_view::npos) {
            decide(declared_encoding(head.substr(0, end)));
        } else if (c >= 0x80 || head.size() >= 512) {
            decide(encoding::other); // no declaration, though it starts as one
        }
    } else if (c >= 0x80 || head.size() >= 5 || std::string_view("<?xml").substr(0, head.size()) != head) {
        decide(encoding::utf8);
    }
}

xml_prelexer::encoding xml_prelexer::declared_encoding(std::string_view declaration) {
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return encoding::utf8;
    }
    const std::size_t quote = declaration.find_first_of("\"'", at);
    const std::size_t close = quote == std::string_view::npos ? quote : declaration.find(declaration[quote], quote + 1);
    const std::string_view name =
        close == std::string_view::npos ? std::string_view() : declaration.substr(quote + 1, close - quote - 1);
    return iequals(name, "utf-8") || iequals(name, "utf8") || iequals(name, "us-ascii") ? encoding::utf8
                                                                                        : encoding::other;
}

void xml_prelexer::decide(encoding e) {
    m_encoding = e;
    std::string().swap(m_head);
}

// Checks c against the UTF-8 sequence it is in; the bytes of a sequence go on once it is
// whole, so that no chunk handed on ends inside one.
void xml_prelexer::repair(unsigned char c, std::string& out) {
    if (m_need > 0) {
        if (c >= m_low && c <= m_high) {
            m_sequence[m_have++] = c;
            m_low = 0x80;
            m_high = 0xBF;
            if (--m_need == 0) {
                for (std::size_t i = 0; i < m_have; ++i) {
                    pass(m_sequence[i], out);
                }
                m_have = 0;
            }
            return;
        }
        m_need = 0;
        m_have = 0;
        replacement(out);
    }
    begin_sequence(c, out);
}

// The lead bytes and the range of the byte after each, which rule out overlong forms,
// surrogates and code points beyond U+10FFFF.
void xml_prelexer::begin_sequence(unsigned char c, std::string& out) {
    if (c < 0x80) {
        pass(c, out);
    } else if (c >= 0xC2 && c <= 0xDF) {
        begin(c, 1, 0x80, 0xBF);
    } else if (c == 0xE0) {
        begin(c, 2, 0xA0, 0xBF);
    } else if (c == 0xED) {
        begin(c, 2, 0x80, 0x9F);
    } else if (c >= 0xE1 && c <= 0xEF) {
        begin(c, 2, 0x80, 0xBF);
    } else if (c == 0xF0) {
        begin(c, 3, 0x90, 0xBF);
    } else if (c >= 0xF1 && c <= 0xF3) {
        begin(c, 3, 0x80, 0xBF);
    } else if (c == 0xF4) {
        begin(c, 3, 0x80, 0x8F);
    } else {
        replacement(out);
    }
}

void xml_prelexer::begin(unsigned char lead, std::size_t need, unsigned char low, unsigned char high) {
    m_sequence[0] = lead;
    m_have = 1;
    m_need = need;
    m_low = low;
    m_high = high;
}

void xml_prelexer::replacement(std::string& out) {
    for (const unsigned char c : {0xEF, 0xBF, 0xBD}) {
        pass(c, out);
    }
}

void xml_prelexer::pass(unsigned char c, std::string& out) {
    if (m_state == state::content && c != '<' && m_run >= k_split_after && !m_in_reference && m_prev < 0x80 && m_cuts &&
        m_encoding == encoding::utf8) {
        out += k_cut;
        m_run = 0;
    }
    step(c);
    m_prev = c;
    out.push_back(static_cast<char>(c));
}

void xml_prelexer::step(unsigned char c) {
    switch (m_state) {
    case state::content:
        step_content(c);
        break;
    case state::open:
        step_open(c);
        break;
    case state::tag:
    case state::declaration:
        step_quoted(c);
        break;
    case state::bang:
        step_bang(c);
        break;
    case state::bang_dash:
        step_bang_dash(c);
        break;
    case state::comment:
        step_closing(c, '-');
        break;
    case state::cdata:
        step_closing(c, ']');
        break;
    case state::instruction:
        if (c == '>' && m_prev == '?') {
            m_state = state::content;
        }
        break;
    }
}

void xml_prelexer::step_content(unsigned char c) {
    if (c == '<') {
        m_state = state::open;
        m_run = 0;
        m_in_reference = false;
        return;
    }
    ++m_run;
    if (c == '&') {
        m_in_reference = true;
    } else if (c == ';') {
        m_in_reference = false;
    }
}

// The byte after "<".
void xml_prelexer::step_open(unsigned char c) {
    if (c == '!') {
        m_state = state::bang;
        m_matched = 0;
    } else if (c == '?') {
        m_state = state::instruction;
    } else {
        m_state = c == '>' ? state::content : state::tag;
        m_quote = 0;
    }
}

// Inside a tag or a declaration, whose quoted values may hold ">"; a "[" outside them opens
// the internal subset of a DOCTYPE.
void xml_prelexer::step_quoted(unsigned char c) {
    if (m_quote != 0) {
        m_quote = c == m_quote ? 0 : m_quote;
    } else if (c == '"' || c == '\'') {
        m_quote = c;
    } else if (c == '[' && m_state == state::declaration) {
        m_cuts = false;
    } else if (c == '>') {
        m_state = state::content;
    }
}

// After "<!": a comment, a CDATA section or a declaration.
void xml_prelexer::step_bang(unsigned char c) {
    constexpr std::string_view cdata_open = "[CDATA[";
    if (m_matched == 0 && c == '-') {
        m_state = state::bang_dash;
    } else if (m_matched < cdata_open.size() && c == static_cast<unsigned char>(cdata_open[m_matched])) {
        if (++m_matched == cdata_open.size()) {
            m_state = state::cdata;
            m_matched = 0;
        }
    } else {
        m_state = state::declaration;
        m_quote = 0;
        step(c);
    }
}

void xml_prelexer::step_bang_dash(unsigned char c) {
    if (c == '-') {
        m_state = state::comment;
        m_matched = 0;
    } else {
        m_state = state::declaration;
        m_quote = 0;
        step(c);
    }
}

// Inside a comment or a CDATA section, which end at two of repeated and a ">".
void xml_prelexer::step_closing(unsigned char c, unsigned char repeated) {
    if (c == '>' && m_matched >= 2) {
        m_state = state::content;
    }
    m_matched = c == repeated ? m_matched + 1 : 0;
}
