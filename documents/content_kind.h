#pragma once

#include <cstddef>
#include <string_view>

// What a file of the run, a member of an archive or an attachment of a mail holds, judged
// by its first bytes alone, never by its name: the one place every reader and container
// asks, so that a renamed file is read for what it is wherever it turns up.

// The first bytes a kind is recognised from, always this many (or the whole of a shorter
// file), however the source cuts them into chunks: a mail is judged by the header lines they
// hold, and the judgement must not change with how much more of the file came along. Tar's
// mark is at 257, an EMF's at 40; a mail's header, Received lines and all, fits in this.
inline constexpr std::size_t k_content_head = std::size_t{64} << 10;

enum class content_kind {
    bytes,     // none of those below: read as its bytes, exactly as they are
    pdf,       // a PDF document
    zip,       // a zip: an Office, OpenDocument or EPUB package, or a plain zip
    seven_zip, // a 7z archive
    archive,   // another archive or compressed stream libarchive reads (tar, gzip, RAR...)
    bom_text,  // text that starts with a byte-order mark
    mail,      // a mail or an mbox
    picture,   // a raster picture or a metafile: its pixels and drawing records are no text
    ole,       // an OLE2 compound file: an Outlook message, a Word, Excel or PowerPoint 97-2003 file
    tnef,      // a TNEF stream (winmail.dat)
    pst,       // an Outlook data file (.pst, .ost)
    vcard,     // a vCard or an iCalendar file
    rtf,       // an RTF document
    html,      // an HTML or XHTML page
};

// The kind of the file or member whose first bytes (up to k_content_head of them) are head.
content_kind content_kind_of(std::string_view head);

// The picture formats recognised: the raster formats of the web, of cameras and of phones,
// and those Office, OpenDocument and EPUB files embed (metafiles, HD Photo).
enum class picture_format {
    none,
    png,
    jpeg,
    gif,
    tiff, // classic and BigTIFF, and the camera raw files built on them
    bmp,
    webp,
    ico, // icons and cursors
    emf,
    wmf,
    jpeg_xr, // HD Photo, which Office keeps beside a picture with artistic effects
    jpeg_2000,
    jpeg_xl,
    heif, // HEIC and AVIF
    psd,
};

// The picture format head starts as; none when it starts as no picture.
picture_format picture_of(std::string_view head) noexcept;

// True when head starts as a stream of one of the compression formats libarchive decodes
// as a filter (gzip, bzip2, xz, lzma, lzip, zstd, lz4, compress).
bool starts_compressed(std::string_view head) noexcept;

// The encodings a byte-order mark names.
enum class bom_encoding { none, utf8, utf16_le, utf16_be, utf32_le, utf32_be };

struct bom_mark {
    bom_encoding encoding = bom_encoding::none;
    std::size_t length = 0; // bytes of the mark itself
};

// The byte-order mark at the start of head; none (length 0) when head starts with none. A
// UTF-32 LE mark is taken before the UTF-16 LE mark it begins with.
bom_mark bom_of(std::string_view head) noexcept;
