#include "documents/mail_text.h"

#include "documents/html_text.h"

#include <gmime/gmime.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// GMime's own parser is not used for the structure: it builds the whole tree of a message
// before it returns it, every part's content in memory unless its stream can seek (a
// byte_source cannot), and it cannot stop at a part count. The walk below keeps only the
// line at hand, the header field at hand and the boundaries of the open multiparts.

namespace {

// A line longer than this is handed on in pieces of this size: mail is made of lines, but a
// hostile one need not break its lines at all.
constexpr std::size_t k_max_piece = std::size_t{1} << 16;
// A header field longer than this is passed on raw instead of being held for decoding.
constexpr std::size_t k_max_field = std::size_t{1} << 16;
// Multiparts and enclosed messages nested deeper than this are read as plain text, so a
// hostile nest costs neither stack nor more than this many boundaries.
constexpr int k_max_nesting = 64;
// RFC 2046 allows 70 characters; longer ones still work, up to a line's length.
constexpr std::size_t k_max_boundary = 998;

void init_gmime() {
    // Never shut down: other threads may be reading mail until the program ends.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct gobject_unref {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
template <class T> using gobject_ptr = std::unique_ptr<T, gobject_unref>;

struct gfree {
    void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using gchar_ptr = std::unique_ptr<char, gfree>;

bool iequals(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) {
            return false;
        }
    }
    return true;
}

bool is_blank(char c) noexcept {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) noexcept {
    while (!s.empty() && (is_blank(s.front()) || s.front() == '\r' || s.front() == '\n')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Where the ":" of a header field is when line starts with one (a name of printable
// characters, perhaps blanks before the colon, as old mailers wrote), npos otherwise.
std::size_t field_colon(std::string_view line) noexcept {
    std::size_t i = 0;
    while (i < line.size() && line[i] > ' ' && line[i] < 127 && line[i] != ':') {
        ++i;
    }
    if (i == 0) {
        return std::string_view::npos;
    }
    while (i < line.size() && is_blank(line[i])) {
        ++i;
    }
    return i < line.size() && line[i] == ':' ? i : std::string_view::npos;
}

// One line of the mail, or one piece of a line longer than k_max_piece.
struct line_piece {
    std::string_view bytes; // with its line break, if it has one
    bool line_start = true;
    bool line_end = true;    // the line ends here (with a line break or with the bytes)
    bool after_blank = true; // the line before was empty, or there was none
};

// The line break that ends piece, if any ("\r\n" or "\n"; static storage).
std::string_view line_break(const line_piece& piece) noexcept {
    const std::string_view b = piece.bytes;
    if (!piece.line_end || b.empty() || b.back() != '\n') {
        return {};
    }
    return b.size() >= 2 && b[b.size() - 2] == '\r' ? std::string_view("\r\n") : std::string_view("\n");
}

std::string_view without_break(const line_piece& piece) noexcept {
    return piece.bytes.substr(0, piece.bytes.size() - line_break(piece).size());
}

// Cuts a byte_source into lines. A line inside one chunk is handed out in place; only a
// line that crosses chunks is copied, and never more than k_max_piece of it, so the
// pieces are the same whatever the chunks were.
class line_reader {
public:
    explicit line_reader(byte_source& in) noexcept : m_in(in) {}

    // The next piece, valid until the call after; nothing at the end of the bytes.
    std::optional<line_piece> next() {
        if (m_replay) {
            m_replay = false;
            return m_last;
        }
        if (m_carry_out) {
            m_carry.clear();
            m_carry_out = false;
        }
        for (;;) {
            if (m_carry.empty()) {
                if (!m_chunk.empty()) {
                    const std::size_t nl = m_chunk.substr(0, k_max_piece).find('\n');
                    if (nl != std::string_view::npos || m_chunk.size() >= k_max_piece) {
                        const std::size_t n = nl != std::string_view::npos ? nl + 1 : k_max_piece;
                        const std::string_view bytes = m_chunk.substr(0, n);
                        m_chunk.remove_prefix(n);
                        return hand_out(bytes, nl != std::string_view::npos);
                    }
                    m_carry.assign(m_chunk);
                    m_chunk = {};
                }
            } else if (!m_chunk.empty()) {
                const std::size_t room = k_max_piece - m_carry.size();
                const std::size_t nl = m_chunk.substr(0, room).find('\n');
                if (nl != std::string_view::npos || m_chunk.size() >= room) {
                    const std::size_t n = nl != std::string_view::npos ? nl + 1 : room;
                    m_carry.append(m_chunk.substr(0, n));
                    m_chunk.remove_prefix(n);
                    m_carry_out = true;
                    return hand_out(m_carry, nl != std::string_view::npos);
                }
                m_carry.append(m_chunk);
                m_chunk = {};
            }
            if (m_at_end) {
                if (m_carry.empty()) {
                    return std::nullopt;
                }
                m_carry_out = true;
                return hand_out(m_carry, true);
            }
            pull();
        }
    }

    // Makes the next call hand out the last piece again.
    void unread() noexcept { m_replay = true; }
    // The bytes ended with a read error rather than at their end.
    bool failed() const noexcept { return m_failed; }

private:
    void pull() {
        const std::optional<std::string_view> chunk = m_in.next();
        if (!chunk) {
            m_failed = true;
            m_at_end = true;
        } else if (chunk->empty()) {
            m_at_end = true;
        } else {
            m_chunk = *chunk;
        }
    }

    line_piece hand_out(std::string_view bytes, bool line_end) {
        m_last = line_piece{bytes, m_line_start, line_end, m_after_blank};
        m_after_blank = line_end && m_line_start && without_break(m_last).empty();
        m_line_start = line_end;
        return m_last;
    }

    byte_source& m_in;
    std::string_view m_chunk; // the unread rest of the source's current chunk
    std::string m_carry;      // the head of a line that crosses chunks
    bool m_carry_out = false; // m_carry was handed out and is to be cleared
    bool m_at_end = false;
    bool m_failed = false;
    bool m_replay = false;
    line_piece m_last;
    bool m_line_start = true;
    bool m_after_blank = true;
};

// A part's transfer decoding, then its conversion to UTF-8, through GMime's filters.
class decoder {
public:
    decoder(GMimeContentEncoding encoding, const char* charset) {
        switch (encoding) {
        case GMIME_CONTENT_ENCODING_BASE64:
        case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
        case GMIME_CONTENT_ENCODING_UUENCODE:
            add(g_mime_filter_basic_new(encoding, FALSE));
            break;
        default:
            break;
        }
        if (charset != nullptr && !is_utf8_already(charset)) {
            // A charset iconv does not know gives no filter: the bytes go on as they are,
            // which keeps every ASCII address in them.
            add(g_mime_filter_charset_new(charset, "UTF-8"));
        }
    }

    bool passes_through() const noexcept { return m_count == 0; }
    // The output for in, valid until the next call.
    std::string_view step(std::string_view in) { return run(in, false); }
    // What the filters still held at the end of the part.
    std::string_view finish() { return run({}, true); }

private:
    static bool is_utf8_already(std::string_view charset) noexcept {
        return iequals(charset, "utf-8") || iequals(charset, "utf8") || iequals(charset, "us-ascii") ||
               iequals(charset, "ascii");
    }

    void add(GMimeFilter* filter) {
        if (filter != nullptr) {
            m_filters[m_count++].reset(filter);
        }
    }

    std::string_view run(std::string_view in, bool complete) {
        static char nothing[1] = {};
        for (std::size_t i = 0; i < m_count; ++i) {
            // The filters only read their input (without prespace they copy before they
            // change anything), so the const_cast hands them nothing to write to.
            char* inbuf = in.empty() ? nothing : const_cast<char*>(in.data());
            char* out = nullptr;
            std::size_t outlen = 0;
            std::size_t outprespace = 0;
            if (complete) {
                g_mime_filter_complete(m_filters[i].get(), inbuf, in.size(), 0, &out, &outlen, &outprespace);
            } else {
                g_mime_filter_filter(m_filters[i].get(), inbuf, in.size(), 0, &out, &outlen, &outprespace);
            }
            in = outlen == 0 ? std::string_view() : std::string_view(out, outlen);
        }
        return in;
    }

    std::array<gobject_ptr<GMimeFilter>, 2> m_filters;
    std::size_t m_count = 0;
};

enum class mark { none, from, open, close };

// What a line is to the structure of the mail.
struct found_mark {
    mark kind = mark::none;
    std::size_t level = 0; // the multipart whose boundary it is
};

class part_source;

// Walks one mail (or one mbox) line by line: header fields are decoded into the sink,
// the structure is followed through boundaries, leaf parts are decoded as they are read.
class mail_walker {
public:
    mail_walker(byte_source& in, member_reader& members, text_sink& out, const reading_limits& limits)
        : m_lines(in), m_members(members), m_out(out), m_limits(limits) {}

    // The whole input; false when out or members asked to end.
    bool run();

    line_reader& lines() noexcept { return m_lines; }

    // Whether piece ends the part being read: a boundary of an open multipart, or in an
    // mbox a "From " line after an empty one.
    found_mark classify(const line_piece& piece) const noexcept {
        if (!piece.line_start) {
            return {};
        }
        if (m_mbox && piece.after_blank && piece.bytes.substr(0, 5) == "From ") {
            return {mark::from, 0};
        }
        if (!piece.line_end || m_frames.empty()) {
            return {};
        }
        std::string_view line = without_break(piece);
        if (line.size() < 2 || line[0] != '-' || line[1] != '-') {
            return {};
        }
        line.remove_prefix(2);
        // The innermost first: a line that closes an outer multipart ends the inner ones too.
        for (std::size_t level = m_frames.size(); level-- > 0;) {
            const std::string& boundary = m_frames[level].boundary;
            if (line.substr(0, boundary.size()) != boundary) {
                continue;
            }
            std::string_view rest = line.substr(boundary.size());
            const bool close = rest.substr(0, 2) == "--";
            if (close) {
                rest.remove_prefix(2);
            }
            if (trim(rest).empty()) {
                return {close ? mark::close : mark::open, level};
            }
        }
        return {};
    }

private:
    enum class ending { next_message, done, stopped };

    struct multipart_frame {
        std::string boundary;
        bool digest = false; // its parts are messages unless they say otherwise
        int depth = 0;
    };

    // The structural header fields of one entity, the others having gone to the sink.
    struct entity {
        std::string content_type;
        std::string encoding;
        std::string disposition;
    };

    enum class body_kind { multipart, message, text, html, member };

    struct body_plan {
        body_kind kind = body_kind::text;
        GMimeContentEncoding encoding = GMIME_CONTENT_ENCODING_DEFAULT;
        std::string charset;
        std::string name;
        std::string boundary;
        bool digest = false;
    };

    ending read_message();
    ending skip_message();
    bool read_headers(entity& e);
    bool emit_field(std::string_view field, entity& e);
    body_plan plan_body(const entity& e, bool digest_parent, int depth) const;
    bool read_text(const body_plan& plan);
    bool read_html(const body_plan& plan);
    bool read_member(const body_plan& plan);
    bool copy_until_mark();
    void skip_until_mark();
    bool copy_line();

    line_reader m_lines;
    member_reader& m_members;
    text_sink& m_out;
    const reading_limits& m_limits;
    bool m_mbox = false;
    std::vector<multipart_frame> m_frames;
    std::string m_field;
    std::string m_text;
};

// The decoded body of one leaf part, pulled line by line from the mail as it is read.
class part_source final : public byte_source {
public:
    part_source(mail_walker& walker, GMimeContentEncoding encoding, const char* charset, std::uint64_t cap)
        : m_walker(walker), m_encoding(encoding), m_decoder(encoding, charset), m_left(cap) {}

    std::optional<std::string_view> next() override {
        if (!m_queued.empty()) {
            const std::string_view queued = m_queued;
            m_queued = {};
            return limited(queued);
        }
        while (!m_ended && m_left > 0) {
            const std::optional<line_piece> piece = m_walker.lines().next();
            if (!piece || m_walker.classify(*piece).kind != mark::none) {
                if (piece) {
                    m_walker.lines().unread();
                } else {
                    m_failed = m_walker.lines().failed();
                }
                m_ended = true;
                const std::string_view rest = m_decoder.finish();
                if (!rest.empty()) {
                    return limited(rest);
                }
                break;
            }
            // The line break before a boundary belongs to the boundary (RFC 2046), so each
            // one is held until the line after it shows it was the part's own.
            const std::string_view held = m_eol;
            m_eol = line_break(*piece);
            std::string_view bytes = without_break(*piece);
            if (m_encoding == GMIME_CONTENT_ENCODING_UUENCODE && !m_eol.empty()) {
                // GMime's uudecoder takes a CR for data, and what it makes of it depends
                // on where its input was cut.
                m_eol = "\n";
            } else if (m_encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE && piece->line_end) {
                // Blanks at the end of a line are transport padding (RFC 2045), which GMime
                // keeps, so that "=" then a blank would not break the line softly.
                while (!bytes.empty() && is_blank(bytes.back())) {
                    bytes.remove_suffix(1);
                }
            }
            if (m_decoder.passes_through()) {
                if (held.empty()) {
                    if (!bytes.empty()) {
                        return limited(bytes);
                    }
                    continue;
                }
                m_queued = bytes;
                return limited(held);
            }
            m_joined.assign(held);
            m_joined.append(bytes);
            const std::string_view out = m_decoder.step(m_joined);
            if (!out.empty()) {
                return limited(out);
            }
        }
        if (m_failed) {
            return std::nullopt;
        }
        return std::string_view();
    }

private:
    std::string_view limited(std::string_view bytes) noexcept {
        if (bytes.size() >= m_left) {
            bytes = bytes.substr(0, static_cast<std::size_t>(m_left));
            m_left = 0;
            m_queued = {};
        } else {
            m_left -= bytes.size();
        }
        return bytes;
    }

    mail_walker& m_walker;
    GMimeContentEncoding m_encoding;
    decoder m_decoder;
    std::uint64_t m_left;
    std::string_view m_eol;
    std::string_view m_queued; // a line to hand out after its held line break went out
    std::string m_joined;
    bool m_ended = false;
    bool m_failed = false;
};

bool mail_walker::run() {
    const std::optional<line_piece> first = m_lines.next();
    if (!first) {
        return true;
    }
    m_mbox = first->bytes.substr(0, 5) == "From ";
    m_lines.unread();
    for (bool first_message = true;; first_message = false) {
        if (!first_message && !m_out.text("\n")) {
            return false;
        }
        // The envelope line names the sender, so it is text too.
        if (m_mbox && !copy_line()) {
            return false;
        }
        switch (read_message()) {
        case ending::stopped:
            return false;
        case ending::done:
            return true;
        case ending::next_message:
            break;
        }
    }
}

mail_walker::ending mail_walker::read_message() {
    m_frames.clear();
    std::size_t parts = 0;
    int depth = 0;
    bool digest_parent = false;
    for (;;) {
        // One entity (the message, a part, an enclosed message): header fields, then body.
        if (++parts > m_limits.max_parts) {
            return skip_message();
        }
        entity e;
        if (!read_headers(e)) {
            return ending::stopped;
        }
        const body_plan plan = plan_body(e, digest_parent, depth);
        bool read = true;
        switch (plan.kind) {
        case body_kind::message:
            ++depth;
            digest_parent = false;
            continue;
        case body_kind::multipart:
            m_frames.push_back({plan.boundary, plan.digest, depth});
            // The preamble: mail programs hide it, but a multipart whose boundary never
            // comes has all its text there.
            read = copy_until_mark();
            break;
        case body_kind::text:
            read = read_text(plan);
            break;
        case body_kind::html:
            read = read_html(plan);
            break;
        case body_kind::member:
            read = read_member(plan);
            break;
        }
        if (!read) {
            return ending::stopped;
        }
        // At a mark, or at the end: the mark says what comes next.
        for (;;) {
            const std::optional<line_piece> piece = m_lines.next();
            if (!piece) {
                return ending::done;
            }
            const found_mark found = classify(*piece);
            if (found.kind == mark::from) {
                m_lines.unread();
                return ending::next_message;
            }
            if (found.kind == mark::open) {
                m_frames.resize(found.level + 1);
                depth = m_frames[found.level].depth + 1;
                digest_parent = m_frames[found.level].digest;
                break;
            }
            // A close: the epilogue up to the next mark is text, as the preamble is.
            m_frames.resize(found.level);
            if (!m_out.text("\n") || !copy_until_mark()) {
                return ending::stopped;
            }
        }
    }
}

mail_walker::ending mail_walker::skip_message() {
    if (!m_mbox) {
        return ending::done;
    }
    while (const std::optional<line_piece> piece = m_lines.next()) {
        if (classify(*piece).kind == mark::from) {
            m_lines.unread();
            return ending::next_message;
        }
    }
    return ending::done;
}

bool mail_walker::read_headers(entity& e) {
    m_field.clear();
    bool in_field = false;
    bool raw = false; // the field outgrew k_max_field and goes on as it is
    const auto end_field = [&]() {
        bool ok = true;
        if (raw) {
            ok = m_out.text("\n");
        } else if (in_field) {
            ok = emit_field(m_field, e);
        }
        m_field.clear();
        in_field = false;
        raw = false;
        return ok;
    };
    const auto add = [&](std::string_view bytes) {
        if (raw) {
            return m_out.text(bytes);
        }
        if (m_field.size() + bytes.size() <= k_max_field) {
            m_field.append(bytes);
            return true;
        }
        raw = true;
        return m_out.text(m_field) && m_out.text(bytes);
    };
    while (const std::optional<line_piece> piece = m_lines.next()) {
        const std::string_view line = without_break(*piece);
        if (!piece->line_start) {
            if (!add(line)) {
                return false;
            }
            continue;
        }
        if (classify(*piece).kind != mark::none) {
            m_lines.unread();
            return end_field();
        }
        if (line.empty()) {
            return end_field(); // the empty line that ends the header
        }
        if (is_blank(line.front()) && in_field) {
            // A folded field: unfolding only takes the line break out.
            if (!add(line)) {
                return false;
            }
        } else if (field_colon(line) != std::string_view::npos) {
            if (!end_field()) {
                return false;
            }
            in_field = true;
            if (!add(line)) {
                return false;
            }
        } else {
            // Not a field: the header has ended without its empty line, and this is body.
            m_lines.unread();
            return end_field();
        }
    }
    return end_field();
}

bool mail_walker::emit_field(std::string_view field, entity& e) {
    const std::size_t colon = field_colon(field);
    const std::string_view name = trim(field.substr(0, colon));
    const std::string_view value = trim(field.substr(colon + 1));
    // The structure of the mail, not its text; a part's file name goes to members with it.
    if (iequals(name, "Content-Type")) {
        e.content_type = value;
        return true;
    }
    if (iequals(name, "Content-Transfer-Encoding")) {
        e.encoding = value;
        return true;
    }
    if (iequals(name, "Content-Disposition")) {
        e.disposition = value;
        return true;
    }
    std::string raw(value);
    for (char& c : raw) {
        if (c == '\0') {
            c = ' '; // GMime takes C strings; a NUL must not hide the rest of the value
        }
    }
    const gchar_ptr decoded(g_mime_utils_header_decode_text(nullptr, raw.c_str()));
    m_text.assign(name);
    m_text.append(": ");
    m_text.append(decoded ? decoded.get() : raw.c_str());
    m_text.push_back('\n');
    return m_out.text(m_text);
}

mail_walker::body_plan mail_walker::plan_body(const entity& e, bool digest_parent, int depth) const {
    body_plan plan;
    if (!e.encoding.empty()) {
        plan.encoding = g_mime_content_encoding_from_string(e.encoding.c_str());
    }
    // GMime turns a value it cannot read into application/octet-stream; one without even a
    // "/" is taken as absent, as mail programs do, so that its text is still read as text.
    gobject_ptr<GMimeContentType> type;
    if (e.content_type.find('/') != std::string::npos) {
        type.reset(g_mime_content_type_parse(nullptr, e.content_type.c_str()));
    }
    const char* media = type ? g_mime_content_type_get_media_type(type.get()) : nullptr;
    const char* subtype = type ? g_mime_content_type_get_media_subtype(type.get()) : nullptr;
    if (media == nullptr || subtype == nullptr) {
        media = digest_parent ? "message" : "text";
        subtype = digest_parent ? "rfc822" : "plain";
    }
    const auto param = [&](const char* key) -> std::string {
        const char* v = type ? g_mime_content_type_get_parameter(type.get(), key) : nullptr;
        return v != nullptr ? v : "";
    };
    const bool identity =
        plan.encoding == GMIME_CONTENT_ENCODING_DEFAULT || plan.encoding == GMIME_CONTENT_ENCODING_7BIT ||
        plan.encoding == GMIME_CONTENT_ENCODING_8BIT || plan.encoding == GMIME_CONTENT_ENCODING_BINARY;
    const bool nest = depth < k_max_nesting;
    const bool is_message = g_ascii_strcasecmp(media, "message") == 0;
    const bool encloses_message =
        is_message && (g_ascii_strcasecmp(subtype, "rfc822") == 0 || g_ascii_strcasecmp(subtype, "global") == 0 ||
                       g_ascii_strcasecmp(subtype, "news") == 0);
    if (g_ascii_strcasecmp(media, "multipart") == 0) {
        plan.boundary = param("boundary");
        if (nest && !plan.boundary.empty() && plan.boundary.size() <= k_max_boundary) {
            plan.kind = body_kind::multipart;
            plan.digest = g_ascii_strcasecmp(subtype, "digest") == 0;
        }
        // Otherwise no part of it can be told from another: all of it is text.
        return plan;
    }
    if (encloses_message && identity && nest) {
        plan.kind = body_kind::message;
        return plan;
    }
    if (g_ascii_strcasecmp(media, "text") == 0 || (is_message && !encloses_message) || (encloses_message && identity)) {
        // Delivery reports and the like are text; so is an enclosed message nested too deep.
        plan.charset = param("charset");
        if (g_ascii_strcasecmp(media, "text") == 0 && g_ascii_strcasecmp(subtype, "html") == 0) {
            plan.kind = body_kind::html;
        }
        return plan;
    }
    // An attachment, or an enclosed message in base64: the dispatcher knows it by its bytes.
    plan.kind = body_kind::member;
    gobject_ptr<GMimeContentDisposition> disposition;
    if (!e.disposition.empty()) {
        disposition.reset(g_mime_content_disposition_parse(nullptr, e.disposition.c_str()));
    }
    const char* filename =
        disposition ? g_mime_content_disposition_get_parameter(disposition.get(), "filename") : nullptr;
    plan.name = filename != nullptr ? filename : param("name");
    return plan;
}

bool mail_walker::read_text(const body_plan& plan) {
    part_source body(*this, plan.encoding, plan.charset.empty() ? nullptr : plan.charset.c_str(),
                     std::numeric_limits<std::uint64_t>::max());
    for (;;) {
        const std::optional<std::string_view> chunk = body.next();
        if (!chunk || chunk->empty()) {
            break;
        }
        if (!m_out.text(*chunk)) {
            return false;
        }
    }
    return m_out.text("\n");
}

bool mail_walker::read_html(const body_plan& plan) {
    {
        // Decoded to UTF-8 here when the part names its charset; else its <meta> may.
        part_source body(*this, plan.encoding, plan.charset.empty() ? nullptr : plan.charset.c_str(),
                         std::numeric_limits<std::uint64_t>::max());
        if (!read_html_text(body, m_out, m_limits, plan.charset.empty() ? "" : "UTF-8")) {
            return false;
        }
    }
    skip_until_mark();
    return m_out.text("\n");
}

bool mail_walker::read_member(const body_plan& plan) {
    {
        part_source body(*this, plan.encoding, nullptr, m_limits.max_member_bytes);
        if (!m_members.read_member(plan.name, body, m_out)) {
            return false;
        }
    }
    skip_until_mark(); // what the member did not read, or what lay beyond max_member_bytes
    return m_out.text("\n");
}

bool mail_walker::copy_until_mark() {
    while (const std::optional<line_piece> piece = m_lines.next()) {
        if (classify(*piece).kind != mark::none) {
            m_lines.unread();
            return true;
        }
        if (!m_out.text(piece->bytes)) {
            return false;
        }
    }
    return true;
}

void mail_walker::skip_until_mark() {
    while (const std::optional<line_piece> piece = m_lines.next()) {
        if (classify(*piece).kind != mark::none) {
            m_lines.unread();
            return;
        }
    }
}

bool mail_walker::copy_line() {
    while (const std::optional<line_piece> piece = m_lines.next()) {
        if (!m_out.text(piece->bytes)) {
            return false;
        }
        if (piece->line_end) {
            return line_break(*piece).empty() ? m_out.text("\n") : true;
        }
    }
    return true;
}

// The fields most mail carries; two of them tell mail from a text that starts "Note: ".
constexpr std::array<std::string_view, 12> k_usual_fields = {
    "From",        "To",           "Subject",      "Date",         "Message-ID", "Received",
    "Return-Path", "MIME-Version", "Content-Type", "Delivered-To", "Reply-To",   "Cc"};

} // namespace

bool looks_like_mail(std::string_view head) {
    std::string_view rest = head;
    const bool mbox = rest.substr(0, 5) == "From ";
    if (mbox) {
        const std::size_t nl = rest.find('\n');
        if (nl == std::string_view::npos || rest.substr(0, nl).find('\0') != std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(nl + 1);
    }
    unsigned usual = 0; // one bit per field of k_usual_fields seen
    int fields = 0;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        // The last line may be cut by the end of head: it can count for mail, never against.
        const bool cut = nl == std::string_view::npos;
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(cut ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find('\0') != std::string_view::npos) {
            return false;
        }
        if (line.empty()) {
            break; // the end of the header
        }
        if (is_blank(line.front())) {
            if (fields == 0 && !cut) {
                return false;
            }
            continue;
        }
        const std::size_t colon = field_colon(line);
        if (colon == std::string_view::npos) {
            if (cut) {
                break;
            }
            return false;
        }
        ++fields;
        const std::string_view name = trim(line.substr(0, colon));
        for (std::size_t i = 0; i < k_usual_fields.size(); ++i) {
            if (iequals(name, k_usual_fields[i])) {
                usual |= 1U << i;
            }
        }
    }
    if (mbox) {
        return fields > 0;
    }
    return std::popcount(usual) >= 2;
}

bool read_mail(byte_source& in, member_reader& members, text_sink& out, const reading_limits& limits) {
    init_gmime();
    mail_walker walker(in, members, out, limits);
    return walker.run();
}
