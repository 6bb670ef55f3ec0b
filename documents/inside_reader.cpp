#include "documents/inside_reader.h"

#include "documents/bom_text.h"
#include "documents/mail_text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Chunks of a file of the run, the size the plain reading of bytes uses.
constexpr std::size_t k_file_chunk = std::size_t{1} << 20;
// The first bytes a kind is recognised from, always this many (or the whole of a shorter
// file), however the source cuts them into chunks: a mail is judged by the header lines they
// hold, and the judgement must not change with how much more of the file came along. Tar's
// mark is at 257; a mail's header, Received lines and all, fits in this.
constexpr std::size_t k_head = std::size_t{64} << 10;
// A zip or 7z member is held in memory to be read by seeking (7z can be read no other way;
// a zip so is recognised as a package wherever its marker member is, and its bombs are
// passed over without expanding them) when it is at most this big, and all held at once
// over every level of a nest stay within the second bound; a larger zip is read as a stream.
constexpr std::size_t k_hold_member = std::size_t{16} << 20;
constexpr std::size_t k_hold_total = std::size_t{64} << 20;

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A file of the run, read in the chunks of the plain reading, and seekable for libarchive.
class file_source final : public seekable_source {
public:
    explicit file_source(int fd) : m_fd(fd), m_buffer(std::make_unique_for_overwrite<char[]>(k_file_chunk)) {}
    ~file_source() override { ::close(m_fd); }
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;

    std::optional<std::string_view> next() override {
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer.get(), k_file_chunk);
            if (n >= 0) {
                return std::string_view(m_buffer.get(), static_cast<std::size_t>(n));
            }
            if (errno != EINTR) {
                return std::nullopt;
            }
        }
    }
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
        while (m_head.size() < k_head) {
            const std::optional<std::string_view> chunk = in.next();
            if (!chunk || chunk->empty()) {
                m_failed = !chunk;
                m_done = true;
                break;
            }
            m_head.append(*chunk);
        }
    }
    std::string_view head() const noexcept { return std::string_view(m_head).substr(0, k_head); }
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

// Only the first bytes decide, never the name: a renamed file is read for what it is, and a
// file that merely looks like none of these is read as its bytes.
inside_reader::content inside_reader::kind_of(std::string_view head) {
    using namespace std::string_view_literals;
    if (starts_with(head, "%PDF-")) {
        return content::pdf;
    }
    if (starts_with(head, "PK\3\4") || starts_with(head, "PK\5\6")) {
        return content::zip;
    }
    if (starts_with(head, "7z\xBC\xAF\x27\x1C")) {
        return content::seven_zip;
    }
    // The marks of the compressed files and archives libarchive reads, other than zip and 7z.
    constexpr std::string_view archive_marks[] = {
        "\x1F\x8B"sv,         // gzip
        "\xFD\x37zXZ\0"sv,    // xz
        "\x28\xB5\x2F\xFD"sv, // zstd
        "LZIP"sv,             // lzip
        "\x5D\0\0"sv,         // lzma (alone)
        "\x1F\x9D"sv,         // compress
        "\x04\x22\x4D\x18"sv, // lz4
        "Rar!\x1A\x07"sv,     // RAR 4 and 5
    };
    const bool archive = std::any_of(std::begin(archive_marks), std::end(archive_marks),
                                     [&](std::string_view mark) { return starts_with(head, mark); }) ||
                         (starts_with(head, "BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9') ||
                         (head.size() >= 262 && head.substr(257, 5) == "ustar");
    if (archive) {
        return content::archive;
    }
    if (bom_of(head).encoding != bom_encoding::none) {
        return content::bom_text;
    }
    if (looks_like_mail(head)) {
        return content::mail;
    }
    return content::bytes;
}

document_reader::outcome inside_reader::read(const std::string& path, text_sink& sink) {
    // O_NONBLOCK so that a FIFO put in the place of a listed file cannot hold the open; the
    // type test then refuses it, as the plain reading does.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return outcome::unreadable;
    }
    file_source file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return outcome::unreadable;
    }
    if (static_cast<std::size_t>(st.st_size) > k_file_chunk) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    begin_file();
    peeked_source in(file);
    if (in.failed_at_once()) {
        return outcome::unreadable;
    }
    latched_sink out(sink, m_stopped);
    const content k = kind_of(in.head());
    seekable_source* whole = nullptr;
    if (k == content::zip || k == content::seven_zip || k == content::archive) {
        if (file.seek(0, SEEK_SET) == 0) {
            whole = &file;
        }
    }
    dispatch(k, in, whole, &path, out);
    return file_outcome();
}

document_reader::outcome inside_reader::read_stream(byte_source& source, text_sink& sink) {
    begin_file();
    peeked_source in(source);
    latched_sink out(sink, m_stopped);
    dispatch(kind_of(in.head()), in, nullptr, nullptr, out);
    return file_outcome();
}

bool inside_reader::read_member(std::string_view, byte_source& source, text_sink& out) {
    member_source member(source, m_limits.max_member_bytes, m_budget);
    peeked_source in(member);
    const bool going = dispatch(kind_of(in.head()), in, nullptr, nullptr, out);
    return going && !m_stopped && !m_budget.spent();
}

bool inside_reader::dispatch(content k, byte_source& in, seekable_source* whole, const std::string* path,
                             text_sink& out) {
    switch (k) {
    case content::bytes:
        return pass_on(in, out);
    case content::bom_text:
        return read_bom_text(in, out);
    case content::pdf: {
        if (path != nullptr) {
            return went_on(read_pdf_file(*path, out, m_limits));
        }
        // A PDF is read from its cross-reference table at its end, so a member is held
        // whole; max_member_bytes bounds it.
        std::string bytes;
        hold(in, static_cast<std::size_t>(std::min<std::uint64_t>(m_limits.max_member_bytes, SIZE_MAX)), bytes);
        return went_on(read_pdf_text(bytes, out, m_limits));
    }
    case content::zip:
    case content::seven_zip:
    case content::archive:
    case content::mail:
        return read_container(k, in, whole, out);
    }
    return true;
}

bool inside_reader::read_container(content k, byte_source& in, seekable_source* whole, text_sink& out) {
    if (m_depth >= m_limits.max_depth) {
        // Too deep: a nest without end stops here, and the members of the levels above go on.
        return true;
    }
    ++m_depth;
    bool going = true;
    if (k == content::mail) {
        going = read_mail(in, *this, out, m_limits);
    } else if (whole != nullptr) {
        going = read_archive(*whole, *this, out, m_limits, m_budget);
    } else if (k == content::zip || k == content::seven_zip) {
        going = read_held(k, in, out);
    } else {
        going = read_archive(in, *this, out, m_limits, m_budget);
    }
    --m_depth;
    return going;
}

bool inside_reader::read_held(content k, byte_source& in, text_sink& out) {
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
    if (k == content::seven_zip) {
        return true;
    }
    joined_source rest(std::move(bytes), in);
    return read_archive(rest, *this, out, m_limits, m_budget);
}
