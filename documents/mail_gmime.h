#pragma once

#include <gmime/gmime.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// What the mail reader asks of GMime: decoding, never the structure. GMime's own parser is not
// used for that: it builds the whole tree of a message before it returns it, every part's
// content in memory unless its stream can seek (a byte_source cannot), and it cannot stop at a
// part count.

// Starts GMime once for the whole program; every thread may call it before reading mail.
void init_gmime();

struct gobject_unref {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
template <class T> using gobject_ptr = std::unique_ptr<T, gobject_unref>;

struct gfree {
    void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using gchar_ptr = std::unique_ptr<char, gfree>;

// True when encoding leaves the bytes of a part as they are (none named, 7bit, 8bit, binary).
bool is_identity(GMimeContentEncoding encoding) noexcept;

// The media type of an entity as the walk takes it, from its Content-Type value.
struct media_type {
    gobject_ptr<GMimeContentType> type; // null when the value was not parsed
    const char* media = nullptr;
    const char* subtype = nullptr;
    // The value of the parameter key of the parsed type, "" when it has none.
    std::string param(const char* key) const;
};

// The media type that content_type names. GMime turns a value it cannot read into
// application/octet-stream; one without even a "/" is taken as absent, as mail programs do, so
// that its text is still read as text: an absent type is text/plain, or message/rfc822 among
// the parts of a digest (digest_parent).
media_type media_type_of(const std::string& content_type, bool digest_parent);

// The file name of an attachment: the filename parameter of its Content-Disposition value
// disposition, else the name parameter of its type.
std::string file_name_of(const std::string& disposition, const media_type& type);

// A part's transfer decoding, then its conversion to UTF-8, through GMime's filters.
class decoder {
public:
    // Decodes encoding (base64, quoted-printable, uuencode; any other passes), then converts
    // from charset to UTF-8 unless charset is null or UTF-8 or ASCII already.
    decoder(GMimeContentEncoding encoding, const char* charset);

    bool passes_through() const noexcept { return m_count == 0; }
    // The output for in, valid until the next call.
    std::string_view step(std::string_view in) { return run(in, false); }
    // What the filters still held at the end of the part.
    std::string_view finish() { return run({}, true); }

private:
    static bool is_utf8_already(std::string_view charset) noexcept;
    void add(GMimeFilter* filter);
    std::string_view run(std::string_view in, bool complete);

    std::array<gobject_ptr<GMimeFilter>, 2> m_filters;
    std::size_t m_count = 0;
};
