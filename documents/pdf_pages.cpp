#include "documents/pdf_pages.h"

#include "documents/pdf_helper_protocol.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

namespace {

// utf8 with the Latin ligatures U+FB00 to U+FB06 as the letters they join. Fonts shape "ffi"
// in "office@x.org" into one glyph, which QPdfWriter, among others, maps back to U+FB03
// rather than to "ffi"; left as it is, the address would read "ce@x.org".
std::string without_ligatures(std::string_view utf8) {
    static constexpr std::string_view letters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto third = static_cast<unsigned char>(i + 2 < utf8.size() ? utf8[i + 2] : 0);
        if (third >= 0x80 && third <= 0x86 && utf8[i] == '\xEF' && utf8[i + 1] == '\xAC') {
            out += letters[third - 0x80];
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The bytes of a string poppler read from the PDF without decoding it: it makes one unit of
// each byte, unless the string starts with a UTF-16 byte-order mark.
std::string undecoded(const poppler::ustring& s, std::size_t most) {
    const bool bytes = std::all_of(s.begin(), s.end(), [](poppler::ustring::value_type u) { return u <= 0xFF; });
    if (!bytes) {
        const poppler::byte_array utf8 = s.to_utf8();
        return std::string(utf8.data(), std::min(utf8.size(), most));
    }
    std::string out(std::min(s.size(), most), '\0');
    std::transform(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin(),
                   [](poppler::ustring::value_type u) { return static_cast<char>(u); });
    return out;
}

// The text of an Info field as UTF-8: poppler decodes UTF-16 and takes other bytes for
// Latin-1 (near enough to the PDF's own encoding for text), which would garble the UTF-8 a
// string marked as such holds.
std::string info_text(const poppler::ustring& s) {
    constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
    const std::string raw = undecoded(s, std::string::npos);
    if (raw.starts_with(utf8_mark)) {
        return raw.substr(utf8_mark.size());
    }
    const poppler::byte_array utf8 = s.to_utf8();
    return std::string(utf8.data(), utf8.size());
}

// The Info fields and the XMP metadata, which name an author where the pages often do not.
bool metadata(const poppler::document& doc, pdf_sink& out) {
    static constexpr const char* fields[] = {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"};
    for (const char* field : fields) {
        const std::string text = info_text(doc.info_key(field));
        if (!text.empty() && !(out.text("\n") && out.text(text))) {
            return false;
        }
    }
    // The stream's own bytes, mostly UTF-8 as XMP has it, which the XML reader decodes.
    const std::string xmp = undecoded(doc.metadata(), pdf_helper::max_xmp_frame);
    return xmp.empty() || out.xmp(xmp);
}

bool pages_text(poppler::document* doc, pdf_sink& out, pdf_before_page before_page) {
    // Opened without a password, an encrypted PDF is locked only when it has a user
    // password, which the program does not know.
    if (doc == nullptr || doc->is_locked()) {
        return true;
    }
    const int pages = doc->pages();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            if (before_page != nullptr) {
                before_page(i);
            }
            if (!out.text("\n")) {
                return false;
            }
        }
        const std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) {
            continue;
        }
        // The physical layout orders the glyphs by where they stand on the page, not by the
        // order the content stream draws them in, so an address drawn as "@x.org" first and
        // "ann" after, in front of it, still reads "ann@x.org"; columns side by side stay
        // apart, with spaces between them.
        const poppler::byte_array utf8 = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
        const std::string text = without_ligatures(std::string_view(utf8.data(), utf8.size()));
        if (!text.empty() && !out.text(text)) {
            return false;
        }
    }
    return metadata(*doc, out);
}

} // namespace

bool pdf_pages_text(std::string_view bytes, pdf_sink& out, pdf_before_page before_page) {
    // Poppler takes the length as an int; an archive member this big is over the member
    // limit long before.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return true;
    }
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    return pages_text(doc.get(), out, before_page);
}

bool pdf_file_pages_text(const char* path, pdf_sink& out, pdf_before_page before_page) {
    const std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    return pages_text(doc.get(), out, before_page);
}
