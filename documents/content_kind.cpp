#include "documents/content_kind.h"

#include "documents/html_text.h"
#include "documents/mail_text.h"
#include "documents/ole_text.h"
#include "documents/pst_text.h"
#include "documents/rtf_text.h"
#include "documents/tnef_text.h"
#include "documents/vcard_text.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace {

using namespace std::string_view_literals;

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> prefixes) noexcept {
    return std::any_of(prefixes.begin(), prefixes.end(), [s](std::string_view p) { return s.starts_with(p); });
}

unsigned char byte_at(std::string_view head, std::size_t at) noexcept {
    return static_cast<unsigned char>(head[at]);
}

// The little-endian number in the width bytes of head from at; head holds them.
std::uint32_t little_endian(std::string_view head, std::size_t at, std::size_t width) noexcept {
    std::uint32_t n = 0;
    for (std::size_t i = width; i-- > 0;) {
        n = (n << 8) | byte_at(head, at + i);
    }
    return n;
}

// "BM" is how text starts too ("BMW", "BMI"), so the header behind it must hold as well: its
// reserved fields zero, an info header of a size some version of the format has, and the
// pixels after that header.
bool is_bmp(std::string_view head) noexcept {
    if (head.size() < 18 || !head.starts_with("BM") || little_endian(head, 6, 4) != 0) {
        return false;
    }
    const std::uint32_t info = little_endian(head, 14, 4);
    constexpr std::uint32_t info_sizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
    return std::find(std::begin(info_sizes), std::end(info_sizes), info) != std::end(info_sizes) &&
           little_endian(head, 10, 4) >= 14 + info;
}

// An icon's or a cursor's mark is four bytes, three of them zero, so its first directory
// entry must hold too: a reserved zero, some data, and that data after the directory.
bool is_ico(std::string_view head) noexcept {
    if (head.size() < 22 || !starts_with_any(head, {"\0\0\1\0"sv, "\0\0\2\0"sv})) {
        return false;
    }
    const std::uint32_t count = little_endian(head, 4, 2);
    return count > 0 && head[9] == '\0' && little_endian(head, 14, 4) > 0 &&
           little_endian(head, 18, 4) >= 6 + 16 * count;
}

// An EMF opens with its header record (type 1), whose signature " EMF" sits at 40.
bool is_emf(std::string_view head) noexcept {
    return head.size() >= 44 && little_endian(head, 0, 4) == 1 && head.substr(40, 4) == " EMF";
}

// A WMF opens with the placeable header's key, or with its own header: in memory or on disk
// (1 or 2), nine words long, version 1 or 3.
bool is_wmf(std::string_view head) noexcept {
    if (head.starts_with("\xD7\xCD\xC6\x9A"sv)) {
        return true;
    }
    return head.size() >= 6 && (head[0] == 1 || head[0] == 2) && head.substr(1, 4) == "\0\x09\0\0"sv &&
           (head[5] == 1 || head[5] == 3);
}

// An ISO media file whose major brand is a still picture or a sequence of them (an MP4 or a
// QuickTime film has the same box, with other brands).
bool is_heif(std::string_view head) noexcept {
    if (head.size() < 12 || head.substr(4, 4) != "ftyp") {
        return false;
    }
    constexpr std::string_view brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                           "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    return std::find(std::begin(brands), std::end(brands), head.substr(8, 4)) != std::end(brands);
}

// The marks of the archives libarchive reads other than zip and 7z, compressed streams
// among them.
bool is_other_archive(std::string_view head) noexcept {
    return starts_compressed(head) || head.starts_with("Rar!\x1A\x07"sv) ||
           (head.size() >= 262 && head.substr(257, 5) == "ustar");
}

} // namespace

bool starts_compressed(std::string_view head) noexcept {
    if (head.size() > 3 && head.starts_with("BZh")) {
        return head[3] >= '1' && head[3] <= '9';
    }
    return starts_with_any(head, {
                                     "\x1F\x8B"sv,         // gzip
                                     "\x1F\x9D"sv,         // compress
                                     "\xFD\x37zXZ\0"sv,    // xz
                                     "\x28\xB5\x2F\xFD"sv, // zstd
                                     "LZIP"sv,             // lzip
                                     "\x5D\0\0"sv,         // lzma (alone)
                                     "\x04\x22\x4D\x18"sv, // lz4
                                 });
}

