#include "documents/mail_text.h"

#include "core/ascii_case.h"
#include "documents/html_text.h"
#include "documents/mail_gmime.h"
#include "documents/mail_lines.h"
#include "documents/member_name.h"

#include <gmime/gmime.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The structure is walked here, not by GMime (see mail_gmime.h): the walk keeps only the line
// at hand, the header field at hand and the boundaries of the open multiparts.

namespace {

using namespace mail_lines;

// A header field longer than this is passed on raw instead of being held for decoding.
constexpr std::size_t k_max_field = std::size_t{1} << 16;
// Multiparts and enclosed messages nested deeper than this are read as plain text, so a
// hostile nest costs neither stack nor more than this many boundaries.
constexpr int k_max_nesting = 64;
// RFC 2046 allows 70 characters; longer ones still work, up to a line's length.
constexpr std::size_t k_max_boundary = 998;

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
    std::optional<ending> to_next_part(int& depth, bool& digest_parent);
    bool read_headers(entity& e);
    bool end_field(entity& e);
    bool add_to_field(std::string_view bytes);
    bool emit_field(std::string_view field, entity& e);
    body_plan plan_body(const entity& e, bool digest_parent, int depth) const;
    static void plan_multipart(body_plan& plan, const media_type& type, bool nest);
    bool read_body(body_plan& plan, int depth);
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
    bool m_in_field = false;
    bool m_raw_field = false; // the field outgrew k_max_field and goes on as it is
    std::string m_text;
    // The leaf parts of the message so far, bodies and attachments alike: an attachment
    // without a file name is named by its place among them ("part 2").
    int m_leaf_parts = 0;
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
                const std::string_view rest = end_part(piece.has_value());
                if (!rest.empty()) {
                    return limited(rest);
                }
                break;
            }
            const std::string_view given = from_line(*piece);
            if (!given.empty()) {
                return limited(given);
            }
        }
        if (m_failed) {
            return std::nullopt;
        }
        return std::string_view();
    }

private:
    // What the line piece gives of the part, decoded unless the part passes through: its
    // bytes, or the line break held before them, the bytes then queued to follow; empty when
    // it gives nothing yet.
    std::string_view from_line(const line_piece& piece) {
        // The line break before a boundary belongs to the boundary (RFC 2046), so each
        // one is held until the line after it shows it was the part's own.
        const std::string_view held = m_eol;
        const std::string_view bytes = own_bytes(piece);
        if (m_decoder.passes_through()) {
            if (held.empty()) {
                return bytes;
            }
            m_queued = bytes;
            return held;
        }
        m_joined.assign(held);
        m_joined.append(bytes);
        return m_decoder.step(m_joined);
    }

    // Ends the part at a mark (at_mark, the mark left for the walk) or at the end of the mail;
    // what the decoder still held.
    std::string_view end_part(bool at_mark) {
        if (at_mark) {
            m_walker.lines().unread();
        } else {
            m_failed = m_walker.lines().failed();
        }
        m_ended = true;
        return m_decoder.finish();
    }

    // The bytes of piece that are the part's, its line break held back in m_eol.
    std::string_view own_bytes(const line_piece& piece) {
        m_eol = line_break(piece);
        std::string_view bytes = without_break(piece);
        if (m_encoding == GMIME_CONTENT_ENCODING_UUENCODE && !m_eol.empty()) {
            // GMime's uudecoder takes a CR for data, and what it makes of it depends on where
            // its input was cut.
            m_eol = "\n";
        } else if (m_encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE && piece.line_end) {
            // Blanks at the end of a line are transport padding (RFC 2045), which GMime keeps,
            // so that "=" then a blank would not break the line softly.
            while (!bytes.empty() && is_blank(bytes.back())) {
                bytes.remove_suffix(1);
            }
        }
        return bytes;
    }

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
    m_leaf_parts = 0;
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
        body_plan plan = plan_body(e, digest_parent, depth);
        if (plan.kind == body_kind::message) {
            ++depth;
            digest_parent = false;
            continue;
        }
        if (!read_body(plan, depth)) {
            return ending::stopped;
        }
        if (const std::optional<ending> end = to_next_part(depth, digest_parent)) {
            return *end;
        }
    }
}

// The body of an entity at depth that is no enclosed message: a multipart's preamble, a leaf
// part's text or member. False when out or members asked to end.
bool mail_walker::read_body(body_plan& plan, int depth) {
    if (plan.kind != body_kind::multipart) {
        ++m_leaf_parts;
        if (plan.kind == body_kind::member && plan.name.empty()) {
            plan.name = "part " + std::to_string(m_leaf_parts);
        }
    }
    switch (plan.kind) {
    case body_kind::multipart:
        m_frames.push_back({plan.boundary, plan.digest, depth});
        // The preamble: mail programs hide it, but a multipart whose boundary never
        // comes has all its text there.
        return copy_until_mark();
    case body_kind::text:
        return read_text(plan);
    case body_kind::html:
        return read_html(plan);
    case body_kind::member:
        return read_member(plan);
    case body_kind::message:
        break; // its header fields and body are the next entity read_message walks
    }
    return true;
}

