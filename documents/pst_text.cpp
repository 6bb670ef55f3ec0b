#include "documents/pst_text.h"

#include "documents/html_text.h"
#include "documents/mapi_text.h"
#include "documents/member_name.h"
#include "documents/rtf_text.h"

#include <libpff.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Attachment data is read in pieces of this size, so an attachment of any size takes no more.
constexpr std::size_t k_chunk = std::size_t{64} << 10;

void init_pff() {
    static std::once_flag once;
    // libpff reports each damaged structure it meets on stderr when verbose; a hostile store
    // would fill the terminal, and the reading goes on past each anyway.
    std::call_once(once, [] { libpff_notify_set_verbose(0); });
}

// Frees an error libpff handed out; the reading goes on past it or stops at it, never reports it.
class pff_error {
public:
    pff_error() = default;
    ~pff_error() { clear(); }
    pff_error(const pff_error&) = delete;
    pff_error& operator=(const pff_error&) = delete;
    libpff_error_t** get() noexcept {
        clear();
        return &m_error;
    }

private:
    void clear() noexcept {
        if (m_error != nullptr) {
            libpff_error_free(&m_error);
        }
    }
    libpff_error_t* m_error = nullptr;
};

// An item (folder, message, recipients, attachment) libpff handed out, freed with it.
class pff_item {
public:
    pff_item() = default;
    ~pff_item() {
        if (m_item != nullptr) {
            libpff_item_free(&m_item, nullptr);
        }
    }
    pff_item(const pff_item&) = delete;
    pff_item& operator=(const pff_item&) = delete;
    libpff_item_t** out() noexcept { return &m_item; }
    libpff_item_t* get() const noexcept { return m_item; }

private:
    libpff_item_t* m_item = nullptr;
};

struct pff_record_set_free {
    void operator()(libpff_record_set_t* set) const noexcept { libpff_record_set_free(&set, nullptr); }
};
struct pff_record_entry_free {
    void operator()(libpff_record_entry_t* entry) const noexcept { libpff_record_entry_free(&entry, nullptr); }
};
struct pff_multi_value_free {
    void operator()(libpff_multi_value_t* value) const noexcept { libpff_multi_value_free(&value, nullptr); }
};

// One reading of a store: where its text goes, what its attachments are handed to, what it
// may still spend.
struct pst_context {
    member_reader& members;
    text_sink& out;
    const reading_limits& limits;
    expansion_budget& budget;
    // The containers open around the item being read, shared with the dispatcher, so that an
    // attachment knows how deep it is.
    int& depth;
    pff_error error;
    // Folders, messages, recipient sets and attachments visited in the whole store: a damaged
    // tree may name the same items again and again.
    std::size_t items = 0;
    // The folders from the root to the item being read, "Inbox/Projects" (the root's own name
    // left out), and the member name of the message being read, "" outside any.
    std::string folder;
    std::string message;

    bool next_item() noexcept { return ++items <= limits.max_store_items; }
    // The cap of one value or attachment held in memory.
    std::size_t value_cap() const noexcept {
        return static_cast<std::size_t>(std::min<std::uint64_t>(limits.max_member_bytes, SIZE_MAX));
    }
    bool going() const noexcept { return !budget.spent(); }
};

// ---- Values --------------------------------------------------------------------------------

// The bytes of entry when they are at most the value cap and the budget allows them.
std::optional<std::string> entry_bytes(pst_context& c, libpff_record_entry_t* entry) {
    std::size_t size = 0;
    if (libpff_record_entry_get_data_size(entry, &size, c.error.get()) != 1 || size > c.value_cap() ||
        !c.budget.take(size)) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (size > 0 &&
        libpff_record_entry_get_data(entry, reinterpret_cast<std::uint8_t*>(bytes.data()), size, c.error.get()) != 1) {
        return std::nullopt;
    }
    return bytes;
}

