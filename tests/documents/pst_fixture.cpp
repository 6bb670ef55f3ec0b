#include "tests/documents/pst_fixture.h"

#include <QString>

#include <algorithm>
#include <array>
#include <map>

namespace pst_fixture {

namespace {

// The byte each byte of an external data block is stored as under the default encoding.
constexpr std::array<std::uint8_t, 256> k_permute = {
    65,  54,  19,  98,  168, 33,  110, 187, 244, 22,  204, 4,   127, 100, 232, 93,  30,  242, 203, 42,  116, 197,
    94,  53,  210, 149, 71,  158, 150, 45,  154, 136, 76,  125, 132, 63,  219, 172, 49,  182, 72,  95,  246, 196,
    216, 57,  139, 231, 35,  59,  56,  142, 200, 193, 223, 37,  177, 32,  165, 70,  96,  78,  156, 251, 170, 211,
    86,  81,  69,  124, 85,  0,   7,   201, 43,  157, 133, 155, 9,   160, 143, 173, 179, 15,  99,  171, 137, 75,
    215, 167, 21,  90,  113, 102, 66,  191, 38,  74,  107, 152, 250, 234, 119, 83,  178, 112, 5,   44,  253, 89,
    58,  134, 126, 206, 6,   235, 130, 120, 87,  199, 141, 67,  175, 180, 28,  212, 91,  205, 226, 233, 39,  79,
    195, 8,   114, 128, 207, 176, 239, 245, 40,  109, 190, 48,  77,  52,  146, 213, 14,  60,  34,  50,  229, 228,
    249, 159, 194, 209, 10,  129, 18,  225, 238, 145, 131, 118, 227, 151, 230, 97,  138, 23,  121, 164, 183, 220,
    144, 122, 92,  140, 2,   166, 202, 105, 222, 80,  26,  17,  147, 185, 82,  135, 88,  252, 237, 29,  55,  73,
    27,  106, 224, 41,  51,  153, 189, 108, 217, 148, 243, 64,  84,  111, 240, 198, 115, 184, 214, 62,  101, 24,
    68,  31,  221, 103, 16,  241, 12,  25,  236, 174, 3,   161, 20,  123, 169, 11,  255, 248, 163, 192, 162, 1,
    247, 46,  188, 36,  104, 117, 13,  254, 186, 47,  181, 208, 218, 61,
};

constexpr std::uint16_t k_unicode = 0x001F, k_string8 = 0x001E, k_long = 0x0003, k_binary = 0x0102, k_boolean = 0x000B;
// Node ids of the store's own nodes, and the types of the others.
constexpr std::uint32_t k_nid_message_store = 0x21, k_nid_root_folder = 0x122, k_nid_hierarchy = 0x12D,
                        k_nid_contents = 0x12E, k_nid_associated = 0x12F, k_nid_attachments = 0x671,
                        k_nid_recipients = 0x692;
constexpr std::uint32_t k_nid_type_message = 0x04, k_nid_type_attachment = 0x05;
// Where the two pages of the B-trees are, and where the blocks start after them: with the
// trees ahead of the blocks, a cut store keeps its trees and loses its last blocks.
constexpr std::uint32_t k_first_content = 0x4400, k_first_block = 0x4800;

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0; // from zero and not inverted at the end, as the format has it
    for (const char b : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

void put(std::string& s, std::size_t at, std::uint64_t v, std::size_t width) {
    if (s.size() < at + width) {
        s.resize(at + width, '\0');
    }
    for (std::size_t i = 0; i < width; ++i) {
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
void append(std::string& s, std::uint64_t v, std::size_t width) {
    put(s, s.size(), v, width);
}

std::uint16_t signature(std::uint64_t ib, std::uint64_t bid) {
    const std::uint64_t x = ib ^ bid;
    return static_cast<std::uint16_t>((x >> 16) ^ x);
}

// ---- The heap on a node, and the B-tree, property and table contexts on it ----------------

// A heap on one block: its allocations, each named by its HID (1-based index << 5).
class heap {
public:
    std::uint32_t add(std::string bytes) {
        m_allocations.push_back(std::move(bytes));
        return static_cast<std::uint32_t>(m_allocations.size()) << 5;
    }
    std::string bytes(std::uint8_t client_signature, std::uint32_t user_root) const {
        std::string b(12, '\0');
        std::vector<std::uint16_t> starts;
        for (const std::string& a : m_allocations) {
            starts.push_back(static_cast<std::uint16_t>(b.size()));
            b += a;
        }
        starts.push_back(static_cast<std::uint16_t>(b.size()));
        if (b.size() % 2 != 0) {
            b.push_back('\0');
        }
        put(b, 0, b.size(), 2); // ibHnpm
        b[2] = static_cast<char>(0xEC);
        b[3] = static_cast<char>(client_signature);
        put(b, 4, user_root, 4);
        append(b, m_allocations.size(), 2); // cAlloc
        append(b, 0, 2);                    // cFree
        for (const std::uint16_t s : starts) {
            append(b, s, 2);
        }
        return b;
    }

private:
    std::vector<std::string> m_allocations;
};

// A B-tree on the heap of one level: its header's HID.
std::uint32_t add_bth(heap& h, std::uint8_t key_size, std::uint8_t entry_size,
                      const std::map<std::uint32_t, std::string>& records) {
    std::string all;
    for (const auto& [key, data] : records) {
        append(all, key, key_size);
        all += data;
    }
    const std::uint32_t root = records.empty() ? 0 : h.add(all);
    std::string header;
    header.push_back(static_cast<char>(0xB5));
    header.push_back(static_cast<char>(key_size));
    header.push_back(static_cast<char>(entry_size));
    header.push_back('\0');
    append(header, root, 4);
    return h.add(header);
}

bool stored_inline(std::uint16_t type) {
    return type == k_long || type == k_boolean;
}

// A property's value in a context's cell: inline when it fits, else on the heap.
std::uint32_t cell(heap& h, const property& p) {
    if (stored_inline(p.type)) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(4, p.value.size()); ++i) {
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(p.value[i])) << (8 * i);
        }
        return v;
    }
    return h.add(p.value);
}

// The heap of a property context holding props.
std::string property_context(const properties& props) {
    heap h;
    std::map<std::uint32_t, std::string> records;
    for (const property& p : props) {
        std::string entry;
        append(entry, p.type, 2);
        append(entry, cell(h, p), 4);
        records[p.id] = entry;
    }
    const std::uint32_t header = add_bth(h, 2, 6, records);
    return h.bytes(0xBC, header);
}

// The heap of a table context with the given columns (each four bytes wide: a number, or the
// HID of a value on the heap), one row per entry of rows, row i's id row_ids[i].
std::string table_context(bool unicode, const std::vector<std::uint32_t>& tags, const std::vector<properties>& rows,
                          const std::vector<std::uint32_t>& row_ids) {
    heap h;
    // The row id and version come first, as every table has them.
    std::vector<std::uint32_t> columns = {0x67F20003, 0x67F30003};
    columns.insert(columns.end(), tags.begin(), tags.end());
    const std::size_t data_end = 4 * columns.size();
    const std::size_t row_size = data_end + (columns.size() + 7) / 8;
    std::string matrix;
    std::map<std::uint32_t, std::string> index;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string row(row_size, '\0');
        put(row, 0, row_ids[r], 4);
        put(row, 4, 1, 4);
        for (std::size_t c = 2; c < columns.size(); ++c) {
            const auto found = std::find_if(rows[r].begin(), rows[r].end(), [&](const property& p) {
                return (std::uint32_t{p.id} << 16 | p.type) == columns[c];
            });
            if (found != rows[r].end()) {
                put(row, 4 * c, cell(h, *found), 4);
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            row[data_end + c / 8] = static_cast<char>(row[data_end + c / 8] | (0x80 >> (c % 8)));
        }
        matrix += row;
        std::string position;
        append(position, r, unicode ? 4 : 2);
        index[row_ids[r]] = position;
    }
    const std::uint32_t row_index = add_bth(h, 4, unicode ? 4 : 2, index);
    const std::uint32_t matrix_hid = rows.empty() ? 0 : h.add(matrix);
    std::string info;
    info.push_back(0x7C);
    info.push_back(static_cast<char>(columns.size()));
    for (int i = 0; i < 3; ++i) {
        append(info, data_end, 2); // the ends of the 4-, 2- and 1-byte columns: all are 4 wide
    }
    append(info, row_size, 2);
    append(info, row_index, 4);
    append(info, matrix_hid, 4);
    append(info, 0, 4);
    std::vector<std::uint32_t> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    for (const std::uint32_t tag : sorted) {
        const auto at = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), tag) - columns.begin());
        append(info, tag, 4);
        append(info, 4 * at, 2);
        info.push_back(4);
        info.push_back(static_cast<char>(at));
    }
    return h.bytes(0x7C, h.add(info));
}

