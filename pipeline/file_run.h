#pragma once

#include "pipeline/event_pump.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class chunk_reader;
class document_reader;
class list_box;

// The extraction from files: lists the files of every entry, reads each once in chunks,
// scans it and merges its addresses into the address list.

// Where the run stands in the entry it is listing or reading, for a progress bar. An entry has
// to read the regular files of its listing that no earlier entry of the run has read; their
// sizes are taken once listed, so the totals are known before the entry's first file.
struct run_progress {
    std::int32_t files_read = 0;   // of files_listed: read whole, or skipped when unreadable or gone
    std::int32_t files_listed = 0; // what the entry has to read
    std::int64_t bytes_read = 0;   // of bytes_listed; a file read whole counts its listed size
    std::int64_t bytes_listed = 0; // the sizes of those files when they were listed
    // A walk of sub-folders is listing the entry: nothing of it is read, no total known yet.
    bool listing = false;
};

// What the run asks of the window while it goes: the source fields as they stand now,
// its events (the host is the run's event pump: pump between chunks, and while the workers
// read, wait when the host sleeps), whether the user asked it to stop or the program is
// ending, and where to show its progress.
class file_run_host : public event_pump {
public:
    // True when the sub-folders check box is ticked now.
    virtual bool sub_folders() = 0;
    // The folder text as it stands now, as the raw bytes of a path.
    virtual std::string folder() = 0;
    // True once the user has asked the run to stop (Esc, Stop): it ends at the next chunk,
    // keeping the addresses of the text read so far, a prefix of the run's text.
    virtual bool stop_requested() = 0;
    // True once the program is ending (the window closing, Exit): the run drops the file
    // being read at the next pump and ends at once, however much of the file is left.
    virtual bool abandon_requested() = 0;
    // files_read files have been read so far and path is being read now.
    virtual void progress(std::int32_t files_read, const std::string& path) = 0;
    // The file at path could not be opened or read, and was skipped; or a document of it
    // lost a part to a reader that failed, and what was read of it stays.
    virtual void skipped(const std::string& path) { static_cast<void>(path); }
    // Where the entry stands: as a walk of it begins, as its reading begins, and with each
    // progress call. Standard input, of no known size, reports none.
    virtual void progress_detail(const run_progress& p) { static_cast<void>(p); }
};

// How the run reads files and keeps time. The defaults are the program's own; tests
// shorten the pump interval, step the clock or hand in a reader that fails on cue.
struct file_run_options {
    // While files are read, the window answers at least this often.
    std::chrono::milliseconds pump_interval{25};
    // While workers read and the run's thread only merges what they found, at least this often
    // instead; unset for pump_interval. A pump costs the run most where its thread also reads.
    std::optional<std::chrono::milliseconds> pump_interval_while_merging;
    // Progress (and its detail) is shown at most this often: a status bar rewritten faster is
    // only noise.
    std::chrono::milliseconds progress_interval{100};
    // The time the intervals are measured in; empty for std::chrono::steady_clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // What reads the files; nullptr for POSIX reads (file_reader).
    chunk_reader* reader = nullptr;
    // What reads the text inside documents, mail and archives; nullptr to read every file
    // as its bytes. When set, it reads every file of the run in place of reader.
    document_reader* documents = nullptr;

    // Threads that read and scan the files while the run merges their addresses in file
    // order: 0 for one per hardware thread, 1 to read on the run's own thread. A reader or a
    // document reader handed in above is one object, so a run with either reads on its own
    // thread whatever this says; the factories below give each thread its own.
    unsigned threads = 0;
    // Each thread's reader of bytes; empty for POSIX reads.
    std::function<std::unique_ptr<chunk_reader>()> make_reader;
    // Each thread's document reader; empty to read files as their bytes.
    std::function<std::unique_ptr<document_reader>()> make_documents;
    // A file larger than this is read by several threads at once, a range each.
    std::int64_t range_size = std::int64_t{2} << 20;
    // True for a path whose storage answers one reader better than many (a rotating disk):
    // the workers read its files one at a time, in turns, and scan them on every thread (a run
    // that reads inside documents reads them on its own thread, as with one thread).
    // Empty for what the kernel says of the device when threads is 0; a number of threads
    // given outright is taken as it is, since whoever gave it knows the storage (a virtual
    // disk may call itself rotating, and be none).
    std::function<bool(const std::string&)> one_reader_for;
};

// The threads a run is to use when nothing else says: the environment variable
// OZRA_THREADS when it holds a number from 1 (one thread, as on a slow disk) up, else 0
// (one per hardware thread).
unsigned run_threads_from_environment();

struct file_run_result {
    std::int32_t found = 0; // addresses handed to the merge
    std::int32_t added = 0; // addresses new to the list
    bool stopped = false;   // the user stopped the run before its end
};

// A source named outright, as the command line names them.
struct named_source {
    enum class kind { folder, file, standard_input };
    kind what;
    std::string path; // raw path bytes; "-" for standard input
};

// Runs the extraction over sources in their order, each file once, merging into the address
// list and box: a folder through every pattern as the window reads its folder (its
// sub-folders too when recursive), a file or standard input read whatever the patterns. A
// FIFO named as a file, like standard input, is read as it arrives: while it waits, what it
// gave is merged, the host is pumped, and a stop ends the wait. The host's folder and
// sub-folder answers are not asked.
file_run_result run_named_sources(const std::vector<named_source>& sources, const std::vector<std::string>& patterns,
                                  bool recursive, list_box& box, file_run_host& host,
                                  const file_run_options& options = {});

// Runs the extraction over entries, merging into the address list and box, and returns
// the run's counts. A file that cannot be opened or read is skipped; the run goes on.
file_run_result run_file_extraction(const std::vector<std::string>& entries, list_box& box, file_run_host& host,
                                    const file_run_options& options = {});