// Hands one value of a text, HTML or RTF property to out: a string decoded, an HTML body read
// as the page it is, the compressed RTF body as the text its document shows.
bool emit_value(pst_context& c, std::uint16_t id, std::uint16_t type, std::string_view bytes) {
    switch (mapi_value_of(id, type)) {
    case mapi_value::html: {
        std::string page;
        const std::uint16_t single = type & static_cast<std::uint16_t>(~k_mapi_multiple);
        if (single == k_mapi_unicode) {
            append_utf16le(bytes, page);
        } else {
            page.assign(bytes);
        }
        memory_source in(page);
        return read_html_text(in, c.out, c.limits, single == k_mapi_unicode ? "UTF-8" : "") && c.out.text("\n");
    }
    case mapi_value::rtf: {
        const std::string rtf = decompress_rtf(bytes, c.value_cap());
        memory_source in(rtf);
        return read_rtf_text(in, c.out, c.limits) && c.out.text("\n");
    }
    case mapi_value::text:
        return emit_mapi_text(id, type, bytes, c.out, c.value_cap());
    default:
        return true;
    }
}

// Each value of the multi-valued string entry.
bool emit_multi_value(pst_context& c, libpff_record_entry_t* entry, std::uint16_t id, std::uint16_t type) {
    libpff_multi_value_t* raw = nullptr;
    if (libpff_record_entry_get_multi_value(entry, &raw, c.error.get()) != 1 || raw == nullptr) {
        return c.going();
    }
    const std::unique_ptr<libpff_multi_value_t, pff_multi_value_free> values(raw);
    int count = 0;
    if (libpff_multi_value_get_number_of_values(raw, &count, c.error.get()) != 1) {
        return c.going();
    }
    const auto single = static_cast<std::uint16_t>(type & ~k_mapi_multiple);
    for (int i = 0; i < count; ++i) {
        std::uint32_t value_type = 0;
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (libpff_multi_value_get_value(raw, i, &value_type, &data, &size, c.error.get()) != 1 || data == nullptr ||
            size > c.value_cap() || !c.budget.take(size)) {
            return c.going();
        }
        if (!emit_value(c, id, single, std::string_view(reinterpret_cast<const char*>(data), size))) {
            return false;
        }
    }
    return true;
}

// Hands the text of one property to out; data (an attachment's bytes or object) is read
// through the attachment, not here.
bool emit_entry(pst_context& c, libpff_record_entry_t* entry) {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    if (libpff_record_entry_get_entry_type(entry, &id, c.error.get()) != 1 ||
        libpff_record_entry_get_value_type(entry, &type, c.error.get()) != 1) {
        return true;
    }
    const auto id16 = static_cast<std::uint16_t>(id);
    const auto type16 = static_cast<std::uint16_t>(type);
    const mapi_value kind = mapi_value_of(id16, type16);
    if (kind != mapi_value::text && kind != mapi_value::html && kind != mapi_value::rtf) {
        return true;
    }
    if ((type16 & k_mapi_multiple) != 0) {
        return emit_multi_value(c, entry, id16, type16);
    }
    const std::optional<std::string> bytes = entry_bytes(c, entry);
    if (!bytes) {
        return c.going();
    }
    return emit_value(c, id16, type16, *bytes) && c.going();
}

// Every property of every record set of item: a message's or a folder's own, or one set
// per recipient of a message's recipients.
bool read_record_sets(pst_context& c, libpff_item_t* item) {
    int sets = 0;
    if (libpff_item_get_number_of_record_sets(item, &sets, c.error.get()) != 1) {
        return true;
    }
    for (int s = 0; s < sets; ++s) {
        libpff_record_set_t* raw_set = nullptr;
        if (libpff_item_get_record_set_by_index(item, s, &raw_set, c.error.get()) != 1 || raw_set == nullptr) {
            continue;
        }
        const std::unique_ptr<libpff_record_set_t, pff_record_set_free> set(raw_set);
        int entries = 0;
        if (libpff_record_set_get_number_of_entries(raw_set, &entries, c.error.get()) != 1) {
            continue;
        }
        for (int e = 0; e < entries; ++e) {
            libpff_record_entry_t* raw_entry = nullptr;
            if (libpff_record_set_get_entry_by_index(raw_set, e, &raw_entry, c.error.get()) != 1 ||
                raw_entry == nullptr) {
                continue;
            }
            const std::unique_ptr<libpff_record_entry_t, pff_record_entry_free> entry(raw_entry);
            if (!emit_entry(c, raw_entry)) {
                return false;
            }
        }
    }
    return true;
}

// ---- Names -----------------------------------------------------------------------------------

