#include "documents/inside_reader.h"

#include "documents/bom_text.h"
#include "documents/html_text.h"
#include "documents/mail_text.h"
#include "documents/member_name.h"
#include "documents/ole_text.h"
#include "documents/pdf_text.h"
#include "documents/picture_metadata.h"
#include "documents/pst_text.h"
#include "documents/rtf_text.h"
#include "documents/tnef_text.h"
#include "documents/vcard_text.h"
#include "documents/xmp_packets.h"
#include "fs/file_reader.h"

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// Chunks of a file of the run, the size the plain reading of bytes uses.
constexpr std::size_t k_file_chunk = file_reader::k_chunk_size;
// A zip or 7z member is held in memory to be read by seeking (7z can be read no other way;
// a zip so is recognised as a package wherever its marker member is, and its bombs are
// passed over without expanding them) when it is at most this big, and all held at once
// over every level of a nest stay within the second bound; a larger zip is read as a stream.
constexpr std::size_t k_hold_member = std::size_t{16} << 20;
constexpr std::size_t k_hold_total = std::size_t{64} << 20;

// A file of the run, read in the chunks of the plain reading, and seekable for libarchive.
class file_source final : public seekable_source {
public:
    explicit file_source(int fd) : m_fd(fd), m_buffer(std::make_unique_for_overwrite<char[]>(k_file_chunk)) {}
    ~file_source() override { ::close(m_fd); }
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;

    std::optional<std::string_view> next() override { return read_at_most(m_fd, m_buffer.get(), k_file_chunk); }
    std::int64_t seek(std::int64_t offset, int whence) override {
        return static_cast<std::int64_t>(::lseek(m_fd, static_cast<off_t>(offset), whence));
    }

private:
    int m_fd;
    std::unique_ptr<char[]> m_buffer;
};

// A source whose first bytes have been looked at: they are handed out first, then the rest
// of the source as it comes.
class peeked_source final : public byte_source {
public:
    explicit peeked_source(byte_source& in) : m_in(in) {
        while (m_head.size() < k_content_head) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                m_failed = !chunk;
                m_done = true;
                break;
            }
            m_head.append(*chunk);
        }
    }
    std::string_view head() const noexcept { return std::string_view(m_head).substr(0, k_content_head); }
    // The first read of the source failed: there is nothing at all.
    bool failed_at_once() const noexcept { return m_failed && m_head.empty(); }

    std::optional<std::string_view> next() override {
        if (!m_head_given) {
            m_head_given = true;
            if (!m_head.empty()) {
                return std::string_view(m_head);
            }
        }
        std::string().swap(m_head);
        if (m_done) {
            return m_failed ? std::nullopt : std::optional<std::string_view>(std::string_view());
        }
        return m_in.next();
    }

private:
    byte_source& m_in;
    std::string m_head;
    bool m_head_given = false;
    bool m_done = false;
    bool m_failed = false;
};

// A member as its reader sees it: cut at max_member_bytes, and each byte charged to the
// budget of the file, cut too once that is spent.
class member_source final : public byte_source {
public:
    member_source(byte_source& in, std::uint64_t max_bytes, expansion_budget& budget)
        : m_in(in), m_left(max_bytes), m_budget(budget) {}

    std::optional<std::string_view> next() override {
        if (m_left == 0 || m_budget.spent()) {
            return std::string_view();
        }
        std::optional<std::string_view> chunk = m_in.next();
        if (!chunk) {
            return chunk;
        }
        std::string_view piece =
            chunk->substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(chunk->size(), m_left)));
        if (piece.size() > m_budget.left()) {
            piece = piece.substr(0, static_cast<std::size_t>(m_budget.left()));
            m_budget.take(m_budget.left() + 1);
        } else {
            m_budget.take(piece.size());
        }
        m_left -= piece.size();
        return piece;
    }

private:
    byte_source& m_in;
    std::uint64_t m_left;
    expansion_budget& m_budget;
};

// What was held of a stream, then the rest of it; the held bytes are let go once read.
class joined_source final : public byte_source {
public:
    joined_source(std::string first, byte_source& rest) : m_first(std::move(first)), m_rest(rest) {}
    std::optional<std::string_view> next() override {
        if (!m_first_given) {
            m_first_given = true;
            if (!m_first.empty()) {
                return std::string_view(m_first);
            }
        }
        std::string().swap(m_first);
        return m_rest.next();
    }

private:
    std::string m_first;
    bool m_first_given = false;
    byte_source& m_rest;
};