// ---- The node database: blocks, the two B-trees, the header ---------------------------------

struct node_entry {
    std::uint32_t nid = 0;
    std::uint64_t data = 0; // the BID of its data block
    std::uint64_t sub = 0;  // the BID of its subnode block, or 0
    std::uint32_t parent = 0;
};

class ndb_writer {
public:
    explicit ndb_writer(bool unicode) : m_unicode(unicode), m_file(k_first_block, '\0') {}

    // Writes an external data block, encoded; its BID.
    std::uint64_t data_block(const std::string& plain) {
        std::string stored = plain;
        for (char& b : stored) {
            b = static_cast<char>(k_permute[static_cast<std::uint8_t>(b)]);
        }
        return block(stored, next_bid(false));
    }

    // Writes the subnode block of one level holding entries (nid, data BID), sorted by nid.
    std::uint64_t subnode_block(std::vector<std::pair<std::uint32_t, std::uint64_t>> entries) {
        std::sort(entries.begin(), entries.end());
        std::string b;
        b.push_back(0x02); // btype: subnodes
        b.push_back(0x00); // cLevel
        append(b, entries.size(), 2);
        if (m_unicode) {
            append(b, 0, 4);
        }
        for (const auto& [nid, data] : entries) {
            append(b, nid, id_size());
            append(b, data, id_size());
            append(b, 0, id_size());
        }
        return block(b, next_bid(true));
    }

