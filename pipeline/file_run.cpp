#include "pipeline/file_run.h"

#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "fs/dir_listing.h"
#include "fs/file_reader.h"
#include "fs/storage_kind.h"
#include "pipeline/arriving_reader.h"
#include "pipeline/document_reader.h"
#include "pipeline/file_listing.h"
#include "pipeline/read_turns.h"
#include "pipeline/scan_pool.h"
#include "pipeline/scan_unit.h"

#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>
#include <utility>

namespace {

using run_clock = std::chrono::steady_clock;

// A file's addresses are merged when it ends, or once this many are pending, so a
// file of any size is scanned in bounded memory.
constexpr std::size_t k_merge_batch = std::size_t{1} << 16;
// Counts of occurrences wait for the merge too, at most this many.
constexpr std::size_t k_merge_counts = std::size_t{1} << 18;
// In what the merge knows of an id: the id waits in the pending batch at the index in the low
// bits, not in the list yet.
constexpr std::uint32_t k_pending = std::uint32_t{1} << 31;

class file_run {
public:
    file_run(list_box& box, file_run_host& host, const file_run_options& options)
        : m_box(box), m_host(host), m_options(options), m_threads(thread_count(options)), m_last_pump(now()),
          m_last_progress(m_last_pump) {}

    file_run_result go(const std::vector<std::string>& entries) {
        std::vector<std::string> paths;
        for (const std::string& entry : entries) {
            const bool done = list_entry(entry, paths) && read_paths(paths);
            // The shared result array takes the listing only once the run is done with it,
            // so nothing run by the pump can pull the paths being read from under the run.
            g_matched_files = std::move(paths);
            if (!done) {
                m_result.stopped = true;
                break;
            }
        }
        merge();
        return m_result;
    }

    file_run_result go_named(const std::vector<named_source>& sources, const std::vector<std::string>& patterns,
                             bool recursive) {
        std::vector<std::string> paths;
        for (const named_source& source : sources) {
            bool done = true;
            if (source.what == named_source::kind::folder) {
                for (const std::string& pattern : patterns) {
                    done = list_in(source.path, recursive, pattern, paths) && read_paths(paths);
                    if (!done) {
                        break;
                    }
                }
            } else if (source.what == named_source::kind::file && is_fifo(source.path)) {
                done = read_fifo(source.path);
            } else if (source.what == named_source::kind::file) {
                if (!is_file(source.path)) {
                    m_host.skipped(source.path);
                    continue;
                }
                paths.assign({std::string(), source.path});
                start_entry(false);
                m_one_reader = one_reader(source.path);
                measure(paths);
                done = read_paths(paths);
            } else {
                done = read_stream(0, source.path) && !stopping();
                ++m_files_read;
            }
            if (!done) {
                m_result.stopped = true;
                break;
            }
        }
        merge();
        return m_result;
    }

private:
    run_clock::time_point now() const { return m_options.clock ? m_options.clock() : run_clock::now(); }

    // Esc ends the run at the next chunk; the program ending ends it at the next pump.
    bool stopping() { return m_host.stop_requested() || m_host.abandon_requested(); }

    // A FIFO named outright is read as it arrives, once in the run as any file is; in a
    // folder's listing one stays unread. False when the run is to end.
    bool read_fifo(const std::string& path) {
        if (m_processed.insert(path).second) {
            read_stream(-1, path);
            ++m_files_read;
        }
        return !stopping();
    }

    // Reads a stream (fd, or the FIFO at path when fd is -1) as its bytes come: while it
    // has none, what was scanned is merged and the host is pumped, so that every address
    // is in the list before the wait, and a stop ends the wait. False when the program is
    // ending.
    bool read_stream(int fd, const std::string& path) {
        m_entry_known = false;
        arriving_reader reader(fd, m_options.pump_interval, [this] {
            merge();
            m_host.pump();
            m_last_pump = now();
            return !stopping();
        });
        return read_one(path, &reader, &reader);
    }

