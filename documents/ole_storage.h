#pragma once

#include "documents/archive_text.h"
#include "documents/byte_source.h"
#include "documents/member_reader.h"
#include "documents/reading_limits.h"
#include "pipeline/document_reader.h"

#include <gsf/gsf.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the readers of OLE2 compound files (Outlook messages, Word, Excel, PowerPoint) share:
// libgsf's storages and streams, held and read within the limits of the file of the run.
// Private to documents/: the public entry is documents/ole_text.h.

// Drops the reference libgsf handed out with an object, whatever its type.
struct gobject_unref {
    void operator()(void* object) const noexcept {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T> using gsf_ptr = std::unique_ptr<T, gobject_unref>;

// One reading of a compound file: where its text goes, what its attachments are handed to,
// and what it may still spend. Every byte read from a stream counts against budget, since the
// sectors of a hostile file can be shared by any number of streams.
struct ole_context {
    member_reader& members;
    text_sink& out;
    const reading_limits& limits;
    expansion_budget& budget;
    // The containers open around the storage being read, the file of the run's own among
    // them; shared with the dispatcher, so that an attachment knows how deep it is.
    int& depth;
    // Streams and storages visited in the whole file.
    std::size_t parts = 0;

    // Counts one more stream or storage; false once there are more than max_parts.
    bool next_part() noexcept { return ++parts <= limits.max_parts; }
};

// The child of storage called name, or null.
gsf_ptr<GsfInput> ole_child(GsfInfile* storage, const char* name);

// The storage input is, or null when it is a stream.
GsfInfile* as_storage(GsfInput* input);

// The whole of stream when it holds at most cap bytes and the budget allows them; otherwise
// std::nullopt, and nothing read.
std::optional<std::string> read_whole(ole_context& c, GsfInput* stream, std::size_t cap);

// The bytes of stream from offset at, at most n of them (fewer at its end), charged to the budget.
std::string read_at(ole_context& c, GsfInput* stream, std::uint64_t at, std::size_t n);

// The bytes of a stream a chunk at a time, cut at cap bytes; with charge, each charged to the
// budget (a member's reader charges its bytes itself).
class ole_stream_source final : public byte_source {
public:
    ole_stream_source(ole_context& c, GsfInput* stream, std::uint64_t cap, bool charge)
        : m_c(c), m_stream(stream), m_left(cap), m_charge(charge) {}
    std::optional<std::string_view> next() override;

private:
    ole_context& m_c;
    GsfInput* m_stream;
    std::uint64_t m_left;
    bool m_charge;
};

// Reads storage, recognised by the streams it holds (an Outlook message, a Word, Excel or
// PowerPoint file, or an embedded object), one container deeper than c.depth; a storage
// beyond max_depth is passed over. False when out or a member asked to end, or the budget
// is spent.
bool read_ole_storage(ole_context& c, GsfInfile* storage);

// Reads the MAPI properties, recipients, attachments and embedded messages of the Outlook
// message storage holds. False as read_ole_storage.
bool read_msg_storage(ole_context& c, GsfInfile* storage);

// Reads the text of a Word 97-2003 document, an Excel 97-2003 (or 5/95) workbook, a
// PowerPoint 97-2003 presentation. False as read_ole_storage.
bool read_word_storage(ole_context& c, GsfInfile* storage);
bool read_excel_storage(ole_context& c, GsfInfile* storage);
bool read_powerpoint_storage(ole_context& c, GsfInfile* storage);

// Little-endian numbers at offset at of bytes, which must hold them.
inline std::uint16_t le16(std::string_view b, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
inline std::uint32_t le32(std::string_view b, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(le16(b, at)) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}