namespace {

// The pictures of cameras, scanners and the web.
picture_format common_picture_of(std::string_view head) noexcept {
    if (head.starts_with("\x89PNG\r\n\x1A\n"sv)) {
        return picture_format::png;
    }
    // The start of image, then the first marker (or a fill byte before it).
    if (head.size() >= 4 && head.starts_with("\xFF\xD8\xFF"sv) && byte_at(head, 3) >= 0xC0) {
        return picture_format::jpeg;
    }
    if (starts_with_any(head, {"GIF87a"sv, "GIF89a"sv})) {
        return picture_format::gif;
    }
    if (starts_with_any(head, {"II*\0"sv, "MM\0*"sv, "II+\0"sv, "MM\0+"sv})) {
        return picture_format::tiff;
    }
    if (head.size() >= 4 && head.starts_with("II\xBC"sv) && byte_at(head, 3) <= 1) {
        return picture_format::jpeg_xr;
    }
    if (is_bmp(head)) {
        return picture_format::bmp;
    }
    if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return picture_format::webp;
    }
    return picture_format::none;
}

// Icons, metafiles, the newer JPEGs, HEIF and Photoshop: asked after the others.
picture_format other_picture_of(std::string_view head) noexcept {
    if (is_ico(head)) {
        return picture_format::ico;
    }
    if (is_emf(head)) {
        return picture_format::emf;
    }
    if (is_wmf(head)) {
        return picture_format::wmf;
    }
    if (starts_with_any(head, {"\0\0\0\x0CjP  \r\n\x87\n"sv, "\xFF\x4F\xFF\x51"sv})) {
        return picture_format::jpeg_2000;
    }
    // Only the container: the bare codestream's two-byte mark is how a Latin-1 text starting
    // with "ÿ" and a line break starts too.
    if (head.starts_with("\0\0\0\x0CJXL \r\n\x87\n"sv)) {
        return picture_format::jpeg_xl;
    }
    if (is_heif(head)) {
        return picture_format::heif;
    }
    if (starts_with_any(head, {"8BPS\0\x01"sv, "8BPS\0\x02"sv})) {
        return picture_format::psd;
    }
    return picture_format::none;
}

} // namespace

picture_format picture_of(std::string_view head) noexcept {
    const picture_format common = common_picture_of(head);
    return common != picture_format::none ? common : other_picture_of(head);
}

bom_mark bom_of(std::string_view head) noexcept {
    if (head.starts_with("\xFF\xFE\0\0"sv)) {
        return {bom_encoding::utf32_le, 4};
    }
    if (head.starts_with("\0\0\xFE\xFF"sv)) {
        return {bom_encoding::utf32_be, 4};
    }
    if (head.starts_with("\xEF\xBB\xBF"sv)) {
        return {bom_encoding::utf8, 3};
    }
    if (head.starts_with("\xFF\xFE"sv)) {
        return {bom_encoding::utf16_le, 2};
    }
    if (head.starts_with("\xFE\xFF"sv)) {
        return {bom_encoding::utf16_be, 2};
    }
    return {};
}

namespace {

// The kinds told by a binary mark: PDF, the archives, pictures, Outlook's and Office's
// containers. The archives come before the pictures, as they did before pictures were
// recognised, so that no archive's reading changes; no picture's mark is an archive's.
std::optional<content_kind> marked_kind_of(std::string_view head) {
    if (head.starts_with("%PDF-")) {
        return content_kind::pdf;
    }
    if (starts_with_any(head, {"PK\3\4"sv, "PK\5\6"sv})) {
        return content_kind::zip;
    }
    if (head.starts_with("7z\xBC\xAF\x27\x1C"sv)) {
        return content_kind::seven_zip;
    }
    if (is_other_archive(head)) {
        return content_kind::archive;
    }
    if (picture_of(head) != picture_format::none) {
        return content_kind::picture;
    }
    if (looks_like_ole(head)) {
        return content_kind::ole;
    }
    if (looks_like_pst(head)) {
        return content_kind::pst;
    }
    if (looks_like_tnef(head)) {
        return content_kind::tnef;
    }
    return std::nullopt;
}

// The kinds told by the text they start with; bytes for none of them.
content_kind text_kind_of(std::string_view head) {
    // A card may begin with a UTF-8 mark; it is read as a card all the same.
    if (looks_like_vcard(head)) {
        return content_kind::vcard;
    }
    if (bom_of(head).encoding != bom_encoding::none) {
        return content_kind::bom_text;
    }
    if (looks_like_mail(head)) {
        return content_kind::mail;
    }
    if (looks_like_rtf(head)) {
        return content_kind::rtf;
    }
    if (looks_like_html(head)) {
        return content_kind::html;
    }
    return content_kind::bytes;
}

} // namespace

// A file that merely looks like none of these is read as its bytes.
content_kind content_kind_of(std::string_view head) {
    if (const std::optional<content_kind> marked = marked_kind_of(head)) {
        return *marked;
    }
    return text_kind_of(head);
}
