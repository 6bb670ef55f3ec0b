#include "documents/tiff_directory.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// The directories of one TIFF and the entries of one directory read at most.
constexpr int k_max_ifds = 32;
constexpr std::uint32_t k_max_entries = 1000;
constexpr std::uint16_t k_exif_ifd = 0x8769;

std::uint32_t number(std::string_view s, std::size_t at, int bytes, bool little) noexcept {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const std::uint32_t b = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        v |= little ? b << (8 * i) : b << (8 * (bytes - 1 - i));
    }
    return v;
}

int unit_of(std::uint16_t type) noexcept {
    switch (type) {
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 1;
    }
}

} // namespace

std::string_view memory_tiff::at(std::uint64_t offset, std::size_t n) {
    if (offset >= m_bytes.size()) {
        return {};
    }
    return m_bytes.substr(static_cast<std::size_t>(offset), n);
}

std::string_view seekable_tiff::at(std::uint64_t offset, std::size_t n) {
    const bool held = offset >= m_held_at && offset - m_held_at + n <= m_held.size();
    if (!held) {
        m_held.clear();
        m_held_at = offset;
        if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
            m_file.seek(static_cast<std::int64_t>(offset), SEEK_SET) != static_cast<std::int64_t>(offset)) {
            return {};
        }
        while (m_held.size() < n) {
            const std::optional<std::string_view> chunk = m_file.next();
            if (!chunk || chunk->empty()) {
                break;
            }
            m_held.append(*chunk);
        }
    }
    return std::string_view(m_held).substr(static_cast<std::size_t>(offset - m_held_at), n);
}

namespace {

// Hands visit the fields of the directory at `at` whose values wanted asks for, and adds the
// directories it points to (the Exif one, the next one) to ifds; false when visit said so.
bool walk_directory(tiff_bytes& bytes, std::uint32_t at, bool little,
                    const std::function<bool(std::uint16_t, std::uint16_t)>& wanted,
                    const std::function<bool(const tiff_field&)>& visit, std::vector<std::uint32_t>& ifds) {
    const std::string_view head = bytes.at(at, 2);
    if (head.size() < 2) {
        return true;
    }
    const std::uint32_t count = std::min(number(head, 0, 2, little), k_max_entries);
    // The directory is copied: reading a value may move what at() returns.
    const std::string ifd(bytes.at(std::uint64_t{at} + 2, 12 * std::size_t{count} + 4));
    for (std::size_t e = 0; e + 12 <= ifd.size() && e < 12 * std::size_t{count}; e += 12) {
        tiff_field field;
        field.tag = static_cast<std::uint16_t>(number(ifd, e, 2, little));
        field.type = static_cast<std::uint16_t>(number(ifd, e + 2, 2, little));
        field.little_endian = little;
        const std::uint32_t pointer = number(ifd, e + 8, 4, little);
        if (field.tag == k_exif_ifd) {
            ifds.push_back(pointer);
            continue;
        }
        if (!wanted(field.tag, field.type)) {
            continue;
        }
        const std::uint64_t size = std::uint64_t{number(ifd, e + 4, 4, little)} * unit_of(field.type);
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, k_max_tiff_value));
        field.value = size <= 4 ? std::string_view(ifd).substr(e + 8, take) : bytes.at(pointer, take);
        if (!visit(field)) {
            return false;
        }
    }
    if (ifd.size() == 12 * std::size_t{count} + 4) {
        ifds.push_back(number(ifd, 12 * std::size_t{count}, 4, little));
    }
    return true;
}

} // namespace

bool walk_tiff(tiff_bytes& bytes, const std::function<bool(std::uint16_t, std::uint16_t)>& wanted,
               const std::function<bool(const tiff_field&)>& visit) {
    const std::string header(bytes.at(0, 8));
    if (header.size() < 8 || (header.compare(0, 2, "II") != 0 && header.compare(0, 2, "MM") != 0)) {
        return true;
    }
    const bool little = header[0] == 'I';
    std::vector<std::uint32_t> ifds{number(header, 4, 4, little)};
    std::set<std::uint32_t> seen;
    for (std::size_t k = 0; k < ifds.size() && static_cast<int>(k) < k_max_ifds; ++k) {
        const std::uint32_t at = ifds[k];
        if (at != 0 && seen.insert(at).second && !walk_directory(bytes, at, little, wanted, visit, ifds)) {
            return false;
        }
    }
    return true;
}