    // paths becomes slot 0 "" and the entry's paths from index 1; false when the user
    // stopped the run during the walk.
    bool list_entry(const std::string& entry, std::vector<std::string>& paths) {
        g_matched_files.assign(1, std::string());
        // The folder first, then the box: the window's answers are read in the order the
        // user would see them change, which the order of two arguments does not fix.
        const std::string folder = m_host.folder();
        const bool sub_folders = m_host.sub_folders();
        return list_in(folder, sub_folders, entry, paths);
    }

    bool list_in(const std::string& folder, bool sub_folders, const std::string& entry,
                 std::vector<std::string>& paths) {
        paths.assign(1, std::string());
        start_entry(sub_folders);
        m_one_reader = one_reader(folder);
        if (!sub_folders) {
            list_matched_files(join_path(folder, ""), entry, paths);
            measure(paths);
            return true;
        }
        merge();
        const bool walked = walk_matched_files(
            folder, entry, paths, [this, &paths] { return walk_pump(paths); },
            [this, &paths] { return now() - m_last_pump < m_options.pump_interval ? !stopping() : walk_pump(paths); });
        if (!walked) {
            return false;
        }
        measure(paths);
        m_entry.listing = false;
        return true;
    }

    // The walk lets the window answer before each file it stores, and after each folder it
    // reads once a pump is due, so that a tree of empty folders holds the window no longer
    // than the reading of a file does. The files stored since the last pump are measured
    // here, so the stat of every path falls in the walk's own rhythm of pumps.
    bool walk_pump(const std::vector<std::string>& paths) {
        measure(paths);
        m_host.pump();
        m_last_pump = now();
        return !stopping();
    }

    // A new entry: nothing listed or read of it yet. A walk tells that it is listing at once,
    // since it may take long before the entry has any totals.
    void start_entry(bool listing) {
        m_entry = run_progress{};
        m_entry.listing = listing;
        m_shares.assign(1, -1);
        m_entry_known = true;
        if (listing) {
            m_host.progress_detail(m_entry);
        }
    }

    // Takes the sizes of the paths listed since the last call into the entry's totals. A
    // path read before in the run, or no regular file now, is not the entry's to read.
    void measure(const std::vector<std::string>& paths) {
        for (std::size_t i = m_shares.size(); i < paths.size(); ++i) {
            const std::int64_t size = m_processed.contains(paths[i]) ? -1 : file_size(paths[i]);
            m_shares.push_back(size);
            if (size >= 0) {
                ++m_entry.files_listed;
                m_entry.bytes_listed += size;
            }
        }
    }

    // The listed path at index i is done with, read or not: it counts whole, whatever its
    // size has become since it was listed, so the bar ends full.
    void file_done(std::size_t i) {
        m_file_share = -1;
        if (m_shares[i] >= 0) {
            ++m_entry.files_read;
            m_entry.bytes_read += m_shares[i];
        }
    }

    void report_detail() {
        if (!m_entry_known) {
            return;
        }
        run_progress p = m_entry;
        if (m_file_share > 0) {
            p.bytes_read += std::min(m_file_bytes, m_file_share);
        }
        m_host.progress_detail(p);
    }

    // Reads every path from index 1 not read before in this run; false when the user
    // stopped the run.
    bool read_paths(const std::vector<std::string>& paths) {
        if (m_threads > 1) {
            // Storage read one file at a time is still scanned on every thread, its files
            // read in turns; a document reader opens its files its own way, and takes none.
            const bool alone = reads_alone(paths);
            if (!alone || !m_options.make_documents) {
                m_turns.set_on(alone);
                return read_paths_parallel(paths);
            }
        }
        report_detail();
        for (std::size_t i = 1; i < paths.size(); ++i) {
            if (stopping()) {
                return false;
            }
            const std::string& path = paths[i];
            if (m_processed.contains(path) || !is_file(path)) {
                file_done(i);
                continue;
            }
            m_processed.insert(path);
            m_file_share = m_shares[i];
            m_file_bytes = 0;
            if (!read_one(path)) {
                return false;
            }
            ++m_files_read;
            file_done(i);
            tick(path);
        }
        return !stopping();
    }

