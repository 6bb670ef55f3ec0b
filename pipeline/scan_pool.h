#pragma once

#include "pipeline/scan_unit.h"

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

// Worker threads that run the scan unit on files, or ranges of a large file, while the thread
// that owns the list takes their parts strictly in the order the jobs were handed in: the
// list is then what one thread reading the files in that order would make of them.

struct scan_pool_setup {
    unsigned threads = 1;
    // Each worker's reader of bytes; empty for POSIX reads.
    std::function<std::unique_ptr<chunk_reader>()> make_reader;
    // Each worker's document reader, for jobs that ask for one.
    std::function<std::unique_ptr<document_reader>()> make_documents;
    // Called on a worker's thread when the oldest job has a part or has ended, once after each
    // arm_wake that returned true.
    std::function<void()> wake;
    // A part is handed out once it has found this many addresses, or its job ends.
    std::size_t part_addresses = std::size_t{1} << 13;
    // Workers ahead of the oldest job hold at most about this much weight of parts not taken
    // yet (scan_part::weight: what the merge must still look at, the repeats not), then wait;
    // the oldest job's worker never waits, so the pool always moves on.
    std::size_t buffered_bytes = std::size_t{16} << 20;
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
    // Jobs handed in that no worker has started yet.
    std::size_t queued() const;

    enum class taken { part, end, nothing };
    // From the oldest job not ended yet: its next part (into part), or its end (into end),
    // waiting up to timeout for either; nothing when none came in time or no job is pending.
    taken take(scan_part& part, job_end& end, std::chrono::milliseconds timeout);

    // Asks for setup.wake to be called once the oldest job has a part or has ended; false,
    // and no call, when it has one already.
    bool arm_wake();

    // Drops every job not started and ends the running ones at their next chunk.
    void cancel();

    // Gives back a part taken and done with, so that a worker fills it again: memory a worker
    // has touched once is used again instead of being mapped afresh.
    void recycle(scan_part&& part);

private:
    struct job_state {
        scan_job job;
        std::deque<scan_part> parts;
        std::optional<job_end> end;
        // Its worker waits here for room, each on its own, so that room or a new oldest job
        // wakes the one worker it lets on, not all of them.
        std::condition_variable room;
        bool waits_for_room = false;
    };
    class queue_sink;
    // What a worker reads with, made on its thread and kept until the pool ends.
    struct kit {
        std::unique_ptr<chunk_reader> reader;
        std::unique_ptr<document_reader> documents;
        std::unique_ptr<scan_unit> unit;
    };

    void work(unsigned source);
    // Hands part of js over; a worker ahead of the oldest job waits for room first. False
    // when the pool was cancelled meanwhile.
    bool hand_over(job_state& js, scan_part& part);
    void finish(job_state& js, job_end end);
    // The oldest job has a part or has ended: the wake to call, if one is armed. Under m_mutex.
    bool take_wake(const job_state& js);
    // take's three moves, m_mutex held through lock: the oldest job's next part into part (and
    // the lock given up); the oldest job, ended, dropped (and the lock given up); a wait for
    // the oldest job to move on until deadline, false when it timed out.
    void take_part(job_state& front, scan_part& part, std::unique_lock<std::mutex>& lock);
    void drop_front(std::unique_lock<std::mutex>& lock);
    bool wait_for_the_front(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);
    // The worker to let on now, if one waits: the oldest job's, else, while there is room,
    // the one of the oldest job that waits. Under m_mutex; the caller notifies it unlocked.
    std::condition_variable* worker_to_let_on();
    bool cancelled() const;

    scan_pool_setup m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;  // a job to start, or the end
    std::condition_variable m_ready; // the oldest job has a part or has ended
    bool m_taker_waiting = false;    // the merge sleeps on m_ready
    bool m_wake_armed = false;       // setup.wake is owed at the oldest job's next part or end
    // Moves on with every part handed over and every job ended, so that the merge can spin
    // on it without the lock before it sleeps.
    std::atomic<std::uint64_t> m_events{0};
    // Jobs in the order handed in; the front is the oldest one not ended yet. Each is held
    // by pointer so that a worker keeps its job while others are added or taken.
    std::deque<std::unique_ptr<job_state>> m_jobs;
    std::size_t m_next_start = 0;    // index in m_jobs of the first job not started
    std::size_t m_buffered = 0;      // weight of parts handed out and not taken
    std::vector<scan_part> m_spares; // parts given back, emptied, their memory kept
    // Set under m_mutex, read without it by workers between two chunks.
    std::atomic<bool> m_cancelled{false};
    bool m_closing = false;
    std::vector<std::unique_ptr<kit>> m_kits; // one a worker, written only by its thread
    std::vector<std::thread> m_threads;
};