// A subject or a file name longer than this names nothing: a name is cut far shorter anyway.
constexpr std::size_t k_name_cap = std::size_t{64} << 10;

// The string entry entry_type of item's own record set, as UTF-8; "" when it has none.
std::string entry_string(pst_context& c, libpff_item_t* item, std::uint32_t entry_type) {
    libpff_record_set_t* raw_set = nullptr;
    if (libpff_item_get_record_set_by_index(item, 0, &raw_set, c.error.get()) != 1 || raw_set == nullptr) {
        return {};
    }
    const std::unique_ptr<libpff_record_set_t, pff_record_set_free> set(raw_set);
    libpff_record_entry_t* raw_entry = nullptr;
    if (libpff_record_set_get_entry_by_type(raw_set, entry_type, 0, &raw_entry,
                                            LIBPFF_ENTRY_VALUE_FLAG_MATCH_ANY_VALUE_TYPE, c.error.get()) != 1 ||
        raw_entry == nullptr) {
        return {};
    }
    const std::unique_ptr<libpff_record_entry_t, pff_record_entry_free> entry(raw_entry);
    std::size_t size = 0;
    if (libpff_record_entry_get_data_as_utf8_string_size(raw_entry, &size, c.error.get()) != 1 || size == 0 ||
        size > k_name_cap) {
        return {};
    }
    std::string value(size, '\0');
    if (libpff_record_entry_get_data_as_utf8_string(raw_entry, reinterpret_cast<std::uint8_t*>(value.data()), size,
                                                    c.error.get()) != 1) {
        return {};
    }
    value.resize(std::min(value.size(), value.find('\0')));
    return value;
}

// The name of a message of the folder being read: the folder's path, then its subject, else
// "message N", N its place among the folder's messages.
std::string message_name(pst_context& c, libpff_item_t* message, int index) {
    std::string subject = entry_string(c, message, LIBPFF_ENTRY_TYPE_MESSAGE_SUBJECT);
    // A stored subject may start with 0x01 and the length of its prefix ("RE: ").
    if (subject.size() >= 2 && subject[0] == '\x01') {
        subject.erase(0, 2);
    }
    if (subject.empty()) {
        subject = "message " + std::to_string(index + 1);
    }
    return member_name(c.folder.empty() ? subject : c.folder + "/" + subject);
}

// The name of an attachment of the message being read: its long file name, else its short one,
// else "attachment N", N its place among the message's attachments; behind the message's name.
std::string attachment_name(pst_context& c, libpff_item_t* attachment, int index) {
    std::string name = entry_string(c, attachment, LIBPFF_ENTRY_TYPE_ATTACHMENT_FILENAME_LONG);
    if (name.empty()) {
        name = entry_string(c, attachment, LIBPFF_ENTRY_TYPE_ATTACHMENT_FILENAME_SHORT);
    }
    if (name.empty()) {
        name = "attachment " + std::to_string(index + 1);
    }
    return joined_member_name(c.message, member_name(name));
}

// ---- Messages and attachments ----------------------------------------------------------------

bool read_message(pst_context& c, libpff_item_t* message, const std::string& name);

// An attachment's bytes, a chunk at a time, cut at max_member_bytes (the member's reader
// charges them to the budget).
class attachment_source final : public byte_source {
public:
    attachment_source(pst_context& c, libpff_item_t* attachment) : m_c(c), m_attachment(attachment) {}
    std::optional<std::string_view> next() override {
        const std::size_t n = std::min<std::size_t>(m_buffer.size(), m_left);
        if (n == 0) {
            return std::string_view();
        }
        const ssize_t got = libpff_attachment_data_read_buffer(
            m_attachment, reinterpret_cast<std::uint8_t*>(m_buffer.data()), n, m_c.error.get());
        if (got < 0) {
            return std::nullopt;
        }
        const auto given = std::min(static_cast<std::size_t>(got), n);
        m_left -= given;
        return std::string_view(m_buffer.data(), given);
    }

private:
    pst_context& m_c;
    libpff_item_t* m_attachment;
    std::vector<char> m_buffer = std::vector<char>(k_chunk);
    std::size_t m_left = m_c.value_cap();
};