    static unsigned thread_count(const file_run_options& options) {
        // One object cannot read on several threads at once.
        if (options.reader != nullptr || options.documents != nullptr) {
            return 1;
        }
        if (options.threads != 0) {
            return options.threads;
        }
        return std::max(1U, std::thread::hardware_concurrency());
    }

    bool one_reader(const std::string& path) const {
        if (m_threads <= 1) {
            return true;
        }
        if (m_options.one_reader_for) {
            return m_options.one_reader_for(path);
        }
        return m_options.threads == 0 && on_rotating_disk(path);
    }

    // True when the entry's reading goes on the run's own thread: its storage asks for one
    // reader, and, where only the kernel said so (a real rotating disk), the first files listed
    // are not all in the page cache already, since reading cached data moves no head.
    bool reads_alone(const std::vector<std::string>& paths) const {
        if (!m_one_reader || m_threads <= 1 || m_options.one_reader_for) {
            return m_one_reader;
        }
        constexpr std::size_t probed_files = 8;
        for (std::size_t i = 1; i < paths.size() && i <= probed_files; ++i) {
            if (!in_page_cache(paths[i])) {
                return true;
            }
        }
        return false;
    }

    // A file of the listing as the merge meets it: the jobs of its range, or none when the
    // run has read it before.
    struct pending_file {
        std::size_t index = 0;
        std::size_t jobs = 0;         // not ended yet, handed out or not
        std::int64_t next_range = -1; // where the next range to hand out begins; -1 for none
        std::int64_t size = 0;        // the listed size the ranges cover
        bool started = false;         // the merge has reached it
        bool first = true;            // the next job to end is its first
        bool dropped = false;         // what is still to come of it is dropped
        bool not_file = false;
    };

    std::int64_t range_size() const { return std::max<std::int64_t>(1, m_options.range_size); }

    // Takes the file at index i into the merge's queue and hands the workers its first job:
    // the whole file, or its first range.
    void submit(const std::vector<std::string>& paths, std::size_t i, std::deque<pending_file>& files) {
        pending_file f;
        f.index = i;
        const std::string& path = paths[i];
        if (m_processed.insert(path).second) {
            const bool document = m_options.make_documents != nullptr;
            const std::int64_t range = range_size();
            const std::int64_t size = m_shares[i];
            if (document || size <= range || scan_crosses_separators() || m_turns.on()) {
                m_pool->submit({path, 0, -1, document});
                f.jobs = 1;
            } else {
                f.jobs = static_cast<std::size_t>((size + range - 1) / range);
                f.size = size;
                f.next_range = 0;
                files.push_back(f);
                submit_range(paths, files.back());
                return;
            }
        }
        files.push_back(f);
    }

    // Hands the workers the next range of f. The ranges of a file go out as the others do,
    // a few ahead of the merge, so that a file of any size costs the same few jobs at once.
    void submit_range(const std::vector<std::string>& paths, pending_file& f) {
        const std::int64_t range = range_size();
        const std::int64_t begin = f.next_range;
        const bool last = begin + range >= f.size;
        m_pool->submit({paths[f.index], begin, last ? -1 : begin + range, false});
        f.next_range = last ? -1 : begin + range;
    }

    // The run's pool, made when first needed and kept for every entry after.
    scan_pool& pool() {
        if (!m_pool) {
            scan_pool_setup setup;
            setup.threads = m_threads;
            // Each worker reads through its own reader, under the run's turns.
            setup.make_reader = [this] {
                std::unique_ptr<chunk_reader> inner =
                    m_options.make_reader ? m_options.make_reader() : std::make_unique<file_reader>();
                return std::make_unique<turn_reader>(std::move(inner), m_turns);
            };
            setup.make_documents = m_options.make_documents;
            setup.wake = [this] { m_host.wake(); };
            m_pool = std::make_unique<scan_pool>(std::move(setup));
        }
        return *m_pool;
    }

