#include "sources/file_run.h"

#include "core/address_list.h"
#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "platform/dir_listing.h"
#include "platform/file_reader.h"
#include "sources/file_listing.h"

#include <QFile>
#include <QStringList>

#include <absl/container/flat_hash_set.h>

#include <chrono>

namespace {

using run_clock = std::chrono::steady_clock;

// The window answers at least this often while files are read.
constexpr auto k_pump_interval = std::chrono::milliseconds(50);
// Progress is shown at most this often: a status bar rewritten faster is only noise.
constexpr auto k_progress_interval = std::chrono::milliseconds(100);
// A file's addresses are merged when it ends, or once this many are pending, so a
// file of any size is scanned in bounded memory.
constexpr std::size_t k_merge_batch = std::size_t{1} << 16;

class file_run {
public:
    explicit file_run(file_run_host& host) : m_host(host) {}

    file_run_result go(const std::vector<std::string>& entries) {
        std::vector<std::string> paths;
        for (const std::string& entry : entries) {
            if (!list_entry(entry, paths)) {
                m_result.stopped = true;
                break;
            }
            if (!read_paths(paths)) {
                m_result.stopped = true;
                break;
            }
        }
        merge();
        return m_result;
    }

private:
    // paths becomes slot 0 "" and the entry's paths from index 1, the shared result
    // array a copy of it; false when the user stopped the run during the walk.
    bool list_entry(const std::string& entry, std::vector<std::string>& paths) {
        paths.assign(1, std::string());
        const std::string folder = m_host.folder();
        bool done = true;
        if (m_host.sub_folders()) {
            merge();
            done = walk_matched_files(folder, entry, paths, [this] {
                m_host.pump();
                m_last_pump = run_clock::now();
                return !m_host.stop_requested();
            });
        } else {
            list_matched_files(folder.ends_with('/') ? folder : folder + '/', entry, paths);
        }
        g_matched_files = paths;
        return done;
    }

    // Reads every path from index 1 not read before in this run; false when the user
    // stopped the run.
    bool read_paths(const std::vector<std::string>& paths) {
        for (std::size_t i = 1; i < paths.size(); ++i) {
            if (m_host.stop_requested()) {
                return false;
            }
            const std::string& path = paths[i];
            if (m_seen.contains(path) || !is_file(path)) {
                continue;
            }
            m_seen.insert(path);
            m_processed.push_back(path);
            read_file(path);
            ++m_files_read;
            tick(path);
        }
        return !m_host.stop_requested();
    }

    // A file that cannot be opened, or fails while read, adds nothing; only a file large
    // enough to fill the pending batch has had part of its addresses merged before.
    void read_file(const std::string& path) {
        if (!m_reader.open(path)) {
            return;
        }
        m_scanner.reset();
        std::size_t file_start = m_batch.size();
        for (;;) {
            const std::optional<std::string_view> chunk = m_reader.next();
            if (!chunk) {
                m_reader.close();
                m_scanner.reset();
                m_batch.truncate(file_start);
                return;
            }
            if (chunk->empty()) {
                break;
            }
            m_scanner.feed(*chunk, m_batch);
            if (m_batch.size() >= k_merge_batch) {
                merge();
                file_start = 0;
            }
            tick(path);
        }
        m_reader.close();
        m_scanner.finish(m_batch);
    }

    // Addresses wait in the batch across files and are merged before anything else can
    // look at the list (the pump, the end of the run): the same order and counts as one
    // merge per file, with far fewer appends to the text box.
    void merge() {
        if (!m_batch.empty()) {
            add_emails(m_batch, m_result.found, m_result.added);
            m_batch.clear();
        }
    }

    // Lets the window paint and answer, and shows the progress, each when it is due.
    void tick(const std::string& path) {
        const run_clock::time_point now = run_clock::now();
        if (now - m_last_progress >= k_progress_interval) {
            m_host.progress(m_files_read, path);
            m_last_progress = now;
        }
        if (now - m_last_pump >= k_pump_interval) {
            merge();
            m_host.pump();
            m_last_pump = run_clock::now();
        }
    }

    file_run_host& m_host;
    file_run_result m_result;
    // The processed list: slot 0 "", then every path in the order it was taken; the
    // set beside it keeps the membership test constant-time on runs of many files.
    std::vector<std::string> m_processed{std::string()};
    absl::flat_hash_set<std::string> m_seen;
    file_reader m_reader;
    chunk_scanner m_scanner;
    email_batch m_batch;
    std::int32_t m_files_read = 0;
    run_clock::time_point m_last_pump = run_clock::now();
    run_clock::time_point m_last_progress = run_clock::now();
};

} // namespace

std::optional<std::vector<std::string>> file_entries(const QString& tf) {
    if (tf.size() < 2) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    const QString rest = tf.left(tf.size() - 2);
    if (rest.isEmpty()) {
        return entries;
    }
    for (const QString& entry : rest.split(QStringLiteral(", "), Qt::KeepEmptyParts)) {
        entries.push_back(QFile::encodeName(entry).toStdString());
    }
    return entries;
}

file_run_result run_file_extraction(const std::vector<std::string>& entries, file_run_host& host) {
    file_run run(host);
    return run.go(entries);
}