// Reads attachment, the member called name, of the message being read.
bool read_attachment(pst_context& c, libpff_item_t* attachment, const std::string& name) {
    // Its own properties first: the file name, a content id, a mail address of a contact.
    if (!read_record_sets(c, attachment)) {
        return false;
    }
    int type = 0;
    if (libpff_attachment_get_type(attachment, &type, c.error.get()) != 1) {
        return c.going();
    }
    if (type == LIBPFF_ATTACHMENT_TYPE_DATA) {
        if (libpff_attachment_data_seek_offset(attachment, 0, SEEK_SET, c.error.get()) != 0) {
            return c.going();
        }
        attachment_source data(c, attachment);
        c.out.member(name);
        const bool going = c.members.read_member(name, data, c.out);
        c.out.member(c.message);
        return going && c.out.text("\n");
    }
    if (type == LIBPFF_ATTACHMENT_TYPE_ITEM) {
        pff_item item;
        if (libpff_attachment_get_item(attachment, item.out(), c.error.get()) != 1 || item.get() == nullptr) {
            return c.going();
        }
        return read_message(c, item.get(), name);
    }
    return true;
}

bool read_attachments(pst_context& c, libpff_item_t* message) {
    int count = 0;
    if (libpff_message_get_number_of_attachments(message, &count, c.error.get()) != 1) {
        return c.going();
    }
    for (int i = 0; i < count; ++i) {
        if (!c.next_item()) {
            return c.going();
        }
        pff_item attachment;
        if (libpff_message_get_attachment(message, i, attachment.out(), c.error.get()) != 1 ||
            attachment.get() == nullptr) {
            continue;
        }
        if (!read_attachment(c, attachment.get(), attachment_name(c, attachment.get(), i)) || !c.going()) {
            return false;
        }
    }
    return true;
}

// A message, or an attached one, the member called name, one container deeper than the item
// around it; a message beyond max_depth is passed over.
bool read_message(pst_context& c, libpff_item_t* message, const std::string& name) {
    if (c.depth >= c.limits.max_depth) {
        return true;
    }
    ++c.depth;
    const std::string around = std::exchange(c.message, name);
    c.out.member(name);
    bool going = read_record_sets(c, message);
    if (going) {
        pff_item recipients;
        if (libpff_message_get_recipients(message, recipients.out(), c.error.get()) == 1 &&
            recipients.get() != nullptr && c.next_item()) {
            going = read_record_sets(c, recipients.get());
        }
    }
    going = going && read_attachments(c, message);
    c.message = around;
    c.out.member(around);
    --c.depth;
    return going && c.going();
}

// ---- Folders -------------------------------------------------------------------------------

using child_count = int (*)(libpff_item_t*, int*, libpff_error_t**);
using child_at = int (*)(libpff_item_t*, int, libpff_item_t**, libpff_error_t**);

bool read_folder(pst_context& c, libpff_item_t* folder, int level);

// Each child of folder that count and at give, read by read.
template <typename Read>
bool read_children(pst_context& c, libpff_item_t* folder, child_count count, child_at at, Read read) {
    int n = 0;
    if (count(folder, &n, c.error.get()) != 1) {
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (!c.next_item()) {
            return c.going();
        }
        pff_item child;
        if (at(folder, i, child.out(), c.error.get()) != 1 || child.get() == nullptr) {
            continue;
        }
        if (!read(child.get(), i)) {
            return false;
        }
    }
    return true;
}

// A folder's own properties, its messages, then its sub-folders. Folders nest as deep as a
// person files mail, but a damaged tree may loop: level stops it at a depth no one files at.
bool read_folder(pst_context& c, libpff_item_t* folder, int level) {
    constexpr int k_max_folder_level = 256;
    if (level > k_max_folder_level) {
        return true;
    }
    // Its messages are named by its path; the root's name ("Top of Personal Folders") is left
    // out of every path.
    const std::string around = c.folder;
    if (level > 1) {
        const std::string name = entry_string(c, folder, LIBPFF_ENTRY_TYPE_DISPLAY_NAME);
        c.folder = member_name(around.empty() ? name : name.empty() ? around : around + "/" + name);
    }
    const bool going =
        read_record_sets(c, folder) &&
        read_children(c, folder, libpff_folder_get_number_of_sub_messages, libpff_folder_get_sub_message,
                      [&c](libpff_item_t* m, int i) { return read_message(c, m, message_name(c, m, i)); }) &&
        read_children(c, folder, libpff_folder_get_number_of_sub_folders, libpff_folder_get_sub_folder,
                      [&c, level](libpff_item_t* f, int) { return read_folder(c, f, level + 1); });
    c.folder = around;
    return going;
}

