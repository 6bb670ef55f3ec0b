#include "pipeline/arriving_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

bool is_fifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

arriving_reader::arriving_reader(int fd, std::chrono::milliseconds wait, std::function<bool()> idle)
    : m_fd(fd), m_owned(fd < 0), m_wait(wait), m_idle(std::move(idle)),
      m_buffer(std::make_unique_for_overwrite<char[]>(file_reader::k_chunk_size)) {}

arriving_reader::~arriving_reader() {
    close();
}

bool arriving_reader::open(const std::string& path) {
    if (m_used) {
        return false;
    }
    m_used = true;
    if (m_owned) {
        // O_NONBLOCK so that the open does not wait for a writer where only a stop could end
        // the wait; the reads then wait in poll, where idle keeps its turns.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        struct stat st {};
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || flags < 0 ||
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return false;
        }
        m_fd = fd;
    }
    m_open = true;
    return true;
}

bool arriving_reader::wait_for_bytes() {
    // The first look does not wait: a source that has bytes is read without a turn for idle.
    int timeout = 0;
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int n = ::poll(&p, 1, timeout);
        if (n > 0) {
            // The read then tells bytes, the end or an error (POLLHUP, POLLERR, POLLNVAL).
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
        // A signal breaks the wait too, so that one asking for a stop is heard at once.
        if (!m_idle()) {
            m_stopped = true;
            return false;
        }
        timeout = static_cast<int>(m_wait.count());
    }
}

std::optional<std::string_view> arriving_reader::next() {
    if (!m_open || !wait_for_bytes()) {
        return std::nullopt;
    }
    for (;;) {
        // Once poll has said so, the read takes what the pipe holds without waiting.
        const ssize_t n = ::read(m_fd, m_buffer.get(), file_reader::k_chunk_size);
        if (n >= 0) {
            return std::string_view(m_buffer.get(), static_cast<std::size_t>(n));
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

void arriving_reader::close() noexcept {
    m_open = false;
    if (m_owned && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
