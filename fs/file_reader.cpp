/*
 * Reads files and already open descriptors through one blocking read loop, handing out views into
 * a buffer that each reader allocates once and reuses. file_reader owns the descriptor it opens
 * and closes it, while stream_reader borrows one and tracks only whether reading may go on. Both
 * need a successful open before next, which otherwise gives std::nullopt, just as a read error
 * does.
 */
#include "fs/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

file_reader::file_reader() : m_buffer(std::make_unique_for_overwrite<char[]>(k_chunk_size)) {}

file_reader::~file_reader() {
    close();
}

int open_regular_file(const std::string& path) {
    // O_NONBLOCK so that a FIFO put in the place of a listed file cannot hold the open; the
    // type test below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    // The type is tested on the open descriptor, not the path, so the file tested is the one that
    // gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK means nothing for a regular file, so it can stay. Only a large file is worth
    // a wider read-ahead.
    if (static_cast<std::size_t>(st.st_size) > file_reader::k_chunk_size) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return fd;
}

std::optional<std::string_view> read_at_most(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            return std::string_view(buffer, static_cast<std::size_t>(n));
        }
        // EINTR means that no byte was taken, so the same read can be repeated without loss.
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

bool file_reader::open(const std::string& path) {
    close();
    m_fd = open_regular_file(path);
    return m_fd >= 0;
}

std::optional<std::string_view> file_reader::next() {
    if (m_fd < 0) {
        return std::nullopt;
    }
    return read_at_most(m_fd, m_buffer.get(), k_chunk_size);
}

std::optional<std::string_view> file_reader::next_at_most(std::size_t bytes) {
    if (m_fd < 0) {
        return std::nullopt;
    }
    // A bound of 0 becomes 1, since a read of 0 bytes would return empty and pass for the end of
    // the file; a bound of 2097152 becomes 1048576, the size of the buffer.
    return read_at_most(m_fd, m_buffer.get(), std::clamp<std::size_t>(bytes, 1, k_chunk_size));
}

bool file_reader::seek(std::int64_t offset) {
    return m_fd >= 0 && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

void file_reader::close() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Lets close run again, from open or the destructor, without closing a number that may by
        // then belong to another file.
        m_fd = -1;
    }
}

stream_reader::stream_reader(int fd)
    : m_fd(fd), m_buffer(std::make_unique_for_overwrite<char[]>(file_reader::k_chunk_size)) {}

bool stream_reader::open(const std::string&) {
    if (m_used) {
        return false;
    }
    // Stays set after close, so a later open fails instead of resuming midway through the stream.
    m_used = true;
    m_open = true;
    return true;
}

std::optional<std::string_view> stream_reader::next() {
    if (!m_open) {
        return std::nullopt;
    }
    return read_at_most(m_fd, m_buffer.get(), file_reader::k_chunk_size);
}

void stream_reader::close() noexcept {
    m_open = false;
}