    // What read_paths does, with the reading and scanning on the pool's threads: the files
    // are handed out ahead of the merge, and their addresses are merged strictly in the
    // order of the listing, so the list and counts are those of read_paths on one thread.
    bool read_paths_parallel(const std::vector<std::string>& paths) {
        if (stopping()) {
            return false;
        }
        const merging_now merging(m_merging);
        report_detail();
        scan_pool& workers = pool();
        std::deque<pending_file> files;
        std::size_t next = 1;
        // Once Stop is asked the workers are cancelled, and the merge goes on taking what they
        // had read while the text it takes in stays contiguous: up to the first job the cancel
        // cut short or kept from starting. The list is then that of a prefix of the run's text.
        bool stopped = false;
        for (;;) {
            hand_out(paths, files, next);
            if (files.empty()) {
                break;
            }
            if (!stopped && m_host.stop_requested()) {
                workers.cancel();
                stopped = true;
                // The window is due its events at the next tick: the user who pressed Stop
                // sees the run answer at once, not a pump interval later.
                m_last_pump = now() - pump_interval();
            }
            pending_file& f = files.front();
            const std::string& path = paths[f.index];
            if (!f.started) {
                if (m_host.abandon_requested()) {
                    workers.cancel();
                    return false;
                }
                start_file(f, path);
            }
            if (f.jobs == 0) {
                close_file(files, path);
                continue;
            }
            if (!take_from(workers, f, path)) {
                return false;
            }
            // A wait in the events ran them as a pump does.
            const bool events_ran = std::exchange(m_events_ran, false);
            if ((tick(path) || events_ran) && m_host.abandon_requested()) {
                drop_file();
                workers.cancel();
                return false;
            }
        }
        return !stopping();
    }

    // The file at the head of the merge has no job left: it is done with. Read (or skipped as
    // unreadable) counts; read before in the run, or no file at all, does not.
    void close_file(std::deque<pending_file>& files, const std::string& path) {
        const pending_file& f = files.front();
        const bool counted = !f.first && !f.not_file;
        if (counted) {
            ++m_files_read;
        }
        file_done(f.index);
        files.pop_front();
        if (counted) {
            tick(path);
        }
    }

    // How often the window is due its events now.
    std::chrono::milliseconds pump_interval() const {
        return m_merging && m_options.pump_interval_while_merging ? *m_options.pump_interval_while_merging
                                                                  : m_options.pump_interval;
    }

    // True while read_paths_parallel runs, on every way out of it.
    struct merging_now {
        explicit merging_now(bool& flag) : m_flag(flag) { m_flag = true; }
        ~merging_now() { m_flag = false; }
        merging_now(const merging_now&) = delete;
        merging_now& operator=(const merging_now&) = delete;
        bool& m_flag;
    };

    // Hands the workers files and ranges of files until they have enough ahead that no thread
    // waits for work, few enough that the jobs not started hold little.
    void hand_out(const std::vector<std::string>& paths, std::deque<pending_file>& files, std::size_t& next) {
        const std::size_t ahead = std::size_t{m_threads} * 4 + 16;
        // Jobs ended and not taken yet do not count: a slow job at the head of the merge
        // holds the others back only through the weight of their parts the pool may hold.
        while (m_pool->queued() < ahead) {
            if (!files.empty() && files.back().next_range >= 0) {
                submit_range(paths, files.back());
            } else if (next < paths.size()) {
                submit(paths, next++, files);
            } else {
                break;
            }
        }
    }

    // The merge reaches f: what it takes in from here is f's.
    void start_file(pending_file& f, const std::string& path) {
        f.started = true;
        m_file_share = m_shares[f.index];
        m_file_bytes = 0;
        mark_file_start(path);
    }

