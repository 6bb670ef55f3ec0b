#include "documents/tnef_text.h"

#include "documents/byte_source.h"
#include "documents/mapi_text.h"
#include "documents/member_name.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The attributes read (their ids without the type in the high word).
constexpr std::uint16_t k_att_from = 0x8000;
constexpr std::uint16_t k_att_subject = 0x8004;
constexpr std::uint16_t k_att_body = 0x800C;
constexpr std::uint16_t k_att_attach_data = 0x800F;
constexpr std::uint16_t k_att_attach_title = 0x8010;
constexpr std::uint16_t k_att_attach_rend_data = 0x9002;
constexpr std::uint16_t k_att_msg_props = 0x9003;
constexpr std::uint16_t k_att_recip_table = 0x9004;
constexpr std::uint16_t k_att_attachment = 0x9005;

// An attachment's PR_ATTACH_LONG_FILENAME and PR_ATTACH_FILENAME (8.3).
constexpr std::uint16_t k_pr_attach_long_filename = 0x3707;
constexpr std::uint16_t k_pr_attach_filename = 0x3704;

// The bytes of a value are preceded by the GUID of the interface of an embedded object.
constexpr std::size_t k_iid_size = 16;

// Reads little-endian numbers and byte runs from a block, never past its end.
class cursor {
public:
    explicit cursor(std::string_view bytes) noexcept : m_bytes(bytes) {}
    bool has(std::size_t n) const noexcept { return n <= m_bytes.size() - m_at; }
    std::optional<std::uint32_t> u32() {
        if (!has(4)) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<unsigned char>(m_bytes[m_at + static_cast<std::size_t>(i)]);
        }
        m_at += 4;
        return v;
    }
    std::optional<std::string_view> take(std::size_t n) {
        if (!has(n)) {
            return std::nullopt;
        }
        const std::string_view piece = m_bytes.substr(m_at, n);
        m_at += n;
        return piece;
    }
    // Values are padded to a multiple of four bytes.
    std::optional<std::string_view> take_padded(std::size_t n) {
        const std::optional<std::string_view> piece = take(n);
        if (piece) {
            m_at += std::min<std::size_t>((4 - n % 4) % 4, m_bytes.size() - m_at);
        }
        return piece;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The size of one value of a fixed-size MAPI type as TNEF writes it (padded to four bytes),
// or 0 for a type of variable size or one not known.
std::size_t fixed_size(std::uint16_t type) {
    switch (type) {
    case 0x0001: // null
    case 0x0002: // 16-bit integer
    case 0x0003: // 32-bit integer
    case 0x0004: // float
    case 0x000A: // error
    case 0x000B: // boolean
        return 4;
    case 0x0005: // double
    case 0x0006: // currency
    case 0x0007: // application time
    case 0x0014: // 64-bit integer
    case 0x0040: // time
        return 8;
    case 0x0048: // GUID
        return 16;
    default:
        return 0;
    }
}

bool is_variable(std::uint16_t type) {
    return type == k_mapi_string8 || type == k_mapi_unicode || type == k_mapi_binary || type == k_mapi_object;
}

class tnef_reading {
public:
    tnef_reading(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits)
        : m_bytes(bytes), m_members(members), m_out(out), m_limits(limits) {}

    bool go() {
        cursor in(m_bytes.substr(std::min<std::size_t>(6, m_bytes.size()))); // signature, key
        for (std::size_t parts = 0; parts < m_limits.max_parts; ++parts) {
            const std::optional<tnef_attribute> a = next_attribute(in);
            if (!a) {
                break;
            }
            if (a->id == k_att_attach_rend_data) {
                // The first attribute of each attachment: its name is among those after it.
                ++m_attachments;
                m_attachment_name = name_ahead(in);
            }
            if (!attribute(a->id, a->data)) {
                return false;
            }
        }
        return true;
    }

private:
    struct tnef_attribute {
        std::uint16_t id; // without the type in the high word
        std::string_view data;
    };

    // The attribute at in, in moved past it; std::nullopt when it does not fit or its level
    // is neither the message's nor an attachment's.
    static std::optional<tnef_attribute> next_attribute(cursor& in) {
        const std::optional<std::string_view> level = in.take(1);
        const std::optional<std::uint32_t> id = in.u32();
        const std::optional<std::uint32_t> length = in.u32();
        const std::optional<std::string_view> data = length ? in.take(*length) : std::nullopt;
        if (!data || !in.take(2) || (*level != "\x01" && *level != "\x02")) {
            return std::nullopt;
        }
        return tnef_attribute{static_cast<std::uint16_t>(*id & 0xFFFF), *data};
    }

    // The name of the attachment whose attributes follow at in (in is left where it is): its
    // long file name, else its short one, else its title, else "attachment N", N its place in
    // the stream. Looked for ahead since an attachment's names mostly come after its data,
    // which is read where it comes, as the rest of the stream is.
    std::string name_ahead(cursor in) {
        std::string long_name;
        std::string short_name;
        std::string title;
        m_long_name = &long_name;
        m_short_name = &short_name;
        for (std::size_t parts = 0; parts < m_limits.max_parts; ++parts) {
            const std::optional<tnef_attribute> a = next_attribute(in);
            if (!a || a->id == k_att_attach_rend_data) {
                break;
            }
            if (a->id == k_att_attach_title) {
                title.clear();
                append_cp1252(a->data, title);
            } else if (a->id == k_att_attachment) {
                cursor props(a->data);
                properties(props);
            }
        }
        m_long_name = nullptr;
        m_short_name = nullptr;
        std::string name = !long_name.empty() ? long_name : !short_name.empty() ? short_name : title;
        return member_name(name.empty() ? "attachment " + std::to_string(m_attachments) : name);
    }

    bool looking_ahead() const noexcept { return m_long_name != nullptr; }

    bool text8(std::string_view value) {
        std::string text;
        append_cp1252(value, text);
        text.push_back('\n');
        return m_out.text(text);
    }

    // An attachment's data or object, read as the member of the attachment at hand.
    bool member(std::string_view data) {
        memory_source in(
            data.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(data.size(), m_limits.max_member_bytes))));
        // Data before any attachment began is the first one's.
        const std::string name = m_attachments == 0 ? "attachment 1" : m_attachment_name;
        m_out.member(name);
        const bool going = m_members.read_member(name, in, m_out);
        m_out.member("");
        return going && m_out.text("\n");
    }

    // Keeps a file name an attachment's properties give, decoded to UTF-8, while names are
    // looked for ahead.
    void note_name(std::uint16_t id, std::uint16_t type, std::string_view bytes) {
        std::string* name = id == k_pr_attach_long_filename ? m_long_name
                            : id == k_pr_attach_filename    ? m_short_name
                                                            : nullptr;
        if (name == nullptr) {
            return;
        }
        name->clear();
        if (type == k_mapi_unicode) {
            append_utf16le(bytes, *name);
        } else if (type == k_mapi_string8) {
            append_cp1252(bytes, *name);
        }
    }

    bool attribute(std::uint16_t id, std::string_view data) {
        switch (id) {
        case k_att_from:
            return sender(data);
        case k_att_subject:
        case k_att_body:
            return text8(data);
        case k_att_attach_data:
            return member(data);
        case k_att_msg_props:
        case k_att_attachment: {
            cursor props(data);
            return properties(props);
        }
        case k_att_recip_table:
            return recipients(data);
        default:
            return true;
        }
    }

    // The sender, a triple: its id, its size, the sizes of the name and of the address, then both.
    bool sender(std::string_view data) {
        cursor trp(data);
        const std::optional<std::uint32_t> head = trp.u32();
        const std::optional<std::uint32_t> sizes = trp.u32();
        if (!head || !sizes) {
            return true;
        }
        const std::optional<std::string_view> name = trp.take(*sizes & 0xFFFF);
        const std::optional<std::string_view> address = trp.take(*sizes >> 16);
        return (!name || text8(*name)) && (!address || text8(*address));
    }

    // The recipient table: a count of rows, then the properties of each.
    bool recipients(std::string_view data) {
        cursor rows(data);
        const std::optional<std::uint32_t> count = rows.u32();
        for (std::uint32_t row = 0; count && row < *count && rows.has(4); ++row) {
            if (!properties(rows)) {
                return false;
            }
        }
        return true;
    }

    // A count, then that many properties; a property that does not fit ends the block.
    bool properties(cursor& in) {
        const std::optional<std::uint32_t> count = in.u32();
        for (std::uint32_t i = 0; count && i < *count; ++i) {
            const std::optional<std::uint32_t> tag = in.u32();
            if (!tag) {
                return true;
            }
            const auto type = static_cast<std::uint16_t>(*tag & 0xFFFF);
            const auto id = static_cast<std::uint16_t>(*tag >> 16);
            if (id >= 0x8000 && !skip_name(in)) {
                return true;
            }
            const std::optional<bool> going = value(in, id, type);
            if (!going) {
                return true;
            }
            if (!*going) {
                return false;
            }
        }
        return true;
    }

    // A named property's GUID, then a number or a name in UTF-16 (with its size).
    static bool skip_name(cursor& in) {
        const std::optional<std::string_view> guid = in.take(16);
        const std::optional<std::uint32_t> kind = in.u32();
        const std::optional<std::uint32_t> n = in.u32();
        return guid && kind && n && (*kind == 0 || in.take_padded(*n));
    }

    // The values of one property; std::nullopt when they do not fit or the type is unknown.
    std::optional<bool> value(cursor& in, std::uint16_t id, std::uint16_t type) {
        const auto single = static_cast<std::uint16_t>(type & ~k_mapi_multiple);
        const bool multiple = (type & k_mapi_multiple) != 0;
        if (!is_variable(single)) {
            const std::size_t size = fixed_size(single);
            const std::optional<std::uint32_t> count = multiple ? in.u32() : std::optional<std::uint32_t>(1);
            if (size == 0 || !count || *count > (1U << 24) || !in.take(std::size_t{*count} * size)) {
                return std::nullopt;
            }
            return true;
        }
        // A property of variable size has its count of values even when it is single.
        const std::optional<std::uint32_t> count = in.u32();
        for (std::uint32_t v = 0; count && v < *count; ++v) {
            const std::optional<std::uint32_t> size = in.u32();
            const std::optional<std::string_view> bytes = size ? in.take_padded(*size) : std::nullopt;
            if (!bytes) {
                return std::nullopt;
            }
            if (looking_ahead()) {
                note_name(id, type, *bytes);
                continue;
            }
            const mapi_value kind = mapi_value_of(id, type);
            bool going = true;
            if (kind == mapi_value::attachment) {
                going = member(*bytes);
            } else if (kind == mapi_value::embedded) {
                going = bytes->size() <= k_iid_size || member(bytes->substr(k_iid_size));
            } else {
                going = emit_mapi_text(
                    id, type, *bytes, m_out,
                    static_cast<std::size_t>(std::min<std::uint64_t>(m_limits.max_member_bytes, SIZE_MAX)));
            }
            if (!going) {
                return false;
            }
        }
        return count.has_value() ? std::optional<bool>(true) : std::nullopt;
    }

    std::string_view m_bytes;
    member_reader& m_members;
    text_sink& m_out;
    const reading_limits& m_limits;
    std::size_t m_attachments = 0; // attachments begun so far
    std::string m_attachment_name; // the member name of the attachment at hand
    // Where the file names met go while the names of an attachment are looked for ahead
    // (nothing is handed to out then); null otherwise.
    std::string* m_long_name = nullptr;
    std::string* m_short_name = nullptr;
};

} // namespace

bool looks_like_tnef(std::string_view head) {
    return head.substr(0, 4) == std::string_view("\x78\x9F\x3E\x22", 4);
}

bool read_tnef(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits) {
    return tnef_reading(bytes, members, out, limits).go();
}
