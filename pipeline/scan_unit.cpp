#include "pipeline/scan_unit.h"

#include "core/module1.h"
#include "fs/dir_listing.h"
#include "pipeline/document_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// What a range reads at a time past its end, looking for the separator that ends it.
constexpr std::size_t k_trailing = 4096;

bool is_separator(char c) noexcept {
    return c != '@' && !module1::is_email_char(c);
}

std::size_t first_separator(std::string_view s, std::size_t from = 0) noexcept {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (is_separator(s[i])) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

void scan_part::clear() noexcept {
    ids.clear();
    counts.clear();
    member.clear();
    fresh.clear();
    first_fresh = 0;
    fresh_bytes = 0;
    found = 0;
    bytes = 0;
    last = false;
}

std::string_view address_arena::store(std::string_view text) {
    if (text.size() > k_block) {
        // Longer than any address; a block of its own keeps the rule that nothing moves.
        auto& own = m_blocks.emplace_back(std::make_unique<char[]>(text.size()));
        std::memcpy(own.get(), text.data(), text.size());
        const std::string_view stored(own.get(), text.size());
        // The block before stays the one being filled.
        if (m_blocks.size() > 1) {
            std::swap(m_blocks[m_blocks.size() - 1], m_blocks[m_blocks.size() - 2]);
        } else {
            m_used = k_block;
        }
        return stored;
    }
    if (m_used + text.size() > k_block) {
        m_blocks.push_back(std::make_unique<char[]>(k_block));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::memcpy(at, text.data(), text.size());
    m_used += text.size();
    return {at, text.size()};
}

// The text a document reader hands over, scanned as it comes.
class scan_unit::text_into final : public text_sink {
public:
    text_into(scan_unit& unit, part_sink& sink) : m_unit(unit), m_sink(sink) {}
    bool text(std::string_view piece) override {
        if (!m_go_on) {
            return false;
        }
        m_unit.m_scanner.feed(piece, m_unit.m_scratch);
        return m_unit.after_chunk(m_sink, 0);
    }
    void member(std::string_view path) override {
        // A sink cannot answer here; a stop it asks for ends the reading at the next piece.
        m_go_on = m_go_on && m_unit.start_member(path, m_sink);
    }
    bool went_on() const noexcept { return m_go_on; }

private:
    scan_unit& m_unit;
    part_sink& m_sink;
    bool m_go_on = true;
};

scan_unit::scan_unit(unsigned source, chunk_reader* reader, document_reader* documents)
    : m_source(source), m_reader(reader != nullptr ? reader : &m_file_reader), m_documents(documents) {}

void scan_unit::start() {
    m_scanner.reset();
    m_scratch.clear();
    // A job that failed or was cut short may leave texts new to the unit unhanded: they go
    // with the next part, or the merge could not name their ids when they come again.
    m_part.ids.clear();
    m_part.counts.clear();
    m_part.member.clear();
    m_member.clear();
    m_part.found = 0;
    m_part.bytes = 0;
    m_part.last = false;
    if (++m_part_number == 0) {
        std::fill(m_in_part.begin(), m_in_part.end(), 0);
        m_part_number = 1;
    }
}

job_end scan_unit::run(const scan_job& job, part_sink& sink) {
    start();
    if (!is_file(job.path)) {
        return job_end::not_file;
    }
    if (job.document && m_documents != nullptr) {
        return read_document(job.path, sink);
    }
    if (!m_reader->open(job.path)) {
        return job_end::unopenable;
    }
    const job_end end = read_range(*m_reader, job, sink);
    m_reader->close();
    return end;
}

job_end scan_unit::run_stream(chunk_reader& stream, const std::string& name, part_sink& sink) {
    start();
    if (!stream.open(name)) {
        return job_end::unopenable;
    }
    const job_end end = read_range(stream, scan_job{}, sink);
    stream.close();
    return end;
}

void scan_unit::absorb() {
    for (std::size_t i = 0; i < m_scratch.size(); ++i) {
        const std::string_view address = m_scratch[i];
        auto it = m_ids.find(address);
        if (it == m_ids.end()) {
            // The key is the arena's copy, not the scratch that is about to go.
            const std::string_view stored = m_arena.store(address);
            it = m_ids.emplace(stored, static_cast<std::uint32_t>(m_in_part.size())).first;
            if (m_part.fresh.empty()) {
                m_part.first_fresh = it->second;
            }
            m_part.fresh.push_back(stored);
            m_part.fresh_bytes += stored.size();
            m_in_part.push_back(0);
            m_at_in_part.push_back(0);
        }
        const std::uint32_t id = it->second;
        if (m_in_part[id] != m_part_number) {
            m_in_part[id] = m_part_number;
            m_at_in_part[id] = static_cast<std::uint32_t>(m_part.ids.size());
            m_part.ids.push_back(id);
            m_part.counts.push_back(1);
        } else {
            ++m_part.counts[m_at_in_part[id]];
        }
    }
    m_part.found += m_scratch.size();
    m_scratch.clear();
}

bool scan_unit::hand_over(part_sink& sink) {
    m_part.source = m_source;
    m_part.member = m_member;
    const bool go_on = sink.take(m_part);
    m_part.clear();
    if (++m_part_number == 0) {
        // Part numbers wrapped round: no mark may look like the new part's.
        std::fill(m_in_part.begin(), m_in_part.end(), 0);
        m_part_number = 1;
    }
    return go_on;
}

bool scan_unit::after_chunk(part_sink& sink, std::int64_t bytes) {
    absorb();
    m_part.bytes += bytes;
    if (sink.due(m_part)) {
        return hand_over(sink);
    }
    return !sink.ended();
}

job_end scan_unit::settle(part_sink& sink) {
    m_scanner.finish(m_scratch);
    absorb();
    // Nothing left to hand over: the text was read to its end whatever the sink wants now.
    if (m_part.empty() && m_part.fresh.empty()) {
        return job_end::read;
    }
    m_part.last = true;
    return hand_over(sink) ? job_end::read : job_end::cancelled;
}

namespace {

// Where the reading of a range stands: looking for the separator before its own first
// address, scanning its text, or past its end looking for the separator that ends it.
enum class range_phase { find_start, scan, trailing };

// The next chunk for a range at pos: up to the range's end, then a little at a time, since the
// separator that ends the range is seldom far past it.
std::optional<std::string_view> next_chunk(chunk_reader& reader, const scan_job& job, range_phase at,
                                           std::int64_t pos) {
    if (job.end >= 0 && at != range_phase::find_start && pos >= job.begin) {
        return reader.next_at_most(pos < job.end ? static_cast<std::size_t>(job.end - pos) : k_trailing);
    }
    return reader.next();
}

// A reader that cannot seek reads the bytes before the range too: they are cut off chunk, which
// begins at pos. False when all of it lies before the range.
bool cut_before_range(std::string_view& chunk, std::int64_t& pos, std::int64_t begin) {
    if (pos >= begin) {
        return true;
    }
    const std::int64_t skip = begin - pos;
    if (skip >= static_cast<std::int64_t>(chunk.size())) {
        pos += static_cast<std::int64_t>(chunk.size());
        return false;
    }
    chunk.remove_prefix(static_cast<std::size_t>(skip));
    pos = begin;
    return true;
}

enum class own_start { found, later, none };

// Cuts off chunk (at pos) the text up to and with the first separator inside the range ending
// at end (-1: the file's end): what lies before it is an earlier range's. later when the chunk
// holds none and the range goes on past it; none when the range holds no separator at all.
own_start cut_to_own_start(std::string_view& chunk, std::int64_t& pos, std::int64_t end) {
    const std::size_t j = first_separator(chunk);
    const std::int64_t q = j == std::string_view::npos ? -1 : pos + static_cast<std::int64_t>(j);
    if (q < 0 || (end >= 0 && q >= end)) {
        pos += static_cast<std::int64_t>(chunk.size());
        return q >= 0 || (end >= 0 && pos >= end) ? own_start::none : own_start::later;
    }
    chunk.remove_prefix(j + 1);
    pos = q + 1;
    return own_start::found;
}

// Where in a chunk of size bytes at pos to look for the separator that ends a range ending at
// end: from its start once past the end, from the end when it lies inside; npos before it.
std::size_t end_search_from(range_phase at, std::int64_t end, std::int64_t pos, std::size_t size) {
    if (at == range_phase::trailing) {
        return 0;
    }
    if (end >= 0 && pos + static_cast<std::int64_t>(size) > end) {
        return static_cast<std::size_t>(end - pos);
    }
    return std::string_view::npos;
}

} // namespace

job_end scan_unit::read_range(chunk_reader& reader, const scan_job& job, part_sink& sink) {
    range_phase at = job.begin == 0 ? range_phase::scan : range_phase::find_start;
    std::int64_t pos = 0; // where the next chunk begins in the file
    if (job.begin > 0 && reader.seek(job.begin)) {
        pos = job.begin;
    }
    for (;;) {
        const std::optional<std::string_view> chunk = next_chunk(reader, job, at, pos);
        if (!chunk) {
            return job_end::failed;
        }
        if (chunk->empty()) {
            return at == range_phase::find_start ? job_end::read : settle(sink);
        }
        std::string_view v = *chunk;
        const auto size = static_cast<std::int64_t>(v.size());
        if (!cut_before_range(v, pos, job.begin)) {
            continue;
        }
        if (at == range_phase::find_start) {
            const own_start start = cut_to_own_start(v, pos, job.end);
            if (start == own_start::none) {
                // No separator inside the range: all of it is an earlier range's.
                return job_end::read;
            }
            if (start == own_start::later) {
                continue;
            }
            at = range_phase::scan;
        }
        const std::size_t from = end_search_from(at, job.end, pos, v.size());
        pos += static_cast<std::int64_t>(v.size());
        if (from != std::string_view::npos) {
            if (const std::size_t t = first_separator(v, from); t != std::string_view::npos) {
                m_scanner.feed(v.substr(0, t + 1), m_scratch);
                m_part.bytes += size;
                return settle(sink);
            }
            at = range_phase::trailing;
        }
        m_scanner.feed(v, m_scratch);
        if (!after_chunk(sink, size)) {
            return job_end::cancelled;
        }
    }
}

bool scan_unit::start_member(std::string_view member, part_sink& sink) {
    if (member == m_member) {
        return true;
    }
    // Readers put a line break between members; one more settles the address open at the edge
    // as the member it belongs to, and changes nothing the scan finds.
    m_scanner.feed("\n", m_scratch);
    absorb();
    bool go_on = true;
    if (!m_part.ids.empty() || !m_part.fresh.empty()) {
        go_on = hand_over(sink);
    }
    m_member.assign(member);
    return go_on;
}

job_end scan_unit::read_document(const std::string& path, part_sink& sink) {
    text_into into(*this, sink);
    const document_reader::outcome read = m_documents->read(path, into);
    if (!into.went_on()) {
        return job_end::cancelled;
    }
    switch (read) {
    case document_reader::outcome::read:
        return settle(sink);
    case document_reader::outcome::failed: {
        const job_end end = settle(sink);
        return end == job_end::read ? job_end::read_in_part : end;
    }
    case document_reader::outcome::unreadable:
        return job_end::unopenable;
    case document_reader::outcome::stopped:
        break;
    }
    return job_end::cancelled;
}