    // What the merge takes in from here is the file at path's, until the next call.
    void mark_file_start(const std::string& path) {
        m_file_start = m_batch.size();
        m_file_start_repeats = m_repeats;
        m_file_start_counts = m_counts.size();
        m_file_path = &path;
        m_file_number = new_file_number();
        m_source_known = false;
    }

    // The index in m_source_texts of the source of a part of the file being merged.
    std::uint32_t source_index(const std::string& member) {
        if (!m_source_known || m_source_member != member) {
            std::string text = *m_file_path;
            if (!member.empty()) {
                text.push_back('!');
                text.append(member);
            }
            m_source_texts.push_back(std::move(text));
            m_source_member = member;
            m_source_known = true;
        }
        return static_cast<std::uint32_t>(m_source_texts.size() - 1);
    }

    // Takes f's next part into the pending batch, or the end of its oldest job; false where a
    // cancel cut the job short, since nothing after that is contiguous with the text taken in.
    bool take_from(scan_pool& workers, pending_file& f, const std::string& path) {
        scan_part part;
        job_end end = job_end::read;
        const std::chrono::milliseconds wait = m_waits_in_events ? std::chrono::milliseconds{0} : wait_time();
        switch (workers.take(part, end, wait)) {
        case scan_pool::taken::part:
            m_file_bytes += part.bytes;
            learn(part);
            if (!f.dropped) {
                take_in(part);
                if (m_batch.size() >= k_merge_batch || m_counts.size() >= k_merge_counts) {
                    merge();
                }
            }
            workers.recycle(std::move(part));
            break;
        case scan_pool::taken::end:
            if (end == job_end::cancelled) {
                return false;
            }
            job_ended(f, path, end);
            break;
        case scan_pool::taken::nothing:
            if (m_waits_in_events) {
                wait_in_events(workers);
            }
            break;
        }
        return true;
    }

    // The window's thread sleeps in its event loop until the workers have something for the
    // merge, answering every event as it comes; the events may look at the list, so what is
    // pending goes into it first.
    void wait_in_events(scan_pool& workers) {
        merge();
        if (!workers.arm_wake()) {
            return;
        }
        // A host with no event loop to sleep in leaves the run to wait for its workers alone.
        m_waits_in_events = m_host.sleeps();
        if (m_waits_in_events) {
            m_host.wait(pump_interval());
            m_last_pump = now();
            m_events_ran = true;
        }
    }

    // The fresh texts of a part, so that the merge can name every id of its unit.
    void learn(const scan_part& part) {
        if (part.source >= m_sources.size()) {
            m_sources.resize(part.source + 1);
        }
        known_source& k = m_sources[part.source];
        k.text.insert(k.text.end(), part.fresh.begin(), part.fresh.end());
        k.stamp.resize(k.text.size(), 0);
        k.where.resize(k.text.size(), k_no_slot);
    }

    // A part into the pending batch. An id whose stamp is the epoch went to the merge in this
    // epoch: the list holds it, or the pending batch does ahead of this part, so it is only
    // counted. Every other id is looked at once, its text pushed for the merge. Only the pump
    // and the wait in events change the list besides the merge, and the pending batch is merged
    // before either, so a part is judged in the generation it is merged in. An id looked at is
    // looked up in the list: one listed already is a repeat, and its occurrences count at its slot
    // at once; one that is not waits in the batch, its counts beside it for the slot it lands in.
    // A slot's counts thus come in the order of the text, so that files counts each file once.
    void take_in(const scan_part& part) {
        if (list_generation() != m_generation) {
            m_generation = list_generation();
            ++m_epoch;
        }
        known_source& k = m_sources[part.source];
        const std::uint32_t source = source_index(part.member);
        // Taken once a part: the rules change only from the window's handlers, between merges.
        const std::shared_ptr<const address_rules> rules = current_address_rules();
        m_listed_counts.clear();
        std::size_t looked = 0;
        for (std::size_t i = 0; i < part.ids.size(); ++i) {
            const std::uint32_t id = part.ids[i];
            if (k.stamp[id] != m_epoch) {
                k.stamp[id] = m_epoch;
                k.where[id] = listed_slot(k.text[id], rules);
                if (k.where[id] == k_no_slot) {
                    k.where[id] = k_pending | static_cast<std::uint32_t>(m_batch.size());
                    m_batch.push(k.text[id]);
                    m_entry_source.push_back(source);
                    m_entry_owner.push_back({part.source, id});
                    ++looked;
                }
            }
            const std::uint32_t where = k.where[id];
            if (where == k_no_slot) {
                continue;
            }
            if ((where & k_pending) != 0) {
                m_counts.push_back({where, part.counts[i], m_file_number});
            } else {
                m_listed_counts.push_back({where, part.counts[i]});
            }
        }
        count_found(m_listed_counts, m_file_number);
        m_repeats += part.found - looked;
    }

