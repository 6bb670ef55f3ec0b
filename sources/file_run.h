#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The extraction from files: lists the files of every entry, reads each once in chunks,
// scans it and merges its addresses into the address list.

// What the run asks of the window while it goes: the source fields as they stand now,
// the event pump, whether the user asked it to stop, and where to show its progress.
class file_run_host {
public:
    virtual ~file_run_host() = default;
    // True when the sub-folders check box is ticked now.
    virtual bool sub_folders() = 0;
    // The folder text as it stands now, as the raw bytes of a path.
    virtual std::string folder() = 0;
    // Runs the pending window events.
    virtual void pump() = 0;
    // True once the user has asked the run to stop.
    virtual bool stop_requested() = 0;
    // files_read files have been read so far and path is being read now.
    virtual void progress(std::int32_t files_read, const std::string& path) = 0;
};

struct file_run_result {
    std::int32_t found = 0; // addresses handed to the merge
    std::int32_t added = 0; // addresses new to the list
    bool stopped = false;   // the user stopped the run before its end
};

// The entries of a file-selection text, encoded as path bytes; std::nullopt when the
// text is shorter than 2 characters (the run then does nothing at all).
std::optional<std::vector<std::string>> file_entries(const QString& tf);

// Runs the extraction over entries and returns the run's counts. A file that cannot be
// opened or read is skipped; the run goes on with the next.
file_run_result run_file_extraction(const std::vector<std::string>& entries, file_run_host& host);
