#include "fs/storage_kind.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

// The flag in a sysfs attribute such as queue/rotational: nothing when the file cannot be
// read or holds anything but a single 0 or 1, so that a stray file never passes for an answer.
std::optional<bool> read_flag(const stdfs::path& file) {
    // O_NONBLOCK so that a FIFO in the place of the attribute cannot hold the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    // One byte more than the longest valid content, so that "1" followed by more is seen.
    char buf[3];
    ssize_t n = -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do {
            n = ::read(fd, buf, sizeof buf);
        } while (n < 0 && errno == EINTR);
    }
    ::close(fd);
    if (n == 1 || (n == 2 && buf[1] == '\n')) {
        if (buf[0] == '1') {
            return true;
        }
        if (buf[0] == '0') {
            return false;
        }
    }
    return std::nullopt;
}

bool is_there(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::exists(p, ec);
}

bool rotational(const std::string& path, const std::string& sys_root) {
    // A NUL would cut the path short and name another file.
    if (path.empty() || path.find('\0') != std::string::npos || sys_root.find('\0') != std::string::npos) {
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    const stdfs::path device = stdfs::path(sys_root) / "dev" / "block" /
                               (std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)));
    // Device-mapper, md and loop devices have a queue of their own whose flag the kernel
    // derives from what lies below; their slaves are not asked.
    if (const stdfs::path queue = device / "queue" / "rotational"; is_there(queue)) {
        return read_flag(queue).value_or(false);
    }
    // A partition has no queue: the disk holding it does. The entry under dev/block is a
    // link into the devices tree, so the disk is the parent of where it resolves, not of
    // the link itself.
    if (is_there(device / "partition")) {
        std::error_code ec;
        const stdfs::path resolved = stdfs::canonical(device, ec);
        if (!ec) {
            return read_flag(resolved.parent_path() / "queue" / "rotational").value_or(false);
        }
    }
    return false;
}

} // namespace

bool on_rotating_disk(const std::string& path, const std::string& sys_root) {
    // Only running out of memory can throw here, and the caller is better served by the
    // guess that needs no answer than by an exception.
    try {
        return rotational(path, sys_root);
    } catch (...) {
        return false;
    }
}
