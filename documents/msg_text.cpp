// Outlook messages (.msg): a compound file whose root holds the message's MAPI properties,
// one stream each ("__substg1.0_" then the property id and type in hex), a storage per
// recipient and per attachment holding theirs, and an attachment's embedded message as a
// storage of the same layout.

#include "documents/mapi_text.h"
#include "documents/ole_storage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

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

bool read_property(ole_context& c, const property_name& p, std::string_view name, GsfInput* child) {
    if ((p.type & k_mapi_multiple) != 0 && !p.one_of_many) {
        return true;
    }
    const mapi_value kind = mapi_value_of(p.id, p.type);
    if (kind == mapi_value::skip) {
        return true;
    }
    if (kind == mapi_value::embedded) {
        GsfInfile* inner = as_storage(child);
        return inner == nullptr || read_ole_storage(c, inner);
    }
    if (kind == mapi_value::attachment) {
        ole_stream_source data(c, child, c.limits.max_member_bytes, false);
        return c.members.read_member(name, data, c.out) && c.out.text("\n");
    }
    const auto cap = static_cast<std::size_t>(std::min<std::uint64_t>(c.limits.max_member_bytes, SIZE_MAX));
    const std::optional<std::string> bytes = read_whole(c, child, cap);
    if (!bytes) {
        return !c.budget.spent();
    }
    return emit_mapi_text(p.id, p.type, *bytes, c.out, cap);
}

// The properties of storage; at the level of a message, its recipients and attachments too.
bool read_properties(ole_context& c, GsfInfile* storage, bool message) {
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
            going = read_property(c, *p, name, child.get());
        } else if (GsfInfile* inner = as_storage(child.get());
                   inner != nullptr && message &&
                   (name.starts_with("__recip_version1.0_") || name.starts_with("__attach_version1.0_"))) {
            going = read_properties(c, inner, false);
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
