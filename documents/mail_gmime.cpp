/*
 * Reads the media type and file name out of a mail entity's header values, and turns a part's
 * bytes into UTF-8 through a chain of up to two GMime filters. init_gmime has to run before the
 * rest is used. A decoder takes the part's bytes in order through step, then finish once, which
 * drains what the filters still hold.
 */
#include "documents/mail_gmime.h"

#include "core/ascii_case.h"

#include <mutex>

void init_gmime() {
    // Never shut down: other threads may be reading mail until the program ends.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

bool is_identity(GMimeContentEncoding encoding) noexcept {
    return encoding == GMIME_CONTENT_ENCODING_DEFAULT || encoding == GMIME_CONTENT_ENCODING_7BIT ||
           encoding == GMIME_CONTENT_ENCODING_8BIT || encoding == GMIME_CONTENT_ENCODING_BINARY;
}

std::string media_type::param(const char* key) const {
    const char* v = type ? g_mime_content_type_get_parameter(type.get(), key) : nullptr;
    return v != nullptr ? v : "";
}

media_type media_type_of(const std::string& content_type, bool digest_parent) {
    media_type t;
    if (content_type.find('/') != std::string::npos) {
        t.type.reset(g_mime_content_type_parse(nullptr, content_type.c_str()));
    }
    // Both pointers reach into the parsed object, not into t, so they stay good when t is moved
    // out but not once t.type is gone.
    t.media = t.type ? g_mime_content_type_get_media_type(t.type.get()) : nullptr;
    t.subtype = t.type ? g_mime_content_type_get_media_subtype(t.type.get()) : nullptr;
    if (t.media == nullptr || t.subtype == nullptr) {
        t.media = digest_parent ? "message" : "text";
        t.subtype = digest_parent ? "rfc822" : "plain";
    }
    return t;
}

std::string file_name_of(const std::string& disposition, const media_type& type) {
    gobject_ptr<GMimeContentDisposition> parsed;
    if (!disposition.empty()) {
        parsed.reset(g_mime_content_disposition_parse(nullptr, disposition.c_str()));
    }
    // The string belongs to parsed and is copied into the result before parsed is released. Only a
    // missing parameter falls back to the type's name.
    const char* filename = parsed ? g_mime_content_disposition_get_parameter(parsed.get(), "filename") : nullptr;
    return filename != nullptr ? filename : type.param("name");
}

// The order of the adds matters, as run follows it: base64 of ISO-8859-1 text must become bytes
// again before the charset filter sees it.
decoder::decoder(GMimeContentEncoding encoding, const char* charset) {
    switch (encoding) {
    case GMIME_CONTENT_ENCODING_BASE64:
    case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
    case GMIME_CONTENT_ENCODING_UUENCODE:
        add(g_mime_filter_basic_new(encoding, FALSE));
        break;
    default:
        break;
    }
    if (charset != nullptr && !is_utf8_already(charset)) {
        // A charset iconv does not know gives no filter: the bytes go on as they are, which
        // keeps every ASCII address in them.
        add(g_mime_filter_charset_new(charset, "UTF-8"));
    }
}

// ASCII is a subset of UTF-8, so these names need no filter; stray high bytes in such a part go on
// unchanged.
bool decoder::is_utf8_already(std::string_view charset) noexcept {
    return iequals(charset, "utf-8") || iequals(charset, "utf8") || iequals(charset, "us-ascii") ||
           iequals(charset, "ascii");
}

// Takes ownership of filter. A null one uses no slot, so the first m_count entries are always set.
void decoder::add(GMimeFilter* filter) {
    if (filter != nullptr) {
        m_filters[m_count++].reset(filter);
    }
}

std::string_view decoder::run(std::string_view in, bool complete) {
    // An empty view may hold a null pointer; the filters get a real address instead.
    static char nothing[1] = {};
    for (std::size_t i = 0; i < m_count; ++i) {
        // The filters only read their input (without prespace they copy before they change
        // anything), so the const_cast hands them nothing to write to.
        char* inbuf = in.empty() ? nothing : const_cast<char*>(in.data());
        char* out = nullptr;
        std::size_t outlen = 0;
        std::size_t outprespace = 0;
        // Each filter is completed even on empty input, and the first one's tail is fed to the
        // second in the same pass.
        if (complete) {
            g_mime_filter_complete(m_filters[i].get(), inbuf, in.size(), 0, &out, &outlen, &outprespace);
        } else {
            g_mime_filter_filter(m_filters[i].get(), inbuf, in.size(), 0, &out, &outlen, &outprespace);
        }
        in = outlen == 0 ? std::string_view() : std::string_view(out, outlen);
    }
    return in;
}
