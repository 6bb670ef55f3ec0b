/*
 * Scans one file chunk by chunk: open picks the reader, then step is repeated until it returns
 * done or failed, with the scanner carrying its state from chunk to chunk.
 */
#include "pipeline/file_scan.h"

chunk_reader& file_readers::reader_for(const std::string&) {
    return m_bytes;
}

bool file_scan::open(chunk_reader& reader, const std::string& path) {
    close();
    if (!reader.open(path)) {
        return false;
    }
    m_reader = &reader;
    return true;
}

scan_step file_scan::step(email_batch& out) {
    if (m_reader == nullptr) {
        return scan_step::failed;
    }
    const std::optional<std::string_view> chunk = m_reader->next();
    if (!chunk) {
        // Resets the scanner as well, so text left over from the broken file cannot run into the
        // next one.
        close();
        return scan_step::failed;
    }
    // An empty chunk means the end of the file; finish then gives out an address that ran up to
    // the last byte.
    if (chunk->empty()) {
        m_reader->close();
        m_reader = nullptr;
        m_scanner.finish(out);
        return scan_step::done;
    }
    m_scanner.feed(*chunk, out);
    return scan_step::more;
}

void file_scan::close() noexcept {
    if (m_reader != nullptr) {
        m_reader->close();
        m_reader = nullptr;
    }
    m_scanner.reset();
}

bool scan_file(file_readers& readers, const std::string& path, email_batch& out) {
    file_scan scan;
    if (!scan.open(readers.reader_for(path), path)) {
        return false;
    }
    for (;;) {
        switch (scan.step(out)) {
        case scan_step::more:
            break;
        case scan_step::done:
            return true;
        case scan_step::failed:
            return false;
        }
    }
}
