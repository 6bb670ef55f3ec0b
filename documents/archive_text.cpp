#include "documents/archive_text.h"

#include "documents/content_kind.h"
#include "documents/member_name.h"
#include "documents/xml_text.h"
#include "documents/zip_package.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

std::optional<std::string_view> memory_seekable::next() {
    const std::string_view piece = m_bytes.substr(m_at, m_chunk);
    m_at += piece.size();
    return piece;
}

std::int64_t memory_seekable::seek(std::int64_t offset, int whence) {
    const auto size = static_cast<std::int64_t>(m_bytes.size());
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(m_at) : size;
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || offset < -base || offset > size - base) {
        return -1;
    }
    m_at = static_cast<std::size_t>(base + offset);
    return base + offset;
}

namespace {

// Members are expanded into a buffer of this size, so a member of any size takes no more.
constexpr std::size_t k_block = std::size_t{64} << 10;
// What a stream gave while it was being opened is kept, up to this, so that bytes which do
// not open as an archive can still be read as they are; past it they are lost.
constexpr std::size_t k_replay_cap = std::size_t{256} << 10;
// A "mimetype" member names its package in a few dozen bytes; more is no package.
constexpr std::size_t k_mimetype_cap = 256;

// support_filter_all would also register the filters this libarchive runs as external
// programs (lrzip, grzip, lzop here): a hostile file must not start processes, so only the
// filters that decode in the process are taken, found once by asking each on a scratch reader.
using support_function = int (*)(struct archive*);

const std::vector<support_function>& in_process_filters() {
    static const std::vector<support_function> filters = [] {
        const support_function all[] = {
            archive_read_support_filter_bzip2, archive_read_support_filter_compress, archive_read_support_filter_gzip,
            archive_read_support_filter_grzip, archive_read_support_filter_lrzip,    archive_read_support_filter_lz4,
            archive_read_support_filter_lzip,  archive_read_support_filter_lzma,     archive_read_support_filter_lzop,
            archive_read_support_filter_uu,    archive_read_support_filter_xz,       archive_read_support_filter_zstd,
            archive_read_support_filter_rpm,
        };
        std::vector<support_function> usable;
        for (const support_function f : all) {
            struct archive* scratch = archive_read_new();
            if (scratch != nullptr && f(scratch) == ARCHIVE_OK) {
                usable.push_back(f);
            }
            archive_read_free(scratch);
        }
        return usable;
    }();
    return filters;
}

// Every format but mtree: an mtree "archive" is a list of paths whose contents libarchive
// reads from this machine's disk, which a file being read must never make it do.
constexpr support_function k_formats[] = {
    archive_read_support_format_7zip, archive_read_support_format_ar,    archive_read_support_format_cab,
    archive_read_support_format_cpio, archive_read_support_format_empty, archive_read_support_format_iso9660,
    archive_read_support_format_lha,  archive_read_support_format_rar,   archive_read_support_format_rar5,
    archive_read_support_format_tar,  archive_read_support_format_warc,  archive_read_support_format_xar,
    archive_read_support_format_zip,  archive_read_support_format_raw,
};

struct archive_free {
    void operator()(struct archive* a) const noexcept { archive_read_free(a); }
};
using archive_ptr = std::unique_ptr<struct archive, archive_free>;

// libarchive's view of the source: the chunks of in, and seeks when in can seek.
struct client {
    byte_source* in = nullptr;
    seekable_source* seekable = nullptr;
    bool recording = false;
    bool record_lost = false;
    std::string record;
};

la_ssize_t client_read(struct archive* a, void* data, const void** buffer) {
    auto& c = *static_cast<client*>(data);
    const std::optional<std::string_view> chunk = c.in->next();
    if (!chunk) {
        archive_set_error(a, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    if (c.recording) {
        if (c.record.size() + chunk->size() <= k_replay_cap) {
            c.record.append(*chunk);
        } else {
            c.record_lost = true;
            c.recording = false;
            std::string().swap(c.record);
        }
    }
    *buffer = chunk->data();
    return static_cast<la_ssize_t>(chunk->size());
}

la_int64_t client_seek(struct archive*, void* data, la_int64_t offset, int whence) {
    return static_cast<client*>(data)->seekable->seek(offset, whence);
}

archive_ptr open_archive(client& c) {
    archive_ptr a(archive_read_new());
    if (!a) {
        return a;
    }
    for (const support_function f : in_process_filters()) {
        f(a.get());
    }
    for (const support_function f : k_formats) {
        f(a.get());
    }
    archive_read_set_read_callback(a.get(), client_read);
    if (c.seekable != nullptr) {
        archive_read_set_seek_callback(a.get(), client_seek);
    }
    archive_read_set_callback_data(a.get(), &c);
    if (archive_read_open1(a.get()) != ARCHIVE_OK) {
        a.reset();
    }
    return a;
}

int format_of(struct archive* a) {
    return archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
}

bool compressed_whole(struct archive* a) {
    return archive_filter_code(a, 0) != ARCHIVE_FILTER_NONE;
}

// Whether libarchive gets past the rest of a member without expanding it: the member is
// stored apart from the others (a zip entry whose size is known, a tar or cpio not
// compressed as a whole). Elsewhere (a compressed tar, a solid 7z or RAR block) the bytes
// up to the next member come only by expanding them.
bool skips_cheaply(struct archive* a, struct archive_entry* entry) {
    if (compressed_whole(a)) {
        return false;
    }
    switch (format_of(a)) {
    case ARCHIVE_FORMAT_ZIP:
        return archive_entry_size_is_set(entry) != 0;
    case ARCHIVE_FORMAT_TAR:
    case ARCHIVE_FORMAT_CPIO:
    case ARCHIVE_FORMAT_AR:
    case ARCHIVE_FORMAT_ISO9660:
        return true;
    default:
        return false;
    }
}

// The data of the current member, expanded a block at a time and cut where the limits say.
class entry_source final : public byte_source {
public:
    // budget is charged for every byte handed out, or nullptr when the taker charges it.
    entry_source(struct archive* a, const reading_limits& limits, expansion_budget* budget)
        : m_archive(a), m_limits(limits), m_budget(budget), m_packed_start(archive_filter_bytes(a, -1)),
          m_block(std::make_unique_for_overwrite<char[]>(k_block)) {}

    std::optional<std::string_view> next() override {
        if (m_stopped) {
            return std::string_view();
        }
        if (m_expanded >= m_limits.max_member_bytes) {
            m_stopped = true;
            return std::string_view();
        }
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(k_block, m_limits.max_member_bytes - m_expanded));
        const std::optional<std::size_t> n = expand(want);
        if (!n) {
            m_stopped = true;
            return m_fatal ? std::nullopt : std::optional<std::string_view>(std::string_view());
        }
        if (*n == 0) {
            m_stopped = true;
            return std::string_view();
        }
        if (m_budget != nullptr && !m_budget->take(*n)) {
            m_stopped = true;
            return std::string_view();
        }
        // The block that shows the member to be a bomb is still handed out; nothing after it.
        m_stopped = m_bomb;
        return std::string_view(m_block.get(), *n);
    }

    enum class rest { reached_end, bomb, spent, broken };

    // Expands what is left of the member and drops it, the bytes charged to budget, to get
    // to the next member of a stream that cannot be skipped otherwise.
    rest drain(expansion_budget& budget) {
        if (m_ended) {
            return rest::reached_end;
        }
        if (m_bomb) {
            return rest::bomb;
        }
        for (;;) {
            const std::optional<std::size_t> n = expand(k_block);
            if (!n) {
                return rest::broken;
            }
            if (*n == 0) {
                return rest::reached_end;
            }
            if (!budget.take(*n)) {
                return rest::spent;
            }
            if (m_bomb) {
                return rest::bomb;
            }
        }
    }

    bool ended() const noexcept { return m_ended; }
    bool broken() const noexcept { return m_broken; }
    bool fatal() const noexcept { return m_fatal; }

private:
    // The next at most want bytes of the member into the block: 0 at its end, std::nullopt
    // when it cannot be expanded (damaged, encrypted, the archive broken).
    std::optional<std::size_t> expand(std::size_t want) {
        if (m_ended || m_broken) {
            return m_ended ? std::optional<std::size_t>(0) : std::nullopt;
        }
        const la_ssize_t n = archive_read_data(m_archive, m_block.get(), want);
        if (n == 0 || n == ARCHIVE_WARN) {
            // A warning (a checksum that does not match) comes at the end, after the data.
            m_ended = true;
            return 0;
        }
        if (n < 0) {
            m_broken = true;
            m_fatal = n == ARCHIVE_FATAL;
            return std::nullopt;
        }
        m_expanded += static_cast<std::uint64_t>(n);
        const la_int64_t packed = archive_filter_bytes(m_archive, -1) - m_packed_start;
        const auto packed_bytes = static_cast<std::uint64_t>(std::max<la_int64_t>(packed, 1));
        if (m_expanded > m_limits.max_ratio_floor && m_expanded / packed_bytes > m_limits.max_ratio) {
            m_bomb = true;
        }
        return static_cast<std::size_t>(n);
    }

    struct archive* m_archive;
    const reading_limits& m_limits;
    expansion_budget* m_budget;
    la_int64_t m_packed_start;
    std::unique_ptr<char[]> m_block;
    std::uint64_t m_expanded = 0;
    bool m_stopped = false;
    bool m_ended = false;
    bool m_broken = false;
    bool m_fatal = false;
    bool m_bomb = false;
};

std::string_view name_of(struct archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

// The package kind a zip's first member shows, for a zip read as a stream: OOXML writers put
// "[Content_Types].xml" (or the package's "_rels/.rels") first, ODF and EPUB require their
// "mimetype" first. A package whose parts come before those is read as a plain zip.
package_kind package_from_first(struct archive* a, struct archive_entry* first) {
    const std::string_view name = name_of(first);
    if (marks_office_package(name, true)) {
        return package_kind::office_open_xml;
    }
    if (!is_mimetype_member(name)) {
        return package_kind::none;
    }
    char content[k_mimetype_cap];
    const la_ssize_t n = archive_read_data(a, content, sizeof content);
    return n > 0 ? package_of_mimetype(std::string_view(content, static_cast<std::size_t>(n))) : package_kind::none;
}

// The package kind of the zip a is reading, from all its member names: it reads the headers
// up to the end (each member passed over, which for a seekable zip costs nothing).
package_kind package_from_all(struct archive* a, struct archive_entry* entry, int r, const reading_limits& limits) {
    package_kind by_mimetype = package_kind::none;
    bool content_types = false;
    for (std::size_t parts = 0; r == ARCHIVE_OK || r == ARCHIVE_WARN || r == ARCHIVE_FAILED || r == ARCHIVE_RETRY;
         r = archive_read_next_header(a, &entry)) {
        if (++parts > limits.max_parts) {
            break;
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            continue;
        }
        const std::string_view name = name_of(entry);
        if (marks_office_package(name, false)) {
            content_types = true;
        } else if (is_mimetype_member(name) && by_mimetype == package_kind::none) {
            char content[k_mimetype_cap];
            const la_ssize_t n = archive_read_data(a, content, sizeof content);
            if (n > 0) {
                by_mimetype = package_of_mimetype(std::string_view(content, static_cast<std::size_t>(n)));
            }
        }
    }
    if (by_mimetype != package_kind::none) {
        return by_mimetype;
    }
    return content_types ? package_kind::office_open_xml : package_kind::none;
}

class archive_reading {
public:
    archive_reading(byte_source& in, seekable_source* seekable, member_reader& members, text_sink& out,
                    const reading_limits& limits, expansion_budget& budget)
        : m_in(in), m_members(members), m_out(out), m_limits(limits), m_budget(budget) {
        m_client.in = &in;
        m_client.seekable = seekable;
    }

    bool go() {
        m_client.recording = m_client.seekable == nullptr;
        archive_ptr a = open_archive(m_client);
        struct archive_entry* entry = nullptr;
        int r = a ? archive_read_next_header(a.get(), &entry) : ARCHIVE_FATAL;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            a.reset();
            return as_bytes(true);
        }
        if (format_of(a.get()) == ARCHIVE_FORMAT_RAW && !compressed_whole(a.get())) {
            // Nothing but the raw reader took the bytes: they are no archive after all, and
            // are read as they are, as a file of no known kind is.
            if (m_client.seekable != nullptr || !m_client.record_lost) {
                a.reset();
                return as_bytes(false);
            }
            entry_source data(a.get(), m_limits, nullptr);
            return pump_all(data);
        }
        m_client.recording = false;
        std::string().swap(m_client.record);
        package_kind kind = package_kind::none;
        if (format_of(a.get()) == ARCHIVE_FORMAT_ZIP) {
            // Through a compression filter nothing can be passed over without expanding it,
            // so a zip inside one is judged by its first member, as a stream is.
            if (m_client.seekable != nullptr && !compressed_whole(a.get())) {
                kind = package_from_all(a.get(), entry, r, m_limits);
                a.reset();
                // Read again from the start, now knowing the kind; a zip that opened once
                // and not the second time gives nothing.
                if (m_client.seekable->seek(0, SEEK_SET) != 0 || !(a = open_archive(m_client))) {
                    return !m_budget.spent();
                }
                r = archive_read_next_header(a.get(), &entry);
            } else {
                kind = package_from_first(a.get(), entry);
            }
        }
        return read_members(a.get(), entry, r, kind);
    }

private:
    // The whole of the input as it is, from its start: a seekable source again, a stream
    // from what was recorded of it while it was being opened. With unless_compressed, bytes
    // that start as a compressed stream give nothing: libarchive could not open them, so they
    // are a damaged stream, not text, and would only be noise.
    bool as_bytes(bool unless_compressed) {
        std::optional<std::string_view> first;
        if (m_client.seekable != nullptr) {
            if (m_client.seekable->seek(0, SEEK_SET) != 0) {
                return !m_budget.spent();
            }
            first = m_in.next();
        } else if (!m_client.record_lost) {
            first = m_client.record;
        }
        if (!first || (unless_compressed && starts_compressed(*first))) {
            return !m_budget.spent();
        }
        if (!first->empty() && !m_out.text(*first)) {
            return false;
        }
        std::string().swap(m_client.record);
        return pass_on(m_in, m_out) && !m_budget.spent();
    }

    bool pump_all(byte_source& in) { return pass_on(in, m_out) && !m_budget.spent(); }

    // What comes after one member: the next one, the end of the archive, or the end of the
    // whole reading (out or members asked to end, or the budget is spent).
    enum class after { next_member, end_archive, stop };

    bool read_members(struct archive* a, struct archive_entry* entry, int r, package_kind kind) {
        const bool single = format_of(a) == ARCHIVE_FORMAT_RAW;
        for (std::size_t parts = 0;; r = archive_read_next_header(a, &entry)) {
            if (r == ARCHIVE_EOF || r == ARCHIVE_FATAL || ++parts > m_limits.max_parts) {
                break;
            }
            if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
                continue;
            }
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_is_encrypted(entry)) {
                continue;
            }
            const after next = read_entry(a, entry, kind, single);
            if (next == after::stop) {
                return false;
            }
            if (next == after::end_archive) {
                break;
            }
        }
        if (m_named_members) {
            m_out.member("");
        }
        return !m_budget.spent();
    }