    void add_node(const node_entry& n) { m_nodes.push_back(n); }

    // The whole file, its two B-tree pages and header written.
    std::string finish() {
        std::sort(m_nodes.begin(), m_nodes.end(),
                  [](const node_entry& a, const node_entry& b) { return a.nid < b.nid; });
        const std::uint64_t nbt_ib = k_first_content;
        const std::uint64_t nbt_bid = next_page_bid();
        std::string nbt;
        for (const node_entry& n : m_nodes) {
            append(nbt, n.nid, id_size());
            append(nbt, n.data, id_size());
            append(nbt, n.sub, id_size());
            append(nbt, n.parent, 4);
            if (m_unicode) {
                append(nbt, 0, 4);
            }
        }
        m_file.replace(nbt_ib, 512, page(nbt, 0x81, m_unicode ? 32 : 16, nbt_ib, nbt_bid));
        const std::uint64_t bbt_ib = nbt_ib + 512;
        const std::uint64_t bbt_bid = next_page_bid();
        std::string bbt;
        for (const block_entry& b : m_blocks) {
            append(bbt, b.bid, id_size());
            append(bbt, b.ib, id_size());
            append(bbt, b.cb, 2);
            append(bbt, 2, 2); // cRef
            if (m_unicode) {
                append(bbt, 0, 4);
            }
        }
        m_file.replace(bbt_ib, 512, page(bbt, 0x80, m_unicode ? 24 : 12, bbt_ib, bbt_bid));
        write_header(nbt_bid, nbt_ib, bbt_bid, bbt_ib);
        return m_file;
    }

private:
    struct block_entry {
        std::uint64_t bid;
        std::uint64_t ib;
        std::size_t cb;
    };

    std::size_t id_size() const { return m_unicode ? 8 : 4; }
    std::uint64_t next_bid(bool internal) {
        m_next_bid += 4;
        return m_next_bid | (internal ? 2 : 0);
    }
    std::uint64_t next_page_bid() { return m_next_page_bid++; }
    void align(std::size_t to) { m_file.resize((m_file.size() + to - 1) / to * to, '\0'); }

    std::uint64_t block(const std::string& stored, std::uint64_t bid) {
        align(64);
        const std::uint64_t ib = m_file.size();
        const std::size_t trailer = m_unicode ? 16 : 12;
        std::string b = stored;
        b.resize((stored.size() + trailer + 63) / 64 * 64 - trailer, '\0');
        append(b, stored.size(), 2);
        append(b, signature(ib, bid), 2);
        if (m_unicode) {
            append(b, crc32(stored), 4);
            append(b, bid, 8);
        } else {
            append(b, bid, 4);
            append(b, crc32(stored), 4);
        }
        m_file += b;
        m_blocks.push_back({bid, ib, stored.size()});
        return bid;
    }