// Remembers that the sink asked to end, and holds to it: nothing more reaches the sink.
class latched_sink final : public text_sink {
public:
    latched_sink(text_sink& sink, bool& stopped) : m_sink(sink), m_stopped(stopped) {}
    bool text(std::string_view piece) override {
        if (m_stopped) {
            return false;
        }
        if (piece.empty()) {
            return true;
        }
        m_stopped = !m_sink.text(piece);
        return !m_stopped;
    }
    void member(std::string_view path) override {
        if (!m_stopped) {
            m_sink.member(path);
        }
    }

private:
    text_sink& m_sink;
    bool& m_stopped;
};

// Reads in into bytes while they stay within cap; true when in ended there (a read error
// counts as its end).
bool hold(byte_source& in, std::size_t cap, std::string& bytes) {
    while (bytes.size() < cap) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty()) {
            return true;
        }
        bytes.append(*chunk);
    }
    return false;
}

} // namespace

inside_reader::inside_reader(reading_limits limits) : m_limits(limits), m_budget(limits.max_total_bytes) {}

void inside_reader::begin_file() {
    m_budget = expansion_budget(m_limits.max_total_bytes);
    m_depth = 0;
    m_stopped = false;
    m_failed = false;
    m_held = 0;
}

bool inside_reader::went_on(pdf_outcome o) noexcept {
    m_failed = m_failed || o == pdf_outcome::failed;
    return o != pdf_outcome::stopped;
}

document_reader::outcome inside_reader::file_outcome() const noexcept {
    if (m_stopped) {
        return outcome::stopped;
    }
    return m_failed ? outcome::failed : outcome::read;
}

document_reader::outcome inside_reader::read(const std::string& path, text_sink& sink) {
    const int fd = open_regular_file(path);
    if (fd < 0) {
        return outcome::unreadable;
    }
    file_source file(fd);
    begin_file();
    peeked_source in(file);
    if (in.failed_at_once()) {
        return outcome::unreadable;
    }
    latched_sink out(sink, m_stopped);
    const content_kind k = content_kind_of(in.head());
    seekable_source* whole = nullptr;
    // A TIFF's directories lie anywhere in it, and are reached by seeking.
    if (k == content_kind::zip || k == content_kind::seven_zip || k == content_kind::archive ||
        (k == content_kind::picture && picture_of(in.head()) == picture_format::tiff)) {
        if (file.seek(0, SEEK_SET) == 0) {
            whole = &file;
        }
    }
    dispatch(k, in.head(), in, whole, &path, out);
    return file_outcome();
}

document_reader::outcome inside_reader::read_stream(byte_source& source, text_sink& sink) {
    begin_file();
    peeked_source in(source);
    latched_sink out(sink, m_stopped);
    dispatch(content_kind_of(in.head()), in.head(), in, nullptr, nullptr, out);
    return file_outcome();
}

bool inside_reader::read_member(std::string_view name, byte_source& source, text_sink& out) {
    member_source member(source, m_limits.max_member_bytes, m_budget);
    peeked_source in(member);
    // The one place where nested names are joined: a container in a member names its own
    // members behind that member's name, whatever kind either is.
    member_prefix_sink named(out, name);
    text_sink& inner = name.empty() ? out : named;
    const bool going = dispatch(content_kind_of(in.head()), in.head(), in, nullptr, nullptr, inner);
    return going && !m_stopped && !m_budget.spent();
}

bool inside_reader::dispatch(content_kind k, std::string_view head, byte_source& in, seekable_source* whole,
                             const std::string* path, text_sink& out) {
    switch (k) {
    case content_kind::bytes:
        return pass_on(in, out);
    case content_kind::bom_text:
        return read_bom_text(in, out);
    case content_kind::rtf:
        return read_rtf_text(in, out, m_limits);
    case content_kind::vcard:
        return read_vcard_text(in, out, m_limits);
    case content_kind::html:
        return read_html_text(in, out, m_limits);
    case content_kind::picture:
        // Of a picture only its metadata is text. The formats whose metadata has a place of
        // its own are read by it; in the others (HEIF and JPEG 2000 boxes, Photoshop
        // resources...) only XMP packets are looked for in their bytes.
        if (looks_like_picture_with_metadata(head)) {
            return read_picture_metadata(in, out, m_limits, whole);
        }
        return read_xmp_packets(in, out);
    case content_kind::pdf:
        return read_pdf(in, path, out);
    case content_kind::zip:
    case content_kind::seven_zip:
    case content_kind::archive:
    case content_kind::mail:
    case content_kind::ole:
    case content_kind::tnef:
    case content_kind::pst:
        return read_container(k, in, whole, path, out);
    }
    return true;
}