    void job_ended(pending_file& f, const std::string& path, job_end end) {
        --f.jobs;
        const bool first = f.first;
        f.first = false;
        if (f.dropped || end == job_end::read) {
            return;
        }
        if (end == job_end::read_in_part) {
            m_host.skipped(path);
            return;
        }
        f.dropped = true;
        if (first && end == job_end::not_file) {
            // Not read, as if never listed: a later entry may find a file there again.
            f.not_file = true;
            m_processed.erase(path);
            return;
        }
        if (!first || end == job_end::failed) {
            drop_file();
        }
        m_host.skipped(path);
    }

    // The file being merged failed: what of it waits for the merge goes, what a merge took
    // in stays, and so do the occurrences it gave of addresses listed already, counted as read. The stamps of the ids
    // that went with it would call them merged, so the epoch moves on and every id is looked at once more: a failed
    // read is rare, and a second look costs one lookup in the list, where knowledge kept per part would cost every part
    // memory.
    void drop_file() {
        m_batch.truncate(m_file_start);
        m_entry_source.resize(m_file_start);
        m_entry_owner.resize(m_file_start);
        m_counts.resize(m_file_start_counts);
        m_repeats = m_file_start_repeats;
        ++m_epoch;
    }

    // How long the merge may wait for the workers before the window is due its events.
    std::chrono::milliseconds wait_time() const {
        const auto since = now() - m_last_pump;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pump_interval() - since);
        return std::clamp(left, std::chrono::milliseconds{0}, pump_interval());
    }

    // The run's own sink: each chunk's part is merged at once, in the rhythm of merges and
    // pumps of the run's thread.
    class own_sink final : public part_sink {
    public:
        own_sink(file_run& run, const std::string& path) : m_run(run), m_path(path) {}
        bool due(const scan_part&) override { return true; }
        bool take(scan_part& part) override { return m_run.take_own(part, m_path); }
        bool ended() override { return m_run.stopping(); }

    private:
        file_run& m_run;
        const std::string& m_path;
    };

    // False when the run is to end: on Stop at once, keeping what of the file was read; when
    // the program is ending at the first pump after, and the file is then dropped.
    bool take_own(const scan_part& part, const std::string& path) {
        m_file_bytes += part.bytes;
        learn(part);
        take_in(part);
        if (m_batch.size() >= k_merge_batch || m_counts.size() >= k_merge_counts) {
            merge();
        }
        // The end of the file is no chunk: the run ticks once the file is done with.
        if (part.last) {
            return true;
        }
        if (tick(path) && m_host.abandon_requested()) {
            return false;
        }
        return !m_host.stop_requested();
    }

    // The unit of the run's own thread, made when first needed. The factories serve this
    // thread too, so that one thread and many read alike.
    scan_unit& own_unit() {
        if (!m_unit) {
            if (m_options.documents == nullptr && m_options.make_documents) {
                m_own_documents = m_options.make_documents();
            }
            if (m_options.reader == nullptr && m_options.make_reader) {
                m_own_reader = m_options.make_reader();
            }
            chunk_reader* reader = m_options.reader ? m_options.reader : m_own_reader.get();
            document_reader* documents = m_options.documents ? m_options.documents : m_own_documents.get();
            m_unit = std::make_unique<scan_unit>(0, reader, documents);
        }
        return *m_unit;
    }

