#pragma once

// Outlook data files written by the tests themselves, following the published layout of the
// format: the header with its CRCs, one leaf page each of the node and the block B-tree, data
// blocks with their trailers, encoded with the default byte permutation, and on top of them
// heaps holding property contexts (the message store, the root folder, each message and
// attachment) and table contexts (the folder's contents, a message's recipients and
// attachments). Unicode and ANSI stores.

#include <cstdint>
#include <string>
#include <vector>

namespace pst_fixture {

// One MAPI property: its id, its type and its value as stored (a Unicode string in UTF-16LE,
// an 8-bit one as its bytes, binary data as it is, a 32-bit number in four bytes).
struct property {
    std::uint16_t id = 0;
    std::uint16_t type = 0;
    std::string value;
};
using properties = std::vector<property>;

// A string property of the store's own string type, from UTF-8.
property text(bool unicode, std::uint16_t id, const std::string& utf8);
// A binary property.
property binary(std::uint16_t id, std::string bytes);
// A 32-bit number property.
property number(std::uint16_t id, std::uint32_t value);

// An attachment by value: its data (PR_ATTACH_DATA_BIN) and other properties.
struct attachment {
    properties props;
    std::string data;
};

struct message {
    properties props; // its class (IPM.Note) is added
    std::vector<properties> recipients;
    std::vector<attachment> attachments;
};

struct store {
    bool unicode = true;
    std::vector<message> messages;
};

// The bytes of a store holding s's messages in its root folder.
std::string write_store(const store& s);

} // namespace pst_fixture