    // Reads the regular, unencrypted member entry of a package of kind (none for a plain
    // archive); single when it is the one file of a compressed stream.
    after read_entry(struct archive* a, struct archive_entry* entry, package_kind kind, bool single) {
        const std::string_view name = name_of(entry);
        const package_member what = member_of_package(kind, name);
        if (what == package_member::marker) {
            return after::next_member;
        }
        if (what == package_member::unread_markup) {
            // Styles, settings, themes: markup that nobody reads, whose namespace URIs and
            // attribute values scanned as bytes would only add junk. Passed over, at the
            // cost of expanding it only where the format cannot skip it.
            if (skips_cheaply(a, entry)) {
                return after::next_member;
            }
            entry_source unread(a, m_limits, nullptr);
            return drained(unread);
        }
        const bool xml_part = what == package_member::text_part;
        entry_source data(a, m_limits, xml_part ? &m_budget : nullptr);
        // A package is one document, and the one file of a compressed stream is that
        // stream's own text: neither has members a person would name.
        const bool named = kind == package_kind::none && !single;
        if (!hand_over(data, name, xml_part, named) || !m_out.text("\n") || m_budget.spent()) {
            return after::stop;
        }
        return past_member(a, entry, data, single);
    }

    // Hands the data of the member called name to its reader: an XML text part of a package
    // to the XML reader, any other member to members, out told of its name when named. False
    // when out or members asked to end.
    bool hand_over(entry_source& data, std::string_view name, bool xml_part, bool named) {
        if (xml_part) {
            return read_xml_text(data, m_out);
        }
        if (!named) {
            return m_members.read_member("", data, m_out);
        }
        const std::string member = member_name(name);
        m_out.member(member);
        m_named_members = true;
        return m_members.read_member(member, data, m_out);
    }