    // Scans one file (or the stream, when one is given) into the pending batch. A file that
    // cannot be opened adds nothing. One that fails while read loses what of it is still
    // pending; what a merge took in before the failure (a full batch, or the merge before a
    // pump) stays in the list. False when the run is to end: on Stop the address open at the
    // chunk's edge is left out, its rest unread, so the list is that of a prefix of the text.
    bool read_one(const std::string& path, chunk_reader* stream = nullptr, const arriving_reader* arriving = nullptr) {
        scan_unit& unit = own_unit();
        own_sink sink(*this, path);
        mark_file_start(path);
        const bool document = m_options.documents != nullptr || m_options.make_documents != nullptr;
        const job_end end =
            stream != nullptr ? unit.run_stream(*stream, path, sink) : unit.run({path, 0, -1, document}, sink);
        switch (end) {
        case job_end::read:
            return true;
        case job_end::read_in_part:
            // What was read of it stays, as with a file whose read failed at a merge.
            m_host.skipped(path);
            return true;
        case job_end::failed:
            drop_file();
            // A stream that a stop ended in its wait failed no read.
            if (arriving == nullptr || !arriving->stopped()) {
                m_host.skipped(path);
            }
            return true;
        case job_end::not_file:
        case job_end::unopenable:
            m_host.skipped(path);
            return true;
        case job_end::cancelled:
            break;
        }
        if (m_host.abandon_requested()) {
            drop_file();
        }
        return false;
    }

    // Addresses wait in the batch across files and are merged before anything else can
    // look at the list (the pump, the end of the run): the same order and counts as one
    // merge per file, with far fewer appends to the text box.
    void merge() {
        if (!m_batch.empty() || m_repeats > 0 || !m_counts.empty()) {
            add_emails(m_box, m_batch, m_batch.size() + m_repeats, merge_sources{m_source_texts, m_entry_source},
                       m_slots, m_result.found, m_result.added);
            for (std::size_t i = 0; i < m_entry_owner.size(); ++i) {
                const auto [source, id] = m_entry_owner[i];
                m_sources[source].where[id] = m_slots[i];
            }
            for (const pending_count& c : m_counts) {
                const bool pending = c.where != k_no_slot && (c.where & k_pending) != 0;
                count_found(pending ? m_slots[c.where & ~k_pending] : c.where, c.occurrences, c.file);
            }
            m_batch.clear();
            m_entry_source.clear();
            m_entry_owner.clear();
            m_counts.clear();
            m_source_texts.clear();
            m_source_known = false;
        }
        m_repeats = 0;
        // Whatever part of the file being read was pending is in the list now.
        m_file_start = 0;
        m_file_start_repeats = 0;
        m_file_start_counts = 0;
    }

    // Shows the progress and lets the window paint and answer, each when it is due;
    // true when the window's events ran.
    bool tick(const std::string& path) {
        const run_clock::time_point t = now();
        if (t - m_last_progress >= m_options.progress_interval) {
            m_host.progress(m_files_read, path);
            report_detail();
            m_last_progress = t;
        }
        if (t - m_last_pump < pump_interval()) {
            return false;
        }
        merge();
        m_host.pump();
        m_last_pump = now();
        return true;
    }

