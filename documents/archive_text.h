#pragma once

#include "documents/byte_source.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes that all members of one file of the run may still expand to, whatever their
// depth, shared by the dispatcher and every archive of the file.
class expansion_budget {
public:
    explicit expansion_budget(std::uint64_t total) noexcept : m_left(total) {}
    // Counts n bytes more; false, and spent from now on, when they are more than is left.
    bool take(std::uint64_t n) noexcept {
        if (n > m_left) {
            m_left = 0;
            m_spent = true;
            return false;
        }
        m_left -= n;
        return !m_spent;
    }
    std::uint64_t left() const noexcept { return m_left; }
    bool spent() const noexcept { return m_spent; }

private:
    std::uint64_t m_left;
    bool m_spent = false;
};

// Bytes that can also be read from any offset: a file, a member held in memory. Zip is read
// through its central directory from such a source, and 7z only from one.
class seekable_source : public byte_source {
public:
    // Moves the reading to offset from whence (SEEK_SET, SEEK_CUR, SEEK_END); the new
    // offset, or -1 when it cannot be reached.
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

// A seekable_source over bytes in memory, which must outlive it.
class memory_seekable final : public seekable_source {
public:
    explicit memory_seekable(std::string_view bytes, std::size_t chunk = std::size_t{1} << 16) noexcept
        : m_bytes(bytes), m_chunk(chunk == 0 ? 1 : chunk) {}
    std::optional<std::string_view> next() override;
    std::int64_t seek(std::int64_t offset, int whence) override;

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_at = 0;
};

// Reads the archive or compressed file (tar, zip, 7z, cpio, ar, ISO 9660, RAR, CAB, LHA, XAR,
// a gzip, bzip2, xz, lzma, lzip, zstd or compress stream of any of them, or of one file) from in
// into out: each regular member that is not encrypted is handed to members, with a line break
// after it; the XML text parts of an Office Open XML, OpenDocument or EPUB package are read
// with read_xml_text instead. A member is read up to limits.max_member_bytes, or until it
// expands more than limits.max_ratio times its packed size; at most limits.max_parts members.
// Bytes expanded only to get past a member count against budget. A damaged archive is read as
// far as it goes; bytes that do not open as an archive at all are handed to out as they are.
// False when out or members asked to end, or budget is spent.
bool read_archive(byte_source& in, member_reader& members, text_sink& out, const reading_limits& limits,
                  expansion_budget& budget);

// The same, from a source it can seek in: a zip package is then recognised wherever its
// "[Content_Types].xml" or "mimetype" member is, and a bomb member of a zip is passed over
// without expanding it.
bool read_archive(seekable_source& in, member_reader& members, text_sink& out, const reading_limits& limits,
                  expansion_budget& budget);