bool inside_reader::read_pdf(byte_source& in, const std::string* path, text_sink& out) {
    // Its reader gives the XMP its catalog names, compressed or not; the packets of its other
    // metadata streams (of pages, pictures, fonts), where stored uncompressed, are found in its
    // bytes, all but the catalog's, which would count twice.
    std::string xmp;
    if (path != nullptr) {
        return went_on(read_pdf_file(*path, out, m_limits, &xmp)) && read_xmp_packets(in, out, xmp);
    }
    // A PDF is read from its cross-reference table at its end, so a member is held
    // whole; max_member_bytes bounds it.
    std::string bytes;
    hold(in, static_cast<std::size_t>(std::min<std::uint64_t>(m_limits.max_member_bytes, SIZE_MAX)), bytes);
    if (!went_on(read_pdf_text(bytes, out, m_limits, &xmp))) {
        return false;
    }
    memory_source held(bytes);
    return read_xmp_packets(held, out, xmp);
}

bool inside_reader::read_container(content_kind k, byte_source& in, seekable_source* whole, const std::string* path,
                                   text_sink& out) {
    if (m_depth >= m_limits.max_depth) {
        // Too deep: a nest without end stops here, and the members of the levels above go on.
        return true;
    }
    ++m_depth;
    bool going = true;
    if (k == content_kind::mail) {
        going = read_mail(in, *this, out, m_limits);
    } else if (k == content_kind::ole) {
        going = read_ole(in, path, out);
    } else if (k == content_kind::pst) {
        going = read_pst(in, path, out);
    } else if (k == content_kind::tnef) {
        // Its attributes are read from memory, each bounded by its own stated length.
        std::string bytes;
        hold(in, static_cast<std::size_t>(std::min<std::uint64_t>(m_limits.max_member_bytes, SIZE_MAX)), bytes);
        going = read_tnef(bytes, *this, out, m_limits);
    } else if (whole != nullptr) {
        going = read_archive(*whole, *this, out, m_limits, m_budget);
    } else if (k == content_kind::zip || k == content_kind::seven_zip) {
        going = read_held(k, in, out);
    } else {
        going = read_archive(in, *this, out, m_limits, m_budget);
    }
    --m_depth;
    return going;
}

bool inside_reader::read_ole(byte_source& in, const std::string* path, text_sink& out) {
    if (path != nullptr) {
        return read_ole_file(*path, *this, out, m_limits, m_budget, m_depth);
    }
    // A compound file is a tree of sectors reached from its header and its allocation
    // tables, in any order, so a member is held whole; max_member_bytes bounds it.
    std::string bytes;
    hold(in, static_cast<std::size_t>(std::min<std::uint64_t>(m_limits.max_member_bytes, SIZE_MAX)), bytes);
    return read_ole_bytes(bytes, *this, out, m_limits, m_budget, m_depth);
}

bool inside_reader::read_pst(byte_source& in, const std::string* path, text_sink& out) {
    if (path != nullptr) {
        return read_pst_file(*path, *this, out, m_limits, m_budget, m_depth);
    }
    // A store is a tree of pages and blocks reached from its header, in any order, so a
    // member is kept whole (in a file of its own); max_member_bytes bounds it.
    return read_pst_stream(in, m_limits.max_member_bytes, *this, out, m_limits, m_budget, m_depth);
}

bool inside_reader::read_held(content_kind k, byte_source& in, text_sink& out) {
    const std::size_t room = k_hold_total - std::min(m_held, k_hold_total);
    std::string bytes;
    const bool whole = hold(in, std::min(k_hold_member, room), bytes);
    if (whole) {
        m_held += bytes.size();
        memory_seekable held(bytes);
        const bool going = read_archive(held, *this, out, m_limits, m_budget);
        m_held -= bytes.size();
        return going;
    }
    if (k == content_kind::seven_zip) {
        return true;
    }
    joined_source rest(std::move(bytes), in);
    return read_archive(rest, *this, out, m_limits, m_budget);
}
