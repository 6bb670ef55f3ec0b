#include "pipeline/scan_pool.h"

#include "core/chunk_scanner.h"
#include "core/module1.h"
#include "fs/dir_listing.h"
#include "fs/file_reader.h"
#include "pipeline/document_reader.h"
#include "pipeline/known_addresses.h"

#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <string_view>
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

// What one thread reads with: its own reader, scanner and buffers, none shared.
class scan_pool::worker {
public:
    explicit worker(scan_pool& pool) : m_pool(pool) {
        if (pool.m_setup.make_reader) {
            m_own_reader = pool.m_setup.make_reader();
        }
        m_reader = m_own_reader ? m_own_reader.get() : &m_file_reader;
        if (pool.m_setup.make_documents) {
            m_documents = pool.m_setup.make_documents();
        }
    }

    job_end run(job_state& js) {
        m_job = &js;
        m_scanner.reset();
        m_scratch.clear();
        m_bytes = 0;
        const scan_job& job = js.job;
        if (!is_file(job.path)) {
            return job_end::not_file;
        }
        if (job.document && m_documents) {
            return read_document(job.path);
        }
        return read_range(job);
    }

private:
    // Moves what the scan has found since the last part into a part of its own, marking the
    // first occurrence of each address the list did not hold when asked, and hands it over.
    // False when the pool was cancelled.
    bool hand_over() {
        if (m_scratch.empty() && m_bytes == 0) {
            return !m_pool.cancelled();
        }
        scan_part part;
        part.bytes = m_bytes;
        const std::shared_ptr<const known_addresses::snapshot> snapshot =
            m_pool.m_setup.known != nullptr ? m_pool.m_setup.known->current() : nullptr;
        part.generation = snapshot ? snapshot->generation : 0;
        part.fresh.reserve(m_scratch.size() / 8);
        m_seen.clear();
        for (std::size_t i = 0; i < m_scratch.size(); ++i) {
            const std::string_view address = m_scratch[i];
            const known_addresses::hashed key{address, known_addresses::text_hash::of(address)};
            if (snapshot && snapshot->addresses.contains(key)) {
                continue;
            }
            if (m_seen.insert(key).second) {
                part.fresh.push_back(static_cast<std::uint32_t>(i));
            }
        }
        m_seen.clear();
        part.found = std::move(m_scratch);
        m_scratch = m_pool.spare_batch();
        m_bytes = 0;
        return m_pool.hand_over(*m_job, std::move(part));
    }

    // After a chunk: a part is due once it is full.
    bool part_due() const noexcept {
        return m_scratch.size() >= m_pool.m_setup.part_addresses || m_bytes >= k_part_bytes;
    }

    // The end of the job's text: the address open at it, then the last part.
    job_end settle() {
        m_scanner.finish(m_scratch);
        m_reader->close();
        return hand_over() ? job_end::read : job_end::cancelled;
    }

    job_end read_range(const scan_job& job) {
        if (!m_reader->open(job.path)) {
            return job_end::unopenable;
        }
        enum class phase { find_start, scan, trailing };
        phase at = job.begin == 0 ? phase::scan : phase::find_start;
        std::int64_t pos = 0; // where the next chunk begins in the file
        if (job.begin > 0 && m_reader->seek(job.begin)) {
            pos = job.begin;
        }
        for (;;) {
            if (m_pool.cancelled()) {
                m_reader->close();
                return job_end::cancelled;
            }
            // Up to the range's end, then a little at a time: the separator that ends the
            // range is seldom far past it.
            std::optional<std::string_view> chunk;
            if (job.end >= 0 && at != phase::find_start && pos >= job.begin) {
                chunk = m_reader->next_at_most(pos < job.end ? static_cast<std::size_t>(job.end - pos) : k_trailing);
            } else {
                chunk = m_reader->next();
            }
            if (!chunk) {
                m_reader->close();
                return job_end::failed;
            }
            if (chunk->empty()) {
                if (at == phase::find_start) {
                    m_reader->close();
                    return job_end::read;
                }
                return settle();
            }
            std::string_view v = *chunk;
            m_bytes += static_cast<std::int64_t>(v.size());
            if (pos < job.begin) {
                // A reader that cannot seek: its bytes before the range are read past.
                const std::int64_t skip = job.begin - pos;
                if (skip >= static_cast<std::int64_t>(v.size())) {
                    pos += static_cast<std::int64_t>(v.size());
                    continue;
                }
                v.remove_prefix(static_cast<std::size_t>(skip));
                pos = job.begin;
            }
            if (at == phase::find_start) {
                const std::size_t j = first_separator(v);
                const std::int64_t q = j == std::string_view::npos ? -1 : pos + static_cast<std::int64_t>(j);
                if (q < 0 || (job.end >= 0 && q >= job.end)) {
                    pos += static_cast<std::int64_t>(v.size());
                    if (q >= 0 || (job.end >= 0 && pos >= job.end)) {
                        // No separator inside the range: all of it is an earlier range's.
                        m_reader->close();
                        return job_end::read;
                    }
                    continue;
                }
                v.remove_prefix(j + 1);
                pos = q + 1;
                at = phase::scan;
            }
            std::size_t from = std::string_view::npos; // where to look for the separator that ends the range
            if (at == phase::trailing) {
                from = 0;
            } else if (job.end >= 0 && pos + static_cast<std::int64_t>(v.size()) > job.end) {
                from = static_cast<std::size_t>(job.end - pos);
            }
            pos += static_cast<std::int64_t>(v.size());
            if (from != std::string_view::npos) {
                if (const std::size_t t = first_separator(v, from); t != std::string_view::npos) {
                    m_scanner.feed(v.substr(0, t + 1), m_scratch);
                    return settle();
                }
                at = phase::trailing;
            }
            m_scanner.feed(v, m_scratch);
            if (part_due() && !hand_over()) {
                m_reader->close();
                return job_end::cancelled;
            }
        }
    }

