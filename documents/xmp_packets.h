#pragma once

#include "documents/byte_source.h"
#include "pipeline/document_reader.h"

#include <cstddef>
#include <string_view>

// The longest XMP packet read: its first bytes up to this are read, the rest passed over.
// Real packets, padding and all, are a few kilobytes; a metadata stream of more is no text.
inline constexpr std::size_t k_max_xmp_packet = std::size_t{1} << 20;
// The packets found in one file that are read; the others are passed over.
inline constexpr int k_max_xmp_packets = 64;

// Reads the text of one XMP packet (an x:xmpmeta document, with or without its xpacket
// processing instructions) as XML into out, between two line breaks; the bytes after its
// end (the trailer a GIF puts after it) are left out. False when out asked to end.
bool read_xmp_packet(std::string_view packet, text_sink& out);

// Finds the XMP packets wherever they lie in the bytes of in (the metadata streams of a PDF,
// the boxes or resources of a picture) and reads each one as read_xmp_packet does, up to
// k_max_xmp_packets of them, each cut at k_max_xmp_packet bytes; nothing else of in is read.
// A packet is found by its "<?xpacket begin=" or, unwrapped, its "<x:xmpmeta", so one inside
// a compressed stream is not found. The first packet found that is the same as the first
// packet of read_already (a PDF's metadata, which its reader gave already) is passed over.
// False when out asked to end.
bool read_xmp_packets(byte_source& in, text_sink& out, std::string_view read_already = {});