// Items no folder of a damaged store reaches any more, read as what they are.
bool read_orphans(pst_context& c, libpff_file_t* file) {
    int count = 0;
    if (libpff_file_get_number_of_orphan_items(file, &count, c.error.get()) != 1) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (!c.next_item()) {
            return c.going();
        }
        pff_item item;
        if (libpff_file_get_orphan_item_by_index(file, i, item.out(), c.error.get()) != 1 || item.get() == nullptr) {
            continue;
        }
        std::uint8_t type = 0;
        if (libpff_item_get_type(item.get(), &type, c.error.get()) != 1) {
            continue;
        }
        const bool going = type == LIBPFF_ITEM_TYPE_FOLDER
                               ? read_folder(c, item.get(), 1)
                               : read_message(c, item.get(), message_name(c, item.get(), i));
        if (!going) {
            return false;
        }
    }
    return true;
}

// Reads the store file holds, once it is open.
bool read_store(libpff_file_t* file, member_reader& members, text_sink& out, const reading_limits& limits,
                expansion_budget& budget, int& depth) {
    pst_context c{members, out, limits, budget, depth, {}, 0, {}, {}};
    // The store itself is already counted among the open containers.
    --depth;
    bool going = true;
    pff_item root;
    if (libpff_file_get_root_folder(file, root.out(), c.error.get()) == 1 && root.get() != nullptr) {
        going = read_folder(c, root.get(), 1);
    }
    going = going && read_orphans(c, file);
    ++depth;
    return going && c.going();
}

struct pff_file_free {
    void operator()(libpff_file_t* file) const noexcept {
        libpff_file_close(file, nullptr);
        libpff_file_free(&file, nullptr);
    }
};
using pff_file = std::unique_ptr<libpff_file_t, pff_file_free>;

// Writes in to fd, at most cap bytes of it; false when the writing fails.
bool copy_to(byte_source& in, int fd, std::uint64_t cap) {
    for (;;) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty() || cap == 0) {
            return true;
        }
        std::string_view piece =
            chunk->substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(chunk->size(), cap)));
        cap -= piece.size();
        while (!piece.empty()) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

} // namespace

bool looks_like_pst(std::string_view head) {
    return head.size() >= 10 && head.substr(0, 4) == "!BDN" && (head.substr(8, 2) == "SM" || head.substr(8, 2) == "SO");
}

bool read_pst_file(const std::string& path, member_reader& members, text_sink& out, const reading_limits& limits,
                   expansion_budget& budget, int& depth) {
    init_pff();
    pff_error error;
    libpff_file_t* raw = nullptr;
    if (libpff_file_initialize(&raw, error.get()) != 1) {
        return true;
    }
    if (libpff_file_open(raw, path.c_str(), LIBPFF_OPEN_READ, error.get()) != 1) {
        libpff_file_free(&raw, nullptr);
        return true;
    }
    const pff_file file(raw);
    return read_store(raw, members, out, limits, budget, depth);
}

bool read_pst_stream(byte_source& in, std::uint64_t cap, member_reader& members, text_sink& out,
                     const reading_limits& limits, expansion_budget& budget, int& depth) {
    // libbfio's memory range reads past the end of its range on a short store, so a member
    // is put in an anonymous file instead, and libpff reads that as it reads a file of the run.
    const int fd = ::memfd_create("ozra-pst", MFD_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const bool whole = copy_to(in, fd, cap);
    const bool going =
        !whole || read_pst_file("/proc/self/fd/" + std::to_string(fd), members, out, limits, budget, depth);
    ::close(fd);
    return going;
}

bool read_pst_bytes(std::string_view bytes, member_reader& members, text_sink& out, const reading_limits& limits,
                    expansion_budget& budget, int& depth) {
    memory_source in(bytes);
    return read_pst_stream(in, bytes.size(), members, out, limits, budget, depth);
}