// At a mark, or at the end: the mark says what comes next. Nothing when it is a part, whose
// depth and digest_parent are then set.
std::optional<mail_walker::ending> mail_walker::to_next_part(int& depth, bool& digest_parent) {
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
            return std::nullopt;
        }
        // A close: the epilogue up to the next mark is text, as the preamble is.
        m_frames.resize(found.level);
        if (!m_out.text("\n") || !copy_until_mark()) {
            return ending::stopped;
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
    m_in_field = false;
    m_raw_field = false;
    while (const std::optional<line_piece> piece = m_lines.next()) {
        const std::string_view line = without_break(*piece);
        if (!piece->line_start) {
            if (!add_to_field(line)) {
                return false;
            }
            continue;
        }
        if (classify(*piece).kind != mark::none) {
            m_lines.unread();
            return end_field(e);
        }
        if (line.empty()) {
            return end_field(e); // the empty line that ends the header
        }
        if (is_blank(line.front()) && m_in_field) {
            // A folded field: unfolding only takes the line break out.
            if (!add_to_field(line)) {
                return false;
            }
        } else if (field_colon(line) != std::string_view::npos) {
            if (!end_field(e)) {
                return false;
            }
            m_in_field = true;
            if (!add_to_field(line)) {
                return false;
            }
        } else {
            // Not a field: the header has ended without its empty line, and this is body.
            m_lines.unread();
            return end_field(e);
        }
    }
    return end_field(e);
}

// Ends the field at hand: decoded into the sink, or its line ended when it went on raw.
bool mail_walker::end_field(entity& e) {
    bool ok = true;
    if (m_raw_field) {
        ok = m_out.text("\n");
    } else if (m_in_field) {
        ok = emit_field(m_field, e);
    }
    m_field.clear();
    m_in_field = false;
    m_raw_field = false;
    return ok;
}

// Adds bytes to the field at hand, which goes on raw once it outgrows k_max_field.
bool mail_walker::add_to_field(std::string_view bytes) {
    if (m_raw_field) {
        return m_out.text(bytes);
    }
    if (m_field.size() + bytes.size() <= k_max_field) {
        m_field.append(bytes);
        return true;
    }
    m_raw_field = true;
    return m_out.text(m_field) && m_out.text(bytes);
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

// Plans a multipart of the given type, nested no deeper than allowed when nest.
void mail_walker::plan_multipart(body_plan& plan, const media_type& type, bool nest) {
    plan.boundary = type.param("boundary");
    if (nest && !plan.boundary.empty() && plan.boundary.size() <= k_max_boundary) {
        plan.kind = body_kind::multipart;
        plan.digest = g_ascii_strcasecmp(type.subtype, "digest") == 0;
    }
    // Otherwise no part of it can be told from another: all of it is text.
}

mail_walker::body_plan mail_walker::plan_body(const entity& e, bool digest_parent, int depth) const {
    body_plan plan;
    if (!e.encoding.empty()) {
        plan.encoding = g_mime_content_encoding_from_string(e.encoding.c_str());
    }
    const media_type type = media_type_of(e.content_type, digest_parent);
    const char* media = type.media;
    const char* subtype = type.subtype;
    const bool identity = is_identity(plan.encoding);
    const bool nest = depth < k_max_nesting;
    const bool is_message = g_ascii_strcasecmp(media, "message") == 0;
    const bool encloses_message =
        is_message && (g_ascii_strcasecmp(subtype, "rfc822") == 0 || g_ascii_strcasecmp(subtype, "global") == 0 ||
                       g_ascii_strcasecmp(subtype, "news") == 0);
    if (g_ascii_strcasecmp(media, "multipart") == 0) {
        plan_multipart(plan, type, nest);
        return plan;
    }
    if (encloses_message && identity && nest) {
        plan.kind = body_kind::message;
        return plan;
    }
    if (g_ascii_strcasecmp(media, "text") == 0 || (is_message && !encloses_message) || (encloses_message && identity)) {
        // Delivery reports and the like are text; so is an enclosed message nested too deep.
        plan.charset = type.param("charset");
        if (g_ascii_strcasecmp(media, "text") == 0 && g_ascii_strcasecmp(subtype, "html") == 0) {
            plan.kind = body_kind::html;
        }
        return plan;
    }
    // An attachment, or an enclosed message in base64: the dispatcher knows it by its bytes.
    plan.kind = body_kind::member;
    plan.name = file_name_of(e.disposition, type);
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
    const std::string name = member_name(plan.name);
    m_out.member(name);
    {
        part_source body(*this, plan.encoding, nullptr, m_limits.max_member_bytes);
        if (!m_members.read_member(name, body, m_out)) {
            return false;
        }
    }
    skip_until_mark(); // what the member did not read, or what lay beyond max_member_bytes
    // The parts after it, and the header fields of the next message, are the mail's own.
    m_out.member("");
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

// One bit per field of k_usual_fields that name is.
unsigned usual_bits(std::string_view name) noexcept {
    unsigned bits = 0;
    for (std::size_t i = 0; i < k_usual_fields.size(); ++i) {
        if (iequals(name, k_usual_fields[i])) {
            bits |= 1U << i;
        }
    }
    return bits;
}

// What a line at the head of a file is to looks_like_mail.
enum class head_line { field, folded, end, not_mail };

// line without its line break; cut when the end of the head cut it, which can count for mail,
// never against; fields the header fields before it.
head_line kind_of_head_line(std::string_view line, bool cut, int fields) noexcept {
    if (line.find('\0') != std::string_view::npos) {
        return head_line::not_mail;
    }
    if (line.empty()) {
        return head_line::end; // the end of the header
    }
    if (is_blank(line.front())) {
        return fields == 0 && !cut ? head_line::not_mail : head_line::folded;
    }
    if (field_colon(line) == std::string_view::npos) {
        return cut ? head_line::end : head_line::not_mail;
    }
    return head_line::field;
}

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
        const bool cut = nl == std::string_view::npos;
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(cut ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const head_line kind = kind_of_head_line(line, cut, fields);
        if (kind == head_line::not_mail) {
            return false;
        }
        if (kind == head_line::end) {
            break;
        }
        if (kind == head_line::field) {
            ++fields;
            usual |= usual_bits(trim(line.substr(0, field_colon(line))));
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