    // A leaf page of a B-tree of entries entry_size bytes each.
    std::string page(const std::string& entries, std::uint8_t type, std::size_t entry_size, std::uint64_t ib,
                     std::uint64_t bid) const {
        const std::size_t room = m_unicode ? 488 : 496;
        std::string p = entries;
        p.resize(room, '\0');
        p.push_back(static_cast<char>(entries.size() / entry_size));
        p.push_back(static_cast<char>(room / entry_size));
        p.push_back(static_cast<char>(entry_size));
        p.push_back(0); // cLevel: a leaf
        if (m_unicode) {
            append(p, 0, 4);
        }
        const std::string covered = p;
        p.push_back(static_cast<char>(type));
        p.push_back(static_cast<char>(type));
        append(p, signature(ib, bid), 2);
        if (m_unicode) {
            append(p, crc32(covered), 4);
            append(p, bid, 8);
        } else {
            append(p, bid, 4);
            append(p, crc32(covered), 4);
        }
        return p;
    }

    void write_header(std::uint64_t nbt_bid, std::uint64_t nbt_ib, std::uint64_t bbt_bid, std::uint64_t bbt_ib) {
        std::string& f = m_file;
        const std::size_t w = id_size();
        put(f, 0, 0x4E444221, 4); // "!BDN"
        put(f, 8, 0x4D53, 2);     // "SM"
        put(f, 10, m_unicode ? 23 : 14, 2);
        put(f, 12, 19, 2);
        f[14] = 1;
        f[15] = 1;
        // Where the numbers after the reserved words sit differs between the two layouts.
        const std::size_t next_p = m_unicode ? 32 : 28;
        const std::size_t next_b = m_unicode ? 516 : 24;
        const std::size_t unique = m_unicode ? 40 : 32;
        const std::size_t rgnid = unique + 4;
        const std::size_t root = rgnid + 128 + (m_unicode ? 8 : 0);
        put(f, next_p, m_next_page_bid, w);
        put(f, next_b, m_next_bid + 4, w);
        put(f, unique, 1, 4);
        for (std::size_t i = 0; i < 32; ++i) {
            put(f, rgnid + 4 * i, 0x400, 4);
        }
        put(f, root + 4, f.size(), w);            // ibFileEof
        put(f, root + 4 + w, k_first_content, w); // ibAMapLast
        const std::size_t brefs = root + 4 + 4 * w;
        put(f, brefs, nbt_bid, w);
        put(f, brefs + w, nbt_ib, w);
        put(f, brefs + 2 * w, bbt_bid, w);
        put(f, brefs + 3 * w, bbt_ib, w);
        const std::size_t sentinel = m_unicode ? 512 : 460;
        f[sentinel] = static_cast<char>(0x80);
        f[sentinel + 1] = 1; // NDB_CRYPT_PERMUTE
        put(f, 4, crc32(std::string_view(f).substr(8, 471)), 4);
        if (m_unicode) {
            put(f, 524, crc32(std::string_view(f).substr(8, 516)), 4);
        }
    }

    bool m_unicode;
    std::string m_file;
    std::vector<block_entry> m_blocks;
    std::vector<node_entry> m_nodes;
    std::uint64_t m_next_bid = 0;
    std::uint64_t m_next_page_bid = 1;
};

std::uint32_t tag(bool unicode, std::uint16_t id) {
    return std::uint32_t{id} << 16 | (unicode ? k_unicode : k_string8);
}

