#pragma once

#include "core/chunk_scanner.h"
#include "core/email_batch.h"
#include "fs/file_reader.h"

#include <string>

// The unit of work of a file run: one file, read through the reader chosen for it, its
// chunks scanned into a batch in the order of the text. It knows nothing of merges,
// pumps or stops: the run around it decides between two chunks what else happens.

// The readers of a run, one of each kind, and the one place that picks how a file is read:
// a new kind of file is added here and nowhere else.
class file_readers {
public:
    // The reader for the file at path.
    chunk_reader& reader_for(const std::string& path);

private:
    file_reader m_bytes; // every file, as its raw 8-bit bytes
};

enum class scan_step {
    more,   // a chunk was scanned; the file goes on
    done,   // the file has ended; its last address is in the batch too
    failed, // a read failed; the file is closed, and what it gave so far stays in the batch
};

// One file being scanned, a chunk at a time.
class file_scan {
public:
    // Starts on path through reader (which must outlive the scan of the file): false, and
    // nothing to scan, when the file cannot be opened.
    bool open(chunk_reader& reader, const std::string& path);
    // Reads and scans the next chunk into out.
    scan_step step(email_batch& out);
    // Drops the rest of the file, if one is open.
    void close() noexcept;

private:
    chunk_reader* m_reader = nullptr;
    chunk_scanner m_scanner;
};

// Scans the whole file at path into out, through the reader readers choose for it: true at
// its end, false when it cannot be opened or a read fails (out then keeps what came before).
bool scan_file(file_readers& readers, const std::string& path, email_batch& out);
