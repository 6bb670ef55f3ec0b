#pragma once

#include "core/email_batch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class chunk_reader;
class document_reader;
class known_addresses;

// Worker threads that read and scan files, or ranges of a large file, while the thread that
// owns the list takes their addresses strictly in the order the jobs were handed in: the
// list is then what one thread reading the files in that order would make of them.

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
    bool document = false;  // read as the text inside it, through the worker's document reader
};

// Addresses of one job as they come, in the order of the text, repeats included. Most of them
// the list held already when the worker asked, and the merge need not look at those again:
// fresh indexes the others, the first occurrence of each within the part. The merge takes
// fresh alone while the list is in the generation the worker asked in, and everything when
// New or a reorder may have taken addresses out since.
struct scan_part {
    email_batch found;               // every address found, in text order
    std::vector<std::uint32_t> fresh; // indexes in found of those to merge, ascending
    std::uint64_t generation = 0;    // the generation of the list the answers belong to
    std::int64_t bytes = 0;          // bytes read for the part
};

enum class job_end {
    read,       // read to its end
    not_file,   // no regular file now: not read, nothing to say about it
    unopenable, // could not be opened
    failed,     // a read failed part way; the parts before the failure were handed out
    // A document lost a part to its reader failing (document_reader's failed): what was
    // read of it was handed out, and is to be kept.
    read_in_part,
    cancelled,  // the pool was cancelled
};

struct scan_pool_setup {
    unsigned threads = 1;
    // Each worker's reader of bytes; empty for POSIX reads.
    std::function<std::unique_ptr<chunk_reader>()> make_reader;
    // Each worker's document reader, for jobs that ask for one.
    std::function<std::unique_ptr<document_reader>()> make_documents;
    // What the list holds, for the workers to tell repeats; nullptr to merge everything.
    const known_addresses* known = nullptr;
    // A part is handed out once it holds this many addresses, or its job ends.
    std::size_t part_addresses = std::size_t{1} << 13;
    // Workers ahead of the oldest job hold at most about this many bytes of parts not taken
    // yet, then wait; the oldest job's worker never waits, so the pool always moves on.
    std::size_t buffered_bytes = std::size_t{4} << 20;
};

class scan_pool {
public:
    explicit scan_pool(scan_pool_setup setup);
    // Cancels what is left and waits for the workers.
    ~scan_pool();
    scan_pool(const scan_pool&) = delete;
    scan_pool& operator=(const scan_pool&) = delete;

    // Queues job behind every job handed in before.
    void submit(scan_job job);
    // Jobs handed in whose end has not been taken yet.
    std::size_t pending() const;

    enum class taken { part, end, nothing };
    // From the oldest job not ended yet: its next part (into part), or its end (into end),
    // waiting up to timeout for either; nothing when none came in time or no job is pending.
    taken take(scan_part& part, job_end& end, std::chrono::milliseconds timeout);

    // Drops every job not started and ends the running ones at their next chunk.
    void cancel();

    // Gives back the batch of a part taken and done with, so that a worker fills it again:
    // memory a worker has touched once is used again instead of being mapped afresh.
    void recycle(email_batch&& batch);

private:
    struct job_state {
        scan_job job;
        std::deque<scan_part> parts;
        std::optional<job_end> end;
    };
    class worker;

    void work();
    // Hands part of js over; a worker ahead of the oldest job waits for room first. False
    // when the pool was cancelled meanwhile.
    bool hand_over(job_state& js, scan_part&& part);
    void finish(job_state& js, job_end end);
    // An empty batch for a worker to scan into, one given back if there is one.
    email_batch spare_batch();
    bool cancelled() const;

    scan_pool_setup m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;  // a job to start, or the end
    std::condition_variable m_ready; // the oldest job has a part or has ended
    bool m_taker_waiting = false;     // the merge sleeps on m_ready
    // Moves on with every part handed over and every job ended, so that the merge can spin
    // on it without the lock before it sleeps.
    std::atomic<std::uint64_t> m_events{0};
    std::condition_variable m_room;  // parts were taken, or the oldest job changed
    // Jobs in the order handed in; the front is the oldest one not ended yet. Each is held
    // by pointer so that a worker keeps its job while others are added or taken.
    std::deque<std::unique_ptr<job_state>> m_jobs;
    std::size_t m_next_start = 0; // index in m_jobs of the first job not started
    std::size_t m_buffered = 0;   // bytes of parts handed out and not taken
    std::vector<email_batch> m_spares; // batches given back, emptied, their memory kept
    // Set under m_mutex, read without it by workers between two chunks.
    std::atomic<bool> m_cancelled{false};
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
