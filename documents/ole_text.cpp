#include "documents/ole_text.h"

#include "documents/mapi_text.h"
#include "documents/ole_storage.h"

#include <algorithm>
#include <mutex>

namespace {

// Streams are read in pieces of this size, so a stream of any size takes no more.
constexpr std::size_t k_chunk = std::size_t{64} << 10;
// A property set stream (title, author, company...) is a few kilobytes; a bigger one is
// not read.
constexpr std::size_t k_property_set_cap = std::size_t{1} << 20;

void init_gsf() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // libgsf logs each damaged table it meets; a hostile file would fill the terminal
        // with them, and the reading goes on past each anyway.
        const auto quiet = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                       G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        // Some of its files log with no domain at all; no other library here does.
        for (const char* domain : {"libgsf", "libgsf:msole", static_cast<const char*>(nullptr)}) {
            g_log_set_handler(
                domain, quiet, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        }
    });
}

// ---- Property sets: SummaryInformation, DocumentSummaryInformation ----------------------

// The string of a property of type vt at offset at of section, or nothing; code_page tells
// how its 8-bit strings are written.
void append_property_string(std::string_view section, std::size_t at, std::uint32_t vt, std::uint16_t code_page,
                            std::string& text) {
    const auto one = [&](std::size_t& p, std::uint32_t single) -> bool {
        if (p + 4 > section.size()) {
            return false;
        }
        const std::uint32_t n = le32(section, p);
        const std::size_t bytes = single == 0x1F ? std::size_t{n} * 2 : n;
        if (bytes > section.size() - p - 4) {
            return false;
        }
        const std::string_view value = section.substr(p + 4, bytes);
        if (single == 0x1F || code_page == 1200) {
            append_utf16le(value, text);
        } else if (code_page == 65001) {
            text.append(value.substr(0, value.find('\0')));
        } else {
            append_cp1252(value, text);
        }
        text.push_back('\n');
        p += 4 + ((bytes + 3) & ~std::size_t{3});
        return true;
    };
    std::size_t p = at + 4;
    if (vt == 0x1E || vt == 0x1F) {
        one(p, vt);
    } else if ((vt == 0x101E || vt == 0x101F) && p + 4 <= section.size()) {
        const std::uint32_t count = le32(section, p);
        p += 4;
        for (std::uint32_t i = 0; i < count && one(p, vt & 0xFF); ++i) {
        }
    }
}

// The string properties of every section of a property set stream.
std::string property_set_text(std::string_view set) {
    std::string text;
    if (set.size() < 28 || le16(set, 0) != 0xFFFE) {
        return text;
    }
    const std::uint32_t sections = std::min<std::uint32_t>(le32(set, 24), 16);
    for (std::uint32_t s = 0; s < sections && 28 + 20 * (s + 1) <= set.size(); ++s) {
        const std::uint32_t offset = le32(set, 28 + 20 * s + 16);
        if (offset > set.size() - 8) {
            continue;
        }
        const std::string_view section =
            set.substr(offset, std::min<std::size_t>(le32(set, offset), set.size() - offset));
        if (section.size() < 8) {
            continue;
        }
        const std::uint32_t count = std::min<std::uint32_t>(le32(section, 4), (section.size() - 8) / 8);
        std::uint16_t code_page = 1252;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = le32(section, 8 + 8 * i + 4);
            if (le32(section, 8 + 8 * i) == 1 && at + 6 <= section.size() && le16(section, at) == 2) {
                code_page = le16(section, at + 4);
            }
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = le32(section, 8 + 8 * i + 4);
            // Property 0 is the dictionary of the names of custom properties, not their values.
            if (le32(section, 8 + 8 * i) != 0 && at <= section.size() - 4) {
                append_property_string(section, at, le32(section, at) & 0xFFFF, code_page, text);
            }
        }
    }
    return text;
}

bool read_property_set(ole_context& c, GsfInput* stream) {
    const std::optional<std::string> set = read_whole(c, stream, k_property_set_cap);
    if (!set) {
        return !c.budget.spent();
    }
    const std::string text = property_set_text(*set);
    return (text.empty() || c.out.text(text)) && !c.budget.spent();
}

