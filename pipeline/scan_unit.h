#pragma once

#include "core/address_hash.h"
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "fs/file_reader.h"

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class document_reader;

// The unit of work of a file run: one file, or one range of one, read through a reader of
// bytes or a document reader, scanned, and handed over in parts. The run calls it inline
// with one thread and the pool's workers call it with many, so both read alike.

// One file, or one range of one: the range owns every address whose text begins in it, so
// that ranges cut anywhere give together exactly what the whole file gives. Where a range
// begins, the text before its first separator (a byte that is neither an address character
// nor "@") is the earlier range's; where it ends, it reads on to the first separator at or
// after its end. Nothing crosses a separator, so a scan that starts after one finds what a
// scan of the whole text finds from there.
struct scan_job {
    std::string path;
    std::int64_t begin = 0; // the range's first byte; 0 for a whole file
    std::int64_t end = -1;  // one past its last byte; -1 to the file's end
    bool document = false;  // read as the text inside it, through the unit's document reader
};

enum class job_end {
    read,       // read to its end
    not_file,   // no regular file now: not read, nothing to say about it
    unopenable, // could not be opened
    failed,     // a read failed part way; the parts before the failure were handed over
    // A document lost a part to its reader failing (document_reader's failed): what was read
    // of it was handed over, and is to be kept.
    read_in_part,
    cancelled, // the sink asked to end; the address open at that point is left out
};

// What a unit found in a stretch of its job's text. Each unit numbers the addresses it meets
// for the whole run, from 0 in the order it first met them, and keeps their text in an arena
// that neither moves nor shrinks while the unit lives: ids name the distinct addresses of the
// part in the order of their first occurrence in it, and fresh the texts of the ids the unit
// met first in this part (from first_fresh on, one each). Repeats inside the part are only
// counted, so that a part costs 4 bytes for each address it holds, whatever its repeats.
struct scan_part {
    unsigned source = 0;                 // the unit that made it
    std::vector<std::uint32_t> ids;      // distinct, in text order of their first occurrence here
    std::vector<std::uint32_t> counts;   // for each of ids, how often the part's text held it
    std::vector<std::string_view> fresh; // into the unit's arena: the texts of ids first_fresh, first_fresh + 1, ...
    std::uint32_t first_fresh = 0;
    std::size_t fresh_bytes = 0; // the bytes of the texts of fresh
    std::size_t found = 0;       // every address the part's text held, repeats included
    std::int64_t bytes = 0;      // bytes read for the part
    bool last = false;           // the job's text ends with it: no chunk comes after
    // The member of an archive or mail the part's text is from (text_sink::member); "" for the
    // file's own text. A part never holds the text of two.
    std::string member;

    // What the merge must still look at: the ids and the new texts, the repeats not.
    std::size_t weight() const noexcept { return ids.size() * sizeof(std::uint32_t) + fresh_bytes; }
    bool empty() const noexcept { return found == 0 && bytes == 0; }
    // Empties the part, keeping its memory.
    void clear() noexcept;
};

// Where a unit hands its parts. The pool's sink queues them for the merge; the run's own sink
// merges them at once.
class part_sink {
public:
    virtual ~part_sink() = default;
    // After each chunk or piece of text: true when part is to be handed over now.
    virtual bool due(const scan_part& part) = 0;
    // Takes part, leaving it empty (its memory may stay); false when the job is to end now.
    virtual bool take(scan_part& part) = 0;
    // After a chunk that handed nothing over: true when the job is to end now.
    virtual bool ended() = 0;
};

// Texts that stay where they were put for the arena's life: blocks are added, never moved.
class address_arena {
public:
    // A copy of text that lives as long as the arena.
    std::string_view store(std::string_view text);

private:
    static constexpr std::size_t k_block = std::size_t{1} << 16;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = k_block; // bytes used of the last block
};

// One thread's reader, scanner and addresses, none shared.
class scan_unit {
public:
    // source names the unit in its parts; reader reads bytes (nullptr for POSIX reads) and
    // documents reads the jobs that ask for it (nullptr to read every job as its bytes). Both
    // must outlive the unit.
    scan_unit(unsigned source, chunk_reader* reader, document_reader* documents);
    scan_unit(const scan_unit&) = delete;
    scan_unit& operator=(const scan_unit&) = delete;

    // Reads job into sink, part by part, in the order of the text.
    job_end run(const scan_job& job, part_sink& sink);
    // Reads all of a stream (standard input, named name) into sink.
    job_end run_stream(chunk_reader& stream, const std::string& name, part_sink& sink);

private:
    class text_into;

    // A new job: nothing of the last one's text is left but the texts it did not hand over.
    void start();
    job_end read_range(chunk_reader& reader, const scan_job& job, part_sink& sink);
    job_end read_document(const std::string& path, part_sink& sink);
    // What the scan settled since the last call into the part.
    void absorb();
    // The text that follows is member's: what came before goes over in a part of its own.
    bool start_member(std::string_view member, part_sink& sink);
    // After a chunk: hands the part over when due; false when the job is to end.
    bool after_chunk(part_sink& sink, std::int64_t bytes);
    // The end of the job's text: the address open at it, then the last part.
    job_end settle(part_sink& sink);
    bool hand_over(part_sink& sink);

    unsigned m_source;
    file_reader m_file_reader;
    chunk_reader* m_reader;
    document_reader* m_documents;
    chunk_scanner m_scanner;
    email_batch m_scratch; // what the scan settled in the last chunk
    scan_part m_part;
    address_arena m_arena;
    absl::flat_hash_map<std::string_view, std::uint32_t, address_hasher> m_ids; // texts in m_arena
    // For each id, the number of the part that last held it, so a part lists it once, and
    // where in the part's ids it stands.
    std::vector<std::uint32_t> m_in_part;
    std::vector<std::uint32_t> m_at_in_part;
    std::string m_member; // the member whose text is being read; "" for the file's own
    std::uint32_t m_part_number = 1;
};
