#include "pipeline/scan_pool.h"

#include "pipeline/document_reader.h"

#include <utility>

namespace {

// A part is handed out after this many bytes even without addresses, so that the progress
// of the file moves while a large sparse file is read.
constexpr std::int64_t k_part_bytes = std::int64_t{4} << 20;

// How long the merge spins for the next part before it sleeps: some tens of microseconds.
constexpr int k_spins = 2000;

void spin_pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

// A worker's sink: its parts go to the queue of the job it runs.
class scan_pool::queue_sink final : public part_sink {
public:
    explicit queue_sink(scan_pool& pool) : m_pool(pool) {}
    void start(job_state& js) noexcept { m_job = &js; }
    bool due(const scan_part& part) override {
        return part.found >= m_pool.m_setup.part_addresses || part.bytes >= k_part_bytes;
    }
    bool take(scan_part& part) override { return m_pool.hand_over(*m_job, part); }
    bool ended() override { return m_pool.cancelled(); }

private:
    scan_pool& m_pool;
    job_state* m_job = nullptr;
};

scan_pool::scan_pool(scan_pool_setup setup) : m_setup(std::move(setup)) {
    const unsigned n = m_setup.threads == 0 ? 1 : m_setup.threads;
    m_threads.reserve(n);
    m_kits.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        m_kits.push_back(std::make_unique<kit>());
    }
    for (unsigned i = 0; i < n; ++i) {
        // Source 0 is the run's own unit.
        m_threads.emplace_back([this, i] { work(i + 1); });
    }
}

scan_pool::~scan_pool() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    cancel();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void scan_pool::submit(scan_job job) {
    auto js = std::make_unique<job_state>();
    js->job = std::move(job);
    {
        const std::lock_guard lock(m_mutex);
        if (m_cancelled) {
            js->end = job_end::cancelled;
            ++m_next_start;
        }
        m_jobs.push_back(std::move(js));
    }
    m_work.notify_one();
}

std::size_t scan_pool::pending() const {
    const std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

std::size_t scan_pool::queued() const {
    const std::lock_guard lock(m_mutex);
    return m_jobs.size() - m_next_start;
}

bool scan_pool::arm_wake() {
    const std::lock_guard lock(m_mutex);
    if (m_jobs.empty() || !m_jobs.front()->parts.empty() || m_jobs.front()->end) {
        return false;
    }
    m_wake_armed = true;
    return true;
}

bool scan_pool::take_wake(const job_state& js) {
    if (!m_wake_armed || m_jobs.front().get() != &js) {
        return false;
    }
    m_wake_armed = false;
    return static_cast<bool>(m_setup.wake);
}

scan_pool::taken scan_pool::take(scan_part& part, job_end& end, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_jobs.empty()) {
            return taken::nothing;
        }
        job_state& front = *m_jobs.front();
        if (!front.parts.empty()) {
            take_part(front, part, lock);
            return taken::part;
        }
        if (front.end) {
            end = *front.end;
            drop_front(lock);
            return taken::end;
        }
        if (!wait_for_the_front(lock, deadline) && front.parts.empty() && !front.end) {
            return taken::nothing;
        }
    }
}

void scan_pool::take_part(job_state& front, scan_part& part, std::unique_lock<std::mutex>& lock) {
    part = std::move(front.parts.front());
    front.parts.pop_front();
    const bool was_full = m_buffered >= m_setup.buffered_bytes;
    m_buffered -= part.weight();
    // Only a worker ahead of the oldest job waits, and only for a full buffer.
    std::condition_variable* let_on = was_full && m_buffered < m_setup.buffered_bytes ? worker_to_let_on() : nullptr;
    lock.unlock();
    if (let_on != nullptr) {
        let_on->notify_one();
    }
}

void scan_pool::drop_front(std::unique_lock<std::mutex>& lock) {
    m_jobs.pop_front();
    --m_next_start;
    // The oldest job is another now, and its worker may be waiting for room.
    std::condition_variable* let_on = worker_to_let_on();
    // Told unlocked: only this thread drops jobs, so the one let on stays until then.
    lock.unlock();
    if (let_on != nullptr) {
        let_on->notify_one();
    }
}