// The node of message m (id nid) and its subnodes: its recipients, its attachments' table and
// each attachment.
void write_message(ndb_writer& w, bool unicode, const message& m, std::uint32_t nid) {
    properties props = m.props;
    props.push_back(text(unicode, 0x001A, "IPM.Note"));
    std::vector<std::pair<std::uint32_t, std::uint64_t>> subnodes;
    std::vector<std::uint32_t> recipient_ids;
    for (std::size_t r = 0; r < m.recipients.size(); ++r) {
        recipient_ids.push_back(static_cast<std::uint32_t>(r));
    }
    // PR_RECIPIENT_TYPE, PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_SMTP_ADDRESS.
    const std::vector<std::uint32_t> recipient_columns = {0x0C150003, tag(unicode, 0x3001), tag(unicode, 0x3002),
                                                          tag(unicode, 0x3003), tag(unicode, 0x39FE)};
    subnodes.emplace_back(k_nid_recipients,
                          w.data_block(table_context(unicode, recipient_columns, m.recipients, recipient_ids)));
    if (!m.attachments.empty()) {
        std::vector<properties> rows;
        std::vector<std::uint32_t> ids;
        for (std::size_t a = 0; a < m.attachments.size(); ++a) {
            const auto attachment_nid = static_cast<std::uint32_t>((0x8000 + a) << 5 | k_nid_type_attachment);
            properties attached = m.attachments[a].props;
            attached.push_back(number(0x3705, 1)); // PR_ATTACH_METHOD: by value
            attached.push_back(number(0x0E20, static_cast<std::uint32_t>(m.attachments[a].data.size())));
            attached.push_back(binary(0x3701, m.attachments[a].data));
            subnodes.emplace_back(attachment_nid, w.data_block(property_context(attached)));
            rows.push_back(attached);
            ids.push_back(attachment_nid);
        }
        // PR_ATTACH_SIZE, PR_ATTACH_LONG_FILENAME, PR_ATTACH_METHOD.
        const std::vector<std::uint32_t> columns = {0x0E200003, tag(unicode, 0x3707), 0x37050003};
        subnodes.emplace_back(k_nid_attachments, w.data_block(table_context(unicode, columns, rows, ids)));
        props.push_back(number(0x0E07, 0x10)); // PR_MESSAGE_FLAGS: has attachments
    }
    const std::uint64_t data = w.data_block(property_context(props));
    w.add_node({nid, data, w.subnode_block(subnodes), k_nid_root_folder});
}

} // namespace

std::string write_store(const store& s) {
    ndb_writer w(s.unicode);
    // PR_IPM_SUBTREE_ENTRYID names the root folder (flags, the store's record key, its node id),
    // as every store a mail program writes does; readers that walk from it need it.
    std::string root_entry(4, '\0');
    root_entry += std::string(16, '\x11');
    append(root_entry, k_nid_root_folder, 4);
    const properties store_props = {binary(0x0FF9, std::string(16, '\x11')), text(s.unicode, 0x3001, "Fixture"),
                                    binary(0x35E0, root_entry)};
    w.add_node({k_nid_message_store, w.data_block(property_context(store_props)), 0, 0});
    const properties folder_props = {text(s.unicode, 0x3001, "Root"),
                                     number(0x3602, static_cast<std::uint32_t>(s.messages.size())), number(0x3603, 0),
                                     property{0x360A, k_boolean, std::string(1, '\0')}};
    w.add_node({k_nid_root_folder, w.data_block(property_context(folder_props)), 0, k_nid_root_folder});
    std::vector<std::uint32_t> message_ids;
    std::vector<properties> rows;
    for (std::size_t i = 0; i < s.messages.size(); ++i) {
        message_ids.push_back(static_cast<std::uint32_t>((0x10001 + i) << 5 | k_nid_type_message));
        rows.push_back(s.messages[i].props);
    }
    // The folder's tables (its contents list its messages, PR_SUBJECT a column) come before the
    // messages, so that a store cut among its messages still lists the first ones.
    w.add_node({k_nid_hierarchy, w.data_block(table_context(s.unicode, {tag(s.unicode, 0x3001)}, {}, {})), 0, 0});
    w.add_node(
        {k_nid_contents, w.data_block(table_context(s.unicode, {tag(s.unicode, 0x0037)}, rows, message_ids)), 0, 0});
    w.add_node({k_nid_associated, w.data_block(table_context(s.unicode, {tag(s.unicode, 0x0037)}, {}, {})), 0, 0});
    for (std::size_t i = 0; i < s.messages.size(); ++i) {
        write_message(w, s.unicode, s.messages[i], message_ids[i]);
    }
    return w.finish();
}

property text(bool unicode, std::uint16_t id, const std::string& utf8) {
    if (!unicode) {
        return {id, k_string8, utf8};
    }
    const std::u16string units = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
    std::string bytes;
    for (const char16_t u : units) {
        append(bytes, u, 2);
    }
    return {id, k_unicode, bytes};
}

property binary(std::uint16_t id, std::string bytes) {
    return {id, k_binary, std::move(bytes)};
}

property number(std::uint16_t id, std::uint32_t value) {
    std::string bytes;
    append(bytes, value, 4);
    return {id, k_long, bytes};
}

} // namespace pst_fixture