// ---- Embedded objects -------------------------------------------------------------------

// An "\x01Ole10Native" stream: a file packaged by the Object Packager. Its size, a flag, the
// label and the source path (both ending in NUL), two flags, the temporary path (with its
// size before it), then the file's size and bytes.
bool read_ole10_native(ole_context& c, GsfInput* stream) {
    const std::optional<std::string> whole =
        read_whole(c, stream, static_cast<std::size_t>(std::min<std::uint64_t>(c.limits.max_member_bytes, SIZE_MAX)));
    if (!whole) {
        return !c.budget.spent();
    }
    const std::string_view b = *whole;
    std::size_t at = 6;
    for (int nul = 0; nul < 2 && at < b.size(); ++nul) {
        const std::size_t end = b.find('\0', at);
        at = end == std::string_view::npos ? b.size() : end + 1;
    }
    at += 4;
    if (at + 4 > b.size()) {
        return true;
    }
    at += 4 + le32(b, at);
    if (at > b.size() || b.size() - at < 4) {
        return true;
    }
    const std::uint32_t size = le32(b, at);
    memory_source data(b.substr(at + 4, std::min<std::size_t>(size, b.size() - at - 4)));
    return c.members.read_member("", data, c.out) && c.out.text("\n");
}

// A stream of an embedded object's storage that holds the object as a file of its own: an
// OOXML package ("Package"), a PDF or other file ("CONTENTS").
bool is_embedded_file(std::string_view name) {
    return name == "Package" || name == "CONTENTS";
}

enum class storage_kind { message, word, excel, powerpoint, other };

storage_kind kind_of(GsfInfile* storage) {
    const auto has = [storage](const char* name) { return ole_child(storage, name) != nullptr; };
    if (has("__properties_version1.0")) {
        return storage_kind::message;
    }
    if (has("WordDocument")) {
        return storage_kind::word;
    }
    if (has("Workbook") || has("Book")) {
        return storage_kind::excel;
    }
    if (has("PowerPoint Document")) {
        return storage_kind::powerpoint;
    }
    return storage_kind::other;
}

// What every kind but a message holds besides its own text: its document properties, the
// objects embedded in its storages (Word's ObjectPool, Excel's MBD storages) and packaged files.
bool read_common(ole_context& c, GsfInfile* storage, storage_kind kind) {
    const int children = gsf_infile_num_children(storage);
    for (int i = 0; i < children; ++i) {
        const char* name_bytes = gsf_infile_name_by_index(storage, i);
        const std::string_view name = name_bytes != nullptr ? name_bytes : "";
        gsf_ptr<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child || !c.next_part()) {
            return !c.budget.spent() && child != nullptr;
        }
        bool going = true;
        if (GsfInfile* inner = as_storage(child.get())) {
            going = read_ole_storage(c, inner);
        } else if (name == "\005SummaryInformation" || name == "\005DocumentSummaryInformation") {
            going = read_property_set(c, child.get());
        } else if (name == "\001Ole10Native") {
            going = read_ole10_native(c, child.get());
        } else if (kind == storage_kind::other && is_embedded_file(name)) {
            ole_stream_source data(c, child.get(), c.limits.max_member_bytes, false);
            // A part of the one document the file is, not a member of its own.
            going = c.members.read_member("", data, c.out) && c.out.text("\n");
        }
        if (!going || c.budget.spent()) {
            return false;
        }
    }
    return true;
}

bool read_root(GsfInput* input, member_reader& members, text_sink& out, const reading_limits& limits,
               expansion_budget& budget, int& depth) {
    GError* error = nullptr;
    gsf_ptr<GsfInfile> root(gsf_infile_msole_new(input, &error));
    if (error != nullptr) {
        g_error_free(error);
    }
    if (!root) {
        return !budget.spent();
    }
    ole_context c{members, out, limits, budget, depth};
    // The file itself is already counted among the open containers.
    --depth;
    const bool going = read_ole_storage(c, root.get());
    ++depth;
    return going;
}

} // namespace