    list_box& m_box;
    file_run_host& m_host;
    const file_run_options& m_options;
    const unsigned m_threads;
    bool m_one_reader = false; // the entry being read is on storage read on the run's own thread
    bool m_merging = false;    // workers read, and this thread merges what they found
    // What the merge knows of the ids of each unit (0 the run's own, then the workers'): the
    // texts, into the units' arenas, and the epoch each last went to the merge in.
    struct known_source {
        std::vector<std::string_view> text;
        std::vector<std::uint32_t> stamp;
        // Where the id went in the epoch of its stamp: its slot in the list, k_no_slot where the
        // rules left it out, or k_pending with its index in the pending batch.
        std::vector<std::uint32_t> where;
    };
    std::vector<known_source> m_sources;
    // Moves on with the list's generation and with every drop; stamps of earlier epochs say nothing.
    std::uint32_t m_epoch = 1;
    std::uint64_t m_generation = list_generation();
    std::unique_ptr<document_reader> m_own_documents; // made for this thread by make_documents
    std::unique_ptr<chunk_reader> m_own_reader;       // made for this thread by make_reader
    std::unique_ptr<scan_unit> m_unit;                // after the readers it reads through
    read_turns m_turns;                               // before the pool, whose readers take them
    std::unique_ptr<scan_pool> m_pool;
    // True while the host sleeps in its event loop when the merge has nothing to take.
    bool m_waits_in_events = true;
    bool m_events_ran = false; // the window's events ran in a wait since the merge last looked
    file_run_result m_result;
    // The processed list. It is only ever asked whether a path was taken already, never in
    // which order, so the set alone is the list: an array beside it would be written and
    // never read, a third copy of every path of the run.
    absl::flat_hash_set<std::string> m_processed;
    email_batch m_batch;
    // Beside each address of the batch: its source in m_source_texts, and the unit and id it is of.
    std::vector<std::uint32_t> m_entry_source;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_entry_owner;
    std::vector<std::string> m_source_texts; // the sources of the pending batch
    std::vector<std::uint32_t> m_slots;      // where the last merge put each address of its batch
    // Occurrences found of an id in a part of a file, waiting for the merge to give it a slot.
    struct pending_count {
        std::uint32_t where;
        std::uint32_t occurrences;
        std::uint32_t file;
    };
    std::vector<pending_count> m_counts;
    std::vector<slot_count> m_listed_counts;  // a part's counts of addresses listed already
    std::size_t m_file_start_counts = 0;      // m_counts' size where the file being read began
    const std::string* m_file_path = nullptr; // the file being merged
    std::uint32_t m_file_number = 0;
    bool m_source_known = false; // m_source_texts' last names the file being merged and m_source_member
    std::string m_source_member;
    std::size_t m_file_start = 0; // where the pending addresses of the file being read begin
    // Repeats of pending addresses that the workers found and counted but did not keep: the
    // merge counts them as found.
    std::size_t m_repeats = 0;
    std::size_t m_file_start_repeats = 0; // m_repeats where the file being read began
    std::int32_t m_files_read = 0;
    run_progress m_entry; // the entry being listed or read, the file being read not counted
    // For each path of the entry from index 1, its listed size, or -1 when it is not the
    // entry's to read; index 0 stands for the slot of "".
    std::vector<std::int64_t> m_shares;
    std::int64_t m_file_share = -1; // the listed size of the file being read, -1 when it has none
    std::int64_t m_file_bytes = 0;  // bytes read so far of the file being read
    bool m_entry_known = false;     // false while standard input is read
    run_clock::time_point m_last_pump;
    run_clock::time_point m_last_progress;
};

} // namespace

unsigned run_threads_from_environment() {
    const char* value = std::getenv("OZRA_THREADS");
    if (value == nullptr) {
        return 0;
    }
    const std::string_view text(value);
    unsigned n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n == 0) {
        return 0;
    }
    return n;
}

file_run_result run_named_sources(const std::vector<named_source>& sources, const std::vector<std::string>& patterns,
                                  bool recursive, list_box& box, file_run_host& host, const file_run_options& options) {
    file_run run(box, host, options);
    return run.go_named(sources, patterns, recursive);
}

file_run_result run_file_extraction(const std::vector<std::string>& entries, list_box& box, file_run_host& host,
                                    const file_run_options& options) {
    file_run run(box, host, options);
    return run.go(entries);
}
