#include "documents/vcard_text.h"

#include "core/ascii_case.h"
#include "documents/charset_text.h"
#include "documents/mailto_link.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

// An unfolded line is held to be decoded up to this size; the rest of a longer one goes on as
// its bytes, so that a hostile file costs no more memory than this.
constexpr std::size_t k_max_line = std::size_t{1} << 20;
// Text is handed on in pieces of about this size.
constexpr std::size_t k_piece = std::size_t{64} << 10;

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower_ascii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Where the value of a property line begins: after the first ":" outside double quotes (a
// parameter value may be quoted and hold a colon); npos when there is none.
std::size_t value_colon(std::string_view line) noexcept {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The parameters of a property, split at ";" outside double quotes; the first is the name.
std::vector<std::string_view> split_parameters(std::string_view head) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"') {
            quoted = !quoted;
        } else if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts.push_back(head.substr(from, i - from));
            from = i + 1;
        }
    }
    return parts;
}

std::string unquoted(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        s = s.substr(1, s.size() - 2);
    }
    return std::string(s);
}

std::string quoted_printable_decoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The escapes of text values: "\n" and "\N" a line break, "\," "\;" "\:" "\\" the character.
std::string unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out.push_back(c == 'n' || c == 'N' ? '\n' : c);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// What the parameters of one property say about its value.
struct value_form {
    bool quoted_printable = false;
    bool binary = false;
    std::string charset;
};

value_form form_of(const std::vector<std::string_view>& parameters) {
    value_form form;
    for (std::size_t i = 1; i < parameters.size(); ++i) {
        const std::string_view p = parameters[i];
        const std::size_t equals = p.find('=');
        const std::string_view key = equals == std::string_view::npos ? std::string_view() : p.substr(0, equals);
        const std::string value = unquoted(equals == std::string_view::npos ? p : p.substr(equals + 1));
        // vCard 2.1 names an encoding without "ENCODING=".
        if (key.empty() || iequals(key, "encoding")) {
            if (iequals(value, "quoted-printable")) {
                form.quoted_printable = true;
            } else if (iequals(value, "b") || iequals(value, "base64")) {
                form.binary = true;
            }
        } else if (iequals(key, "charset")) {
            form.charset = value;
        }
    }
    return form;
}

class vcard_reader {
public:
    explicit vcard_reader(text_sink& out) : m_out(out) {}

    bool take(std::string_view chunk) {
        for (const char c : chunk) {
            if (!take_byte(c)) {
                return false;
            }
        }
        return true;
    }

    bool finish() {
        end_line();
        return send() && m_out.text("\n");
    }

private:
    bool take_byte(char c) {
        if (m_at_line_start) {
            m_at_line_start = false;
            if ((c == ' ' || c == '\t') && m_has_line) {
                // A folded line: the fold and the one blank after it are taken out.
                if (quoted_printable_soft_break()) {
                    m_line.pop_back();
                }
                return true;
            }
            if (quoted_printable_soft_break()) {
                m_line.pop_back(); // vCard 2.1 continues a quoted-printable value without a blank
            } else if (!end_line()) {
                return false;
            }
            m_has_line = true;
        }
        if (c == '\n') {
            if (!m_raw && !m_line.empty() && m_line.back() == '\r') {
                m_line.pop_back();
            }
            m_at_line_start = true;
            return true;
        }
        if (m_raw) {
            m_text.push_back(c);
            return send_if_full();
        }
        m_line.push_back(c);
        if (m_line.size() > k_max_line) {
            m_raw = true;
            m_text += m_line;
            m_line.clear();
            return send_if_full();
        }
        return true;
    }

    bool quoted_printable_soft_break() const {
        if (m_raw || m_line.empty() || m_line.back() != '=') {
            return false;
        }
        const std::size_t colon = value_colon(m_line);
        return colon != std::string::npos &&
               form_of(split_parameters(std::string_view(m_line).substr(0, colon))).quoted_printable;
    }

    // The unfolded line at hand, decoded into the text.
    bool end_line() {
        if (m_raw) {
            m_raw = false;
            m_text.push_back('\n');
        } else if (m_has_line) {
            property(m_line);
        }
        m_line.clear();
        m_has_line = false;
        return send_if_full();
    }

    void property(std::string_view line) {
        if (line.substr(0, 3) == "\xEF\xBB\xBF") {
            line.remove_prefix(3); // a UTF-8 mark before the first line
        }
        const std::size_t colon = value_colon(line);
        if (colon == std::string_view::npos) {
            m_text.append(line);
            m_text.push_back('\n');
            return;
        }
        const std::vector<std::string_view> parameters = split_parameters(line.substr(0, colon));
        const std::string_view name = parameters.front();
        if (iequals(name, "begin") || iequals(name, "end") || iequals(name, "version")) {
            return;
        }
        append_parameter_values(parameters);
        const value_form form = form_of(parameters);
        if (form.binary) {
            return;
        }
        const std::string value = decoded_value(line.substr(colon + 1), form);
        if (istarts_with(value, "mailto:")) {
            m_text += mailto_addresses(std::string_view(value).substr(7));
        } else {
            m_text += value;
            m_text.push_back('\n');
        }
    }

    // A parameter may hold an address too (iCalendar's EMAIL=, a CN that is one): the value of
    // each but the first (the property's name), a line each.
    void append_parameter_values(const std::vector<std::string_view>& parameters) {
        for (std::size_t i = 1; i < parameters.size(); ++i) {
            const std::size_t equals = parameters[i].find('=');
            if (equals != std::string_view::npos) {
                m_text += unquoted(parameters[i].substr(equals + 1));
                m_text.push_back('\n');
            }
        }
    }

    // The value raw of a property in form, decoded from quoted-printable and its charset as
    // the form says, then unescaped.
    static std::string decoded_value(std::string_view raw, const value_form& form) {
        std::string value(raw);
        if (form.quoted_printable) {
            value = quoted_printable_decoded(value);
        }
        if (!form.charset.empty()) {
            charset_decoder decoder(form.charset);
            std::string utf8;
            decoder.decode(value, utf8);
            decoder.finish(utf8);
            value.swap(utf8);
        }
        return unescaped(value);
    }

    bool send_if_full() { return m_text.size() < k_piece || send(); }

    bool send() {
        const bool going = m_text.empty() || m_out.text(m_text);
        m_text.clear();
        return going;
    }

    text_sink& m_out;
    std::string m_line; // the unfolded line at hand, its line break left out
    bool m_has_line = false;
    bool m_at_line_start = true;
    bool m_raw = false; // the line at hand outgrew k_max_line and goes on as its bytes
    std::string m_text; // text not handed on yet
};

} // namespace

bool looks_like_vcard(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        head.remove_prefix(3);
    }
    while (!head.empty() && (head.front() == '\r' || head.front() == '\n' || head.front() == ' ')) {
        head.remove_prefix(1);
    }
    return istarts_with(head, "begin:vcard") || istarts_with(head, "begin:vcalendar");
}

bool read_vcard_text(byte_source& in, text_sink& out, const reading_limits&) {
    vcard_reader reader(out);
    for (;;) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty()) {
            break;
        }
        if (!reader.take(*chunk)) {
            return false;
        }
    }
    return reader.finish();
}
