#include "documents/xmp_packets.h"

#include "documents/xml_text.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view k_begin = "<?xpacket begin=";
constexpr std::string_view k_meta = "<x:xmpmeta";
constexpr std::string_view k_end = "<?xpacket end=";
constexpr std::string_view k_meta_end = "</x:xmpmeta>";
// The bytes a marker cut by the edge of a chunk can have before that edge, at most.
constexpr std::size_t k_carry = std::max(k_begin.size(), k_meta.size()) - 1;

// Where the first start of a packet lies in bytes, npos when none starts there whole.
std::size_t packet_start(std::string_view bytes) {
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        const std::string_view rest = bytes.substr(at);
        if (rest.starts_with(k_begin) || rest.starts_with(k_meta)) {
            return at;
        }
    }
    return std::string_view::npos;
}

struct end_search {
    std::size_t end = std::string_view::npos; // the packet's length, npos while it goes on
    std::size_t resume = 0;                   // where the next search, with more bytes, begins
};

// The end of packet, looked for from from on: the first place where an </x:xmpmeta> or a
// closing xpacket instruction is complete, whichever comes first, so that the end is the
// same however the bytes came in.
end_search find_end(std::string_view packet, std::size_t from) {
    constexpr std::size_t npos = std::string_view::npos;
    const std::size_t meta = packet.find(k_meta_end, from);
    const std::size_t meta_stop = meta == npos ? npos : meta + k_meta_end.size();
    const std::size_t pi = packet.find(k_end, from);
    const std::size_t close = pi == npos ? npos : packet.find("?>", pi + k_end.size());
    const std::size_t pi_stop = close == npos ? npos : close + 2;
    end_search found;
    found.end = std::min(meta_stop, pi_stop);
    // A closing instruction whose "?>" has not come yet is looked at again whole.
    found.resume = pi != npos && close == npos
                       ? pi
                       : packet.size() - std::min(packet.size(), std::max(k_end.size(), k_meta_end.size()) - 1);
    return found;
}

// The bytes of the first packet in bytes as a search through them takes it: from its start
// to its end, cut at k_max_xmp_packet; empty when none starts there.
std::string_view first_packet(std::string_view bytes) {
    const std::size_t at = packet_start(bytes);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view packet = bytes.substr(at, k_max_xmp_packet);
    return packet.substr(0, find_end(packet, 0).end);
}

// Feeds the bytes of a stream through, packet by packet: outside a packet it looks for a
// start, carrying the last bytes of a chunk into the next so that a marker cut by the edge
// is found; inside one it holds the packet's bytes until its end or the length limit.
class packet_finder {
public:
    packet_finder(text_sink& out, std::string_view read_already) : m_out(out), m_read_already(read_already) {}

    bool feed(std::string_view chunk) {
        while (!chunk.empty() && m_going && m_read < k_max_xmp_packets) {
            chunk = m_in_packet ? inside(chunk) : outside(chunk);
        }
        return m_going;
    }
    // The stream ended: a packet it cut is read as far as it goes.
    bool finish() {
        if (m_in_packet && m_going && m_read < k_max_xmp_packets) {
            flush(m_packet.size());
        }
        return m_going;
    }

private:
    // Looks for a start in chunk, after the bytes carried from the chunk before; what is
    // left of chunk to feed on.
    std::string_view outside(std::string_view chunk) {
        if (!m_carry.empty()) {
            std::string joined;
            joined.swap(m_carry);
            const std::size_t carried = joined.size();
            const std::size_t appended = std::min(chunk.size(), k_carry);
            joined.append(chunk.substr(0, appended));
            const std::size_t at = packet_start(joined);
            if (at < carried || (at != std::string_view::npos && appended == chunk.size())) {
                m_in_packet = true;
                feed(std::string_view(joined).substr(at));
                return chunk.substr(appended);
            }
            if (appended == chunk.size()) {
                keep_tail(joined);
                return {};
            }
        }
        const std::size_t at = packet_start(chunk);
        if (at != std::string_view::npos) {
            m_in_packet = true;
            return chunk.substr(at);
        }
        keep_tail(chunk);
        return {};
    }

    void keep_tail(std::string_view bytes) {
        m_carry.assign(bytes.substr(bytes.size() - std::min(bytes.size(), k_carry)));
    }

    // Adds chunk to the packet; what is left of chunk after the packet's end.
    std::string_view inside(std::string_view chunk) {
        const std::size_t before = m_packet.size();
        const std::size_t take = std::min(chunk.size(), k_max_xmp_packet - before);
        m_packet.append(chunk.substr(0, take));
        // Every byte held before was searched as it came, so an end found now ends in chunk.
        const end_search found = find_end(m_packet, m_resume);
        if (found.end != std::string_view::npos) {
            flush(found.end);
            return chunk.substr(found.end - before);
        }
        m_resume = found.resume;
        if (m_packet.size() == k_max_xmp_packet) {
            flush(m_packet.size()); // cut at the limit; the scan goes on after what was taken
        }
        return chunk.substr(take);
    }

    void flush(std::size_t length) {
        const std::string_view packet = std::string_view(m_packet).substr(0, length);
        if (!m_read_already.empty() && packet == m_read_already) {
            m_read_already = {};
        } else {
            m_going = read_xmp_packet(packet, m_out);
        }
        ++m_read;
        m_packet.clear();
        m_in_packet = false;
        m_resume = 0;
    }

    text_sink& m_out;
    std::string_view m_read_already; // empty once passed over
    std::string m_carry;
    std::string m_packet;
    std::size_t m_resume = 0;
    bool m_in_packet = false;
    bool m_going = true;
    int m_read = 0;
};

} // namespace

bool read_xmp_packet(std::string_view packet, text_sink& out) {
    memory_source xml(packet.substr(0, find_end(packet, 0).end));
    return out.text("\n") && read_xml_text(xml, out) && out.text("\n");
}

bool read_xmp_packets(byte_source& in, text_sink& out, std::string_view read_already) {
    packet_finder finder(out, first_packet(read_already));
    for (;;) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty()) {
            return finder.finish();
        }
        if (!finder.feed(*chunk)) {
            return false;
        }
    }
}