bool scan_pool::wait_for_the_front(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline) {
    // The oldest job's next part is often a few microseconds away: a short spin finds it
    // without a sleep and a wake, each a system call, and on a virtual machine dear.
    const std::uint64_t seen = m_events.load(std::memory_order_relaxed);
    lock.unlock();
    bool moved = false;
    for (int i = 0; i < k_spins && !moved; ++i) {
        spin_pause();
        moved = m_events.load(std::memory_order_acquire) != seen;
    }
    lock.lock();
    if (moved || m_events.load(std::memory_order_relaxed) != seen) {
        return true;
    }
    m_taker_waiting = true;
    // The wake may come just at the deadline: the caller has one last look.
    const bool timed_out = m_ready.wait_until(lock, deadline) == std::cv_status::timeout;
    m_taker_waiting = false;
    return !timed_out;
}

std::condition_variable* scan_pool::worker_to_let_on() {
    if (m_jobs.empty()) {
        return nullptr;
    }
    if (m_jobs.front()->waits_for_room) {
        return &m_jobs.front()->room;
    }
    if (m_buffered >= m_setup.buffered_bytes) {
        return nullptr;
    }
    for (std::size_t i = 1; i < m_next_start && i < m_jobs.size(); ++i) {
        if (m_jobs[i]->waits_for_room) {
            return &m_jobs[i]->room;
        }
    }
    return nullptr;
}

void scan_pool::cancel() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
        for (std::size_t i = m_next_start; i < m_jobs.size(); ++i) {
            m_jobs[i]->end = job_end::cancelled;
        }
        m_next_start = m_jobs.size();
        // Under the lock: a job's worker may end it, and the merge drop it, once let on.
        for (const auto& js : m_jobs) {
            js->room.notify_all();
        }
    }
    m_work.notify_all();
    m_ready.notify_all();
}

bool scan_pool::cancelled() const {
    return m_cancelled.load(std::memory_order_relaxed);
}

void scan_pool::work(unsigned source) {
    // The worker's readers and unit stay with the pool once the thread ends: the parts it
    // handed over name texts in the unit's arena, and the merge may take them after a cancel.
    kit& k = *m_kits[source - 1];
    k.reader = m_setup.make_reader ? m_setup.make_reader() : nullptr;
    k.documents = m_setup.make_documents ? m_setup.make_documents() : nullptr;
    k.unit = std::make_unique<scan_unit>(source, k.reader.get(), k.documents.get());
    scan_unit& unit = *k.unit;
    queue_sink sink(*this);
    for (;;) {
        job_state* js = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_closing || m_cancelled || m_next_start < m_jobs.size(); });
            if (m_closing || m_cancelled) {
                return;
            }
            js = m_jobs[m_next_start++].get();
        }
        sink.start(*js);
        finish(*js, unit.run(js->job, sink));
    }
}

bool scan_pool::hand_over(job_state& js, scan_part& part) {
    std::unique_lock lock(m_mutex);
    const auto may_go = [&] {
        return m_cancelled || m_jobs.front().get() == &js || m_buffered < m_setup.buffered_bytes;
    };
    if (!may_go()) {
        js.waits_for_room = true;
        js.room.wait(lock, may_go);
        js.waits_for_room = false;
    }
    if (m_cancelled) {
        return false;
    }
    m_buffered += part.weight();
    js.parts.push_back(std::move(part));
    // Room left after this worker's part lets the next one waiting on too; told under the lock,
    // since once it runs its job may end and be dropped.
    if (m_buffered < m_setup.buffered_bytes) {
        if (std::condition_variable* let_on = worker_to_let_on()) {
            let_on->notify_one();
        }
    }
    if (!m_spares.empty()) {
        part = std::move(m_spares.back());
        m_spares.pop_back();
    }
    m_events.fetch_add(1, std::memory_order_release);
    const bool wake = m_taker_waiting;
    const bool call = take_wake(js);
    lock.unlock();
    if (wake) {
        m_ready.notify_one();
    }
    if (call) {
        m_setup.wake();
    }
    return true;
}

void scan_pool::recycle(scan_part&& part) {
    part.clear();
    const std::lock_guard lock(m_mutex);
    // One a worker is enough to go round; more would only hold memory.
    if (m_spares.size() < m_threads.size()) {
        m_spares.push_back(std::move(part));
    }
}

void scan_pool::finish(job_state& js, job_end end) {
    bool wake = false;
    bool call = false;
    {
        const std::lock_guard lock(m_mutex);
        js.end = end;
        m_events.fetch_add(1, std::memory_order_release);
        wake = m_taker_waiting;
        call = take_wake(js);
    }
    if (wake) {
        m_ready.notify_one();
    }
    if (call) {
        m_setup.wake();
    }
}
