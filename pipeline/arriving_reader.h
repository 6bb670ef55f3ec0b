#pragma once

#include "fs/file_reader.h"

#include <chrono>
#include <functional>
#include <string>

// A source read as its bytes arrive rather than to an end known beforehand: standard input,
// or a FIFO named outright on the command line (as a shell's <(cmd) names a pipe).

// True when path, links followed, is a FIFO or a pipe.
bool is_fifo(const std::string& path);

// Reads a pipe, a FIFO or a terminal in chunks as they come. While it has nothing to give, it
// hands the time to idle: once as it runs dry, then after every wait without bytes; idle
// returning false ends the read there, as stopped, with nothing more taken from the source.
class arriving_reader final : public chunk_reader {
public:
    // fd is a descriptor open already (standard input), read once and never closed; -1 to
    // open the FIFO that open names, closed again by close.
    arriving_reader(int fd, std::chrono::milliseconds wait, std::function<bool()> idle);
    ~arriving_reader() override;
    arriving_reader(const arriving_reader&) = delete;
    arriving_reader& operator=(const arriving_reader&) = delete;

    // Starts the read: of the descriptor given, or of the FIFO at path, opened without
    // waiting for its writer; false when it cannot be opened, is no FIFO or was read before.
    bool open(const std::string& path) override;
    // The next chunk once bytes are there: empty at the end of the stream, std::nullopt on a
    // read error or when idle stopped the read.
    std::optional<std::string_view> next() override;
    void close() noexcept override;
    // True once idle has ended the read.
    bool stopped() const noexcept { return m_stopped; }

private:
    // True once there are bytes to read or the writer has gone; false when idle ended the
    // read or the wait failed.
    bool wait_for_bytes();

    int m_fd;
    const bool m_owned; // the descriptor is the FIFO this reader opened
    const std::chrono::milliseconds m_wait;
    std::function<bool()> m_idle;
    bool m_used = false;
    bool m_open = false;
    bool m_stopped = false;
    std::unique_ptr<char[]> m_buffer;
};
