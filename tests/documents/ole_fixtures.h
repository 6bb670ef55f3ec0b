#pragma once

// Compound files (OLE2) written by libgsf's writer, and the Outlook messages the tests build
// in them, for the tests of the OLE2 and MAPI readers.

// Qt's signals keyword would break GLib's headers.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QString>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

namespace ole_fixture {

// A stream (bytes) or a storage (children) of a compound file.
struct node {
    std::string name;
    QByteArray bytes;
    std::vector<node> children;
    bool storage = false;
};

inline node stream(std::string name, QByteArray bytes) {
    return {std::move(name), std::move(bytes), {}, false};
}
inline node storage(std::string name, std::vector<node> children) {
    return {std::move(name), {}, std::move(children), true};
}

namespace detail {

inline void write_children(GsfOutfile* parent, const std::vector<node>& children) {
    for (const node& n : children) {
        GsfOutput* child = gsf_outfile_new_child(parent, n.name.c_str(), n.storage);
        if (n.storage) {
            write_children(GSF_OUTFILE(child), n.children);
        } else if (!n.bytes.isEmpty()) {
            gsf_output_write(child, static_cast<size_t>(n.bytes.size()),
                             reinterpret_cast<const guint8*>(n.bytes.constData()));
        }
        gsf_output_close(child);
        g_object_unref(child);
    }
}

} // namespace detail

// The compound file whose root storage holds children.
inline QByteArray compound_file(const std::vector<node>& children) {
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    detail::write_children(root, children);
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(gsf_output_size(memory)));
    // Closing the compound file closed the memory it was written to.
    g_object_unref(memory);
    return out;
}

inline QByteArray utf16(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

inline QByteArray le32(std::uint32_t v) {
    QByteArray out;
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out;
}
inline QByteArray le16(std::uint16_t v) {
    return le32(v).left(2);
}

// The stream of a MAPI property of a message, a recipient or an attachment.
inline node mapi_property(std::uint16_t id, std::uint16_t type, QByteArray value, int index = -1) {
    char name[40];
    std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", id, type);
    std::string n = name;
    if (index >= 0) {
        std::snprintf(name, sizeof name, "-%08X", index);
        n += name;
    }
    return stream(n, std::move(value));
}
// A UTF-16 string property, with the terminator Outlook writes.
inline node unicode(std::uint16_t id, const QString& text) {
    return mapi_property(id, 0x001F, utf16(text) + QByteArray(2, '\0'));
}
// An 8-bit string property.
inline node string8(std::uint16_t id, const QByteArray& text) {
    return mapi_property(id, 0x001E, text + QByteArray(1, '\0'));
}

// A message storage's children: its fixed-size property stream (a header, no entries), then
// properties, recipients and attachments; top is false for an embedded message, whose header
// is shorter.
inline std::vector<node> message(std::vector<node> properties, const std::vector<std::vector<node>>& recipients = {},
                                 const std::vector<std::vector<node>>& attachments = {}, bool top = true) {
    std::vector<node> children{stream("__properties_version1.0", QByteArray(top ? 32 : 24, '\0'))};
    for (node& p : properties) {
        children.push_back(std::move(p));
    }
    char name[40];
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        std::snprintf(name, sizeof name, "__recip_version1.0_#%08zX", i);
        std::vector<node> r{stream("__properties_version1.0", QByteArray(8, '\0'))};
        r.insert(r.end(), recipients[i].begin(), recipients[i].end());
        children.push_back(storage(name, r));
    }
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        std::snprintf(name, sizeof name, "__attach_version1.0_#%08zX", i);
        std::vector<node> a{stream("__properties_version1.0", QByteArray(8, '\0'))};
        a.insert(a.end(), attachments[i].begin(), attachments[i].end());
        children.push_back(storage(name, a));
    }
    return children;
}

// The compressed RTF of text as Outlook stores it: every byte a literal, then the end mark.
// A reference to the dictionary's "{\rtf1\ansi" at its start shows references are followed.
inline QByteArray compressed_rtf(const QByteArray& text) {
    QByteArray body;
    QByteArray group;
    unsigned control = 0;
    int bits = 0;
    std::size_t write = 207;
    const auto flush = [&] {
        body.append(static_cast<char>(control));
        body.append(group);
        group.clear();
        control = 0;
        bits = 0;
    };
    // A reference: offset 0, length 11 (stored as 9).
    control |= 1U;
    group.append(static_cast<char>(0x00));
    group.append(static_cast<char>(0x09));
    write += 11;
    ++bits;
    for (const char c : text) {
        if (bits == 8) {
            flush();
        }
        group.append(c);
        write = (write + 1) % 4096;
        ++bits;
    }
    if (bits == 8) {
        flush();
    }
    control |= 1U << bits;
    group.append(static_cast<char>((write >> 4) & 0xFF));
    group.append(static_cast<char>((write & 0xF) << 4));
    flush();
    return le32(static_cast<std::uint32_t>(body.size() + 12)) + le32(static_cast<std::uint32_t>(text.size() + 11)) +
           QByteArray("LZFu") + le32(0) + body;
}

} // namespace ole_fixture
