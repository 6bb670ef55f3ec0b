#pragma once

#include "documents/archive_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The bytes of a TIFF (a TIFF or BigTIFF file, or the EXIF block of a JPEG, PNG or WebP,
// which is one), reached by offset: its directories and values lie anywhere in it, pixels
// between them.
class tiff_bytes {
public:
    virtual ~tiff_bytes() = default;
    // The n bytes at offset, valid until the next call; fewer (or none) where the TIFF ends.
    virtual std::string_view at(std::uint64_t offset, std::size_t n) = 0;
};

// A TIFF held in memory, which must outlive it.
class memory_tiff final : public tiff_bytes {
public:
    explicit memory_tiff(std::string_view bytes) noexcept : m_bytes(bytes) {}
    std::string_view at(std::uint64_t offset, std::size_t n) override;

private:
    std::string_view m_bytes;
};

// A TIFF in a file of the run, read by seeking; the chunk last read is kept, since a
// directory's values mostly lie close to it.
class seekable_tiff final : public tiff_bytes {
public:
    explicit seekable_tiff(seekable_source& file) noexcept : m_file(file) {}
    std::string_view at(std::uint64_t offset, std::size_t n) override;

private:
    seekable_source& m_file;
    std::string m_held;
    std::uint64_t m_held_at = 0;
};

// One field of a directory, as the walk hands it over.
struct tiff_field {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;     // 1 BYTE, 2 ASCII, 7 UNDEFINED...
    std::string_view value;     // its bytes, cut at k_max_tiff_value; empty for fields not asked for
    bool little_endian = false; // the byte order of the TIFF
};

// The bytes of one value read at most: text fields are far shorter, longer values are pixels.
inline constexpr std::size_t k_max_tiff_value = std::size_t{1} << 20;

// Walks the directories of the classic TIFF or BigTIFF in bytes (IFD0 and the ones chained
// after it, and the Exif directory they point to; each once, a bounded number of them and of
// entries) and hands visit each field whose value wanted(tag, type) asks for; the value of
// any other field is never read. A cut or damaged TIFF is walked as far as it goes. False when visit said so.
bool walk_tiff(tiff_bytes& bytes, const std::function<bool(std::uint16_t, std::uint16_t)>& wanted,
               const std::function<bool(const tiff_field&)>& visit);