    // Where the reading goes once the member entry has been read through data.
    after past_member(struct archive* a, struct archive_entry* entry, entry_source& data, bool single) {
        if (single || data.fatal()) {
            return after::end_archive;
        }
        // A member that could not be expanded is left to libarchive to pass over.
        if (!data.ended() && !data.broken() && !skips_cheaply(a, entry)) {
            // What follows in this stream is behind the rest of the member; a bomb
            // there would take its whole expansion, so the archive ends at it.
            return drained(data);
        }
        return after::next_member;
    }

    // Expands the rest of the member data reads and drops it, to get to the next member.
    after drained(entry_source& data) {
        switch (data.drain(m_budget)) {
        case entry_source::rest::reached_end:
            return after::next_member;
        case entry_source::rest::spent:
            return after::stop;
        case entry_source::rest::bomb:
        case entry_source::rest::broken:
            break;
        }
        return after::end_archive;
    }

    byte_source& m_in;
    member_reader& m_members;
    text_sink& m_out;
    const reading_limits& m_limits;
    expansion_budget& m_budget;
    client m_client;
    bool m_named_members = false; // out was told of a member, and is told when they end
};

} // namespace

bool read_archive(byte_source& in, member_reader& members, text_sink& out, const reading_limits& limits,
                  expansion_budget& budget) {
    return archive_reading(in, nullptr, members, out, limits, budget).go();
}

bool read_archive(seekable_source& in, member_reader& members, text_sink& out, const reading_limits& limits,
                  expansion_budget& budget) {
    return archive_reading(in, &in, members, out, limits, budget).go();
}