    job_end read_document(const std::string& path) {
        class scanning_sink final : public text_sink {
        public:
            explicit scanning_sink(worker& w) : m_w(w) {}
            bool text(std::string_view piece) override {
                m_w.m_scanner.feed(piece, m_w.m_scratch);
                if (m_w.part_due()) {
                    return m_w.hand_over();
                }
                return !m_w.m_pool.cancelled();
            }

        private:
            worker& m_w;
        } sink(*this);
        switch (m_documents->read(path, sink)) {
        case document_reader::outcome::read:
            m_scanner.finish(m_scratch);
            return hand_over() ? job_end::read : job_end::cancelled;
        case document_reader::outcome::failed:
            m_scanner.finish(m_scratch);
            return hand_over() ? job_end::read_in_part : job_end::cancelled;
        case document_reader::outcome::unreadable:
            return job_end::unopenable;
        case document_reader::outcome::stopped:
            break;
        }
        return job_end::cancelled;
    }

    scan_pool& m_pool;
    file_reader m_file_reader;
    std::unique_ptr<chunk_reader> m_own_reader;
    chunk_reader* m_reader = nullptr;
    std::unique_ptr<document_reader> m_documents;
    job_state* m_job = nullptr;
    chunk_scanner m_scanner;
    email_batch m_scratch; // found since the last part, repeats included
    std::int64_t m_bytes = 0;
    // The fresh addresses of the part being made, as views into m_scratch.
    absl::flat_hash_set<known_addresses::hashed, known_addresses::text_hash, known_addresses::text_eq> m_seen;
};

scan_pool::scan_pool(scan_pool_setup setup) : m_setup(std::move(setup)) {
    const unsigned n = m_setup.threads == 0 ? 1 : m_setup.threads;
    m_threads.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        m_threads.emplace_back([this] { work(); });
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

scan_pool::taken scan_pool::take(scan_part& part, job_end& end, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_jobs.empty()) {
            return taken::nothing;
        }
        job_state& front = *m_jobs.front();
        if (!front.parts.empty()) {
            part = std::move(front.parts.front());
            front.parts.pop_front();
            const bool was_full = m_buffered >= m_setup.buffered_bytes;
            m_buffered -= part.found.bytes();
            // Only a worker ahead of the oldest job waits, and only for a full buffer.
            const bool room = was_full && m_buffered < m_setup.buffered_bytes;
            lock.unlock();
            if (room) {
                m_room.notify_one();
            }
            return taken::part;
        }
        if (front.end) {
            end = *front.end;
            m_jobs.pop_front();
            --m_next_start;
            lock.unlock();
            // The oldest job is another now, and its worker may be waiting for room.
            m_room.notify_all();
            return taken::end;
        }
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
            continue;
        }
        m_taker_waiting = true;
        const bool timed_out = m_ready.wait_until(lock, deadline) == std::cv_status::timeout;
        m_taker_waiting = false;
        // One last look: the wake may have come just at the deadline.
        if (timed_out && front.parts.empty() && !front.end) {
            return taken::nothing;
        }
    }
}

void scan_pool::cancel() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
        for (std::size_t i = m_next_start; i < m_jobs.size(); ++i) {
            m_jobs[i]->end = job_end::cancelled;
        }
        m_next_start = m_jobs.size();
    }
    m_work.notify_all();
    m_room.notify_all();
    m_ready.notify_all();
}

bool scan_pool::cancelled() const {
    return m_cancelled.load(std::memory_order_relaxed);
}

void scan_pool::work() {
    worker w(*this);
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
        finish(*js, w.run(*js));
    }
}

bool scan_pool::hand_over(job_state& js, scan_part&& part) {
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [&] {
        return m_cancelled || m_jobs.front().get() == &js || m_buffered < m_setup.buffered_bytes;
    });
    if (m_cancelled) {
        return false;
    }
    m_buffered += part.found.bytes();
    js.parts.push_back(std::move(part));
    m_events.fetch_add(1, std::memory_order_release);
    const bool wake = m_taker_waiting;
    lock.unlock();
    if (wake) {
        m_ready.notify_one();
    }
    return true;
}

void scan_pool::recycle(email_batch&& batch) {
    batch.clear();
    const std::lock_guard lock(m_mutex);
    // One a worker is enough to go round; more would only hold memory.
    if (m_spares.size() < m_threads.size()) {
        m_spares.push_back(std::move(batch));
    }
}

email_batch scan_pool::spare_batch() {
    const std::lock_guard lock(m_mutex);
    if (m_spares.empty()) {
        return {};
    }
    email_batch b = std::move(m_spares.back());
    m_spares.pop_back();
    return b;
}

void scan_pool::finish(job_state& js, job_end end) {
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        js.end = end;
        m_events.fetch_add(1, std::memory_order_release);
        wake = m_taker_waiting;
    }
    if (wake) {
        m_ready.notify_one();
    }
}