gsf_ptr<GsfInput> ole_child(GsfInfile* storage, const char* name) {
    return gsf_ptr<GsfInput>(gsf_infile_child_by_name(storage, name));
}

GsfInfile* as_storage(GsfInput* input) {
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0 ? GSF_INFILE(input) : nullptr;
}

std::optional<std::string> read_whole(ole_context& c, GsfInput* stream, std::size_t cap) {
    const gsf_off_t size = gsf_input_size(stream);
    if (size < 0 || static_cast<std::uint64_t>(size) > cap || !c.budget.take(static_cast<std::uint64_t>(size)) ||
        gsf_input_seek(stream, 0, G_SEEK_SET)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(k_chunk, bytes.size() - at);
        if (gsf_input_read(stream, n, reinterpret_cast<guint8*>(bytes.data() + at)) == nullptr) {
            bytes.resize(at);
            break;
        }
        at += n;
    }
    return bytes;
}

std::string read_at(ole_context& c, GsfInput* stream, std::uint64_t at, std::size_t n) {
    const gsf_off_t size = gsf_input_size(stream);
    if (size < 0 || at >= static_cast<std::uint64_t>(size) ||
        gsf_input_seek(stream, static_cast<gsf_off_t>(at), G_SEEK_SET)) {
        return {};
    }
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, static_cast<std::uint64_t>(size) - at));
    if (!c.budget.take(n)) {
        return {};
    }
    std::string bytes(n, '\0');
    if (n > 0 && gsf_input_read(stream, n, reinterpret_cast<guint8*>(bytes.data())) == nullptr) {
        return {};
    }
    return bytes;
}

std::optional<std::string_view> ole_stream_source::next() {
    const gsf_off_t remaining = gsf_input_remaining(m_stream);
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>({k_chunk, m_left, static_cast<std::uint64_t>(std::max<gsf_off_t>(remaining, 0))}));
    if (n == 0 || m_c.budget.spent()) {
        return std::string_view();
    }
    const guint8* bytes = gsf_input_read(m_stream, n, nullptr);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    std::size_t given = n;
    if (m_charge && !m_c.budget.take(n)) {
        given = 0;
    }
    m_left -= given;
    return std::string_view(reinterpret_cast<const char*>(bytes), given);
}

bool read_ole_storage(ole_context& c, GsfInfile* storage) {
    if (c.depth >= c.limits.max_depth) {
        return true;
    }
    ++c.depth;
    const storage_kind kind = kind_of(storage);
    bool going = true;
    switch (kind) {
    case storage_kind::message:
        going = read_msg_storage(c, storage);
        break;
    case storage_kind::word:
        going = read_word_storage(c, storage);
        break;
    case storage_kind::excel:
        going = read_excel_storage(c, storage);
        break;
    case storage_kind::powerpoint:
        going = read_powerpoint_storage(c, storage);
        break;
    case storage_kind::other:
        break;
    }
    if (going && kind != storage_kind::message) {
        going = read_common(c, storage, kind);
    }
    --c.depth;
    return going && !c.budget.spent();
}

bool looks_like_ole(std::string_view head) {
    return head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

bool read_ole_file(const std::string& path, member_reader& members, text_sink& out, const reading_limits& limits,
                   expansion_budget& budget, int& depth) {
    init_gsf();
    GError* error = nullptr;
    gsf_ptr<GsfInput> input(gsf_input_stdio_new(path.c_str(), &error));
    if (error != nullptr) {
        g_error_free(error);
    }
    return input ? read_root(input.get(), members, out, limits, budget, depth) : true;
}

bool read_ole_bytes(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits,
                    expansion_budget& budget, int& depth) {
    init_gsf();
    gsf_ptr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                 static_cast<gsf_off_t>(bytes.size()), FALSE));
    return input ? read_root(input.get(), members, out, limits, budget, depth) : true;
}
