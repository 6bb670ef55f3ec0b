// Outlook messages (.msg): a compound file whose root holds the message's MAPI properties,
// one stream each ("__substg1.0_" then the property id and type in hex), a storage per
// recipient and per attachment holding theirs, and an attachment's embedded message as a
// storage of the same layout.

#include "documents/mapi_text.h"
#include "documents/member_name.h"
#include "documents/ole_storage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr std::string_view k_property_prefix = "__substg1.0_";

struct property_name {
    std::uint16_t id = 0;
    std::uint16_t type = 0;
    // One value of a multi-valued property ("-" and its index after the tag); the stream of
    // the tag alone then holds only the lengths of the values.
    bool one_of_many = false;
};

std::optional<property_name> property_of(std::string_view name) {
    if (name.substr(0, k_property_prefix.size()) != k_property_prefix || name.size() < k_property_prefix.size() + 8) {
        return std::nullopt;
    }
    const std::string_view tag = name.substr(k_property_prefix.size(), 8);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), value, 16);
    if (error != std::errc() || end != tag.data() + tag.size()) {
        return std::nullopt;
    }
    property_name p;
    p.id = static_cast<std::uint16_t>(value >> 16);
    p.type = static_cast<std::uint16_t>(value & 0xFFFF);
    p.one_of_many = name.size() > k_property_prefix.size() + 8 && name[k_property_prefix.size() + 8] == '-';
    return p;
}

// A file name is a few hundred bytes at most; a larger stream is no name.
constexpr std::size_t k_file_name_cap = 4096;

// The file name the attachment storage holds: its PR_ATTACH_LONG_FILENAME, else its
// PR_ATTACH_FILENAME (8.3), in UTF-16 or 8-bit; "" when it has neither.
std::string attachment_file_name(ole_context& c, GsfInfile* storage) {
    for (const unsigned id : {0x3707U, 0x3704U}) {
        for (const unsigned type : {unsigned{k_mapi_unicode}, unsigned{k_mapi_string8}}) {
            char stream_name[32];
            std::snprintf(stream_name, sizeof stream_name, "__substg1.0_%04X%04X", id, type);
            const gsf_ptr<GsfInput> child = ole_child(storage, stream_name);
            const std::optional<std::string> bytes = child ? read_whole(c, child.get(), k_file_name_cap) : std::nullopt;
            std::string name;
            if (bytes && type == k_mapi_unicode) {
                append_utf16le(*bytes, name);
            } else if (bytes) {
                append_cp1252(*bytes, name);
            }
            if (!name.empty()) {
                return name;
            }
        }
    }
    return {};
}

// Reads the embedded message inner of the attachment called member: a message of its own,
// whose attachments are named behind it.
bool read_embedded(ole_context& c, GsfInfile* inner, const std::string& member) {
    c.out.member(member);
    member_prefix_sink named(c.out, member);
    ole_context embedded{c.members, named, c.limits, c.budget, c.depth, c.parts};
    const bool going = read_ole_storage(embedded, inner);
    c.parts = embedded.parts;
    c.out.member("");
    return going;
}

// Reads the data of the attachment called member (none named: a stray data stream).
bool read_attached_file(ole_context& c, GsfInput* child, const std::string& member) {
    ole_stream_source data(c, child, c.limits.max_member_bytes, false);
    if (member.empty()) {
        return c.members.read_member("", data, c.out) && c.out.text("\n");
    }
    c.out.member(member);
    const bool going = c.members.read_member(member, data, c.out);
    c.out.member("");
    return going && c.out.text("\n");
}

// One property stream or storage; member names the attachment whose property it is ("" for
// the message's and its recipients' own).
bool read_property(ole_context& c, const property_name& p, GsfInput* child, const std::string& member) {
    if ((p.type & k_mapi_multiple) != 0 && !p.one_of_many) {
        return true;
    }
    const mapi_value kind = mapi_value_of(p.id, p.type);
    if (kind == mapi_value::skip) {
        return true;
    }
    if (kind == mapi_value::embedded) {
        GsfInfile* inner = as_storage(child);
        if (inner == nullptr) {
            return true;
        }
        return member.empty() ? read_ole_storage(c, inner) : read_embedded(c, inner, member);
    }
    if (kind == mapi_value::attachment) {
        return read_attached_file(c, child, member);
    }
    const auto cap = static_cast<std::size_t>(std::min<std::uint64_t>(c.limits.max_member_bytes, SIZE_MAX));
    const std::optional<std::string> bytes = read_whole(c, child, cap);
    if (!bytes) {
        return !c.budget.spent();
    }
    return emit_mapi_text(p.id, p.type, *bytes, c.out, cap);
}

bool read_properties(ole_context& c, GsfInfile* storage, bool message, const std::string& member = {});

// A storage of a message called name: a recipient's or an attachment's properties, the
// attachment named by its file name, else by its place among the message's attachments
// (attachments, those met so far).
bool read_message_storage(ole_context& c, GsfInfile* storage, std::string_view name, std::size_t& attachments) {
    if (name.starts_with("__recip_version1.0_")) {
        return read_properties(c, storage, false);
    }
    if (!name.starts_with("__attach_version1.0_")) {
        return true;
    }
    ++attachments;
    std::string file_name = attachment_file_name(c, storage);
    if (file_name.empty()) {
        file_name = "attachment " + std::to_string(attachments);
    }
    return read_properties(c, storage, false, member_name(file_name));
}

// The properties of storage; at the level of a message, its recipients and attachments too.
// member names the attachment storage is ("" for a message or a recipient).
bool read_properties(ole_context& c, GsfInfile* storage, bool message, const std::string& member) {
    std::size_t attachments = 0;
    const int children = gsf_infile_num_children(storage);
    for (int i = 0; i < children; ++i) {
        const char* name_bytes = gsf_infile_name_by_index(storage, i);
        const std::string_view name = name_bytes != nullptr ? name_bytes : "";
        gsf_ptr<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child || !c.next_part()) {
            return !c.budget.spent() && child != nullptr;
        }
        bool going = true;
        if (const std::optional<property_name> p = property_of(name)) {
            going = read_property(c, *p, child.get(), member);
        } else if (GsfInfile* inner = as_storage(child.get()); inner != nullptr && message) {
            going = read_message_storage(c, inner, name, attachments);
        }
        if (!going || c.budget.spent()) {
            return false;
        }
    }
    return true;
}

} // namespace

bool read_msg_storage(ole_context& c, GsfInfile* storage) {
    return read_properties(c, storage, true);
}
