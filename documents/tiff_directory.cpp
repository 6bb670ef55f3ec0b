#include "documents/tiff_directory.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// The directories of one TIFF and the entries of one directory read at most.
constexpr int k_max_ifds = 32;
constexpr std::uint64_t k_max_entries = 1000;
constexpr std::uint16_t k_exif_ifd = 0x8769;
constexpr std::uint16_t k_bigtiff = 43;

std::uint64_t number(std::string_view s, std::size_t at, int bytes, bool little) noexcept {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const std::uint64_t b = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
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
    case 16: // BigTIFF's LONG8, SLONG8 and IFD8
    case 17:
    case 18:
        return 8;
    default:
        return 1;
    }
}

// Where the two forms of TIFF differ: a classic TIFF counts entries in two bytes and gives
// offsets, value counts and values in place in four; a BigTIFF uses eight for each.
struct tiff_form {
    bool little = false;
    int count_bytes = 2; // the entry count at the head of a directory
    int word = 4;        // an offset, a value count, a value held in place

    std::size_t entry_bytes() const noexcept { return 4 + 2 * static_cast<std::size_t>(word); }
};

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

// An offset that leaves room past it for the head of a directory, so that sums never wrap.
bool reachable(std::uint64_t at) noexcept {
    return at != 0 && at < (std::uint64_t{1} << 62);
}

// Where the value of an Exif pointer lies: an IFD8 or LONG8 fills the word of a BigTIFF,
// a LONG or IFD (or a classic TIFF's pointer of any type) its first four bytes.
std::uint64_t pointer_of(std::string_view ifd, std::size_t value_at, std::uint16_t type, const tiff_form& form) {
    const int bytes = form.word == 8 && unit_of(type) == 8 ? 8 : 4;
    return number(ifd, value_at, bytes, form.little);
}

// Hands visit the fields of the directory at `at` whose values wanted asks for, and adds the
// directories it points to (the Exif one, the next one) to ifds; false when visit said so.
bool walk_directory(tiff_bytes& bytes, std::uint64_t at, const tiff_form& form,
                    const std::function<bool(std::uint16_t, std::uint16_t)>& wanted,
                    const std::function<bool(const tiff_field&)>& visit, std::vector<std::uint64_t>& ifds) {
    const auto head_bytes = static_cast<std::size_t>(form.count_bytes);
    const std::string_view head = bytes.at(at, head_bytes);
    if (head.size() < head_bytes) {
        return true;
    }
    const auto count =
        static_cast<std::size_t>(std::min(number(head, 0, form.count_bytes, form.little), k_max_entries));
    const std::size_t entry = form.entry_bytes();
    const std::size_t word = static_cast<std::size_t>(form.word);
    // The directory is copied: reading a value may move what at() returns.
    const std::string ifd(bytes.at(at + head_bytes, entry * count + word));
    for (std::size_t e = 0; e + entry <= ifd.size() && e < entry * count; e += entry) {
        tiff_field field;
        field.tag = static_cast<std::uint16_t>(number(ifd, e, 2, form.little));
        field.type = static_cast<std::uint16_t>(number(ifd, e + 2, 2, form.little));
        field.little_endian = form.little;
        const std::size_t value_at = e + 4 + word;
        if (field.tag == k_exif_ifd) {
            ifds.push_back(pointer_of(ifd, value_at, field.type, form));
            continue;
        }
        if (!wanted(field.tag, field.type)) {
            continue;
        }
        // A count this big is no text; it only has to stay over the most read.
        const std::uint64_t values = std::min(number(ifd, e + 4, form.word, form.little), std::uint64_t{1} << 40);
        const std::uint64_t size = values * static_cast<std::uint64_t>(unit_of(field.type));
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, k_max_tiff_value));
        field.value = size <= word ? std::string_view(ifd).substr(value_at, take)
                                   : bytes.at(number(ifd, value_at, form.word, form.little), take);
        if (!visit(field)) {
            return false;
        }
    }
    if (ifd.size() == entry * count + word) {
        ifds.push_back(number(ifd, entry * count, form.word, form.little));
    }
    return true;
}

// The form of the TIFF whose header is in header (16 bytes, or fewer where the TIFF ends) and
// the offset of its first directory; false for no TIFF or a BigTIFF of another offset size.
bool read_header(std::string_view header, tiff_form& form, std::uint64_t& first) {
    if (header.size() < 8 || (header.substr(0, 2) != "II" && header.substr(0, 2) != "MM")) {
        return false;
    }
    form.little = header[0] == 'I';
    if (number(header, 2, 2, form.little) != k_bigtiff) {
        // Classic TIFF (42), and the EXIF blocks of pictures, which are one: any other
        // version is read as classic too, since a camera's odd number costs nothing here.
        first = number(header, 4, 4, form.little);
        return true;
    }
    // BigTIFF: the size of an offset (8), two bytes of zero, the first directory's offset.
    if (header.size() < 16 || number(header, 4, 2, form.little) != 8 || number(header, 6, 2, form.little) != 0) {
        return false;
    }
    form.count_bytes = 8;
    form.word = 8;
    first = number(header, 8, 8, form.little);
    return true;
}

} // namespace

bool walk_tiff(tiff_bytes& bytes, const std::function<bool(std::uint16_t, std::uint16_t)>& wanted,
               const std::function<bool(const tiff_field&)>& visit) {
    tiff_form form;
    std::uint64_t first = 0;
    if (!read_header(std::string(bytes.at(0, 16)), form, first)) {
        return true;
    }
    std::vector<std::uint64_t> ifds{first};
    std::set<std::uint64_t> seen;
    for (std::size_t k = 0; k < ifds.size() && static_cast<int>(k) < k_max_ifds; ++k) {
        const std::uint64_t at = ifds[k];
        if (reachable(at) && seen.insert(at).second && !walk_directory(bytes, at, form, wanted, visit, ifds)) {
            return false;
        }
    }
    return true;
}
