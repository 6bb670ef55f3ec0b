#include "fs/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t file_io::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int file_io::fsync(int fd) {
    return ::fsync(fd);
}

int file_io::close(int fd) {
    return ::close(fd);
}

int file_io::fallocate(int fd, off_t size) {
    return ::posix_fallocate(fd, 0, size);
}

file_io& system_file_io() {
    static file_io io;
    return io;
}

namespace {

// A call that failed without setting errno must still fail: 0 would read as success.
int last_error() {
    return errno != 0 ? errno : EIO;
}

// written counts the bytes that reached the file, failure or not.
int write_all(file_io& io, int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t n = io.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        // A regular file takes no bytes only when something is wrong with the disk, and
        // asking again would never end.
        if (n == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int sync_file(file_io& io, int fd) {
    for (;;) {
        errno = 0;
        if (io.fsync(fd) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return last_error();
        }
    }
}

// On Linux the descriptor is gone even when close reports EINTR, so it must not be closed
// again (that could close a descriptor opened meanwhile); the data were synced before, so
// EINTR loses nothing. Any other error may be the first word of a write that failed.
int close_file(file_io& io, int fd) {
    errno = 0;
    if (io.close(fd) == 0 || errno == EINTR) {
        return 0;
    }
    return last_error();
}

int reserve(file_io& io, int fd, off_t size) {
    int error = 0;
    do {
        error = io.fallocate(fd, size);
    } while (error == EINTR);
    return error;
}

int truncate_to(int fd, off_t size) {
    while (::ftruncate(fd, size) != 0) {
        if (errno != EINTR) {
            return last_error();
        }
    }
    return 0;
}

int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links at path leads to, whether it exists or not, as a
// save must replace that file rather than the link. st receives lstat of the result;
// 0, or the errno of the step that failed (ENOENT when nothing is there is no failure).
int resolve_links(std::string& path, struct stat& st, bool& exists) {
    // As many links as the kernel follows in one path (MAXSYMLINKS).
    constexpr int max_links = 40;
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                return last_error();
            }
            exists = false;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return 0;
        }
        if (links == max_links) {
            return ELOOP;
        }
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0) {
                return last_error();
            }
            // A link changed between lstat and readlink may have grown; the whole of it is needed.
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        path = target.starts_with('/') ? target : folder_of(path) + target;
    }
}

// A name no other save picks at the same time; one taken already only costs another try.
std::string temporary_name(const std::string& path) {
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15u);
    // splitmix64's finish, so that close seeds give unlike names.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    x ^= x >> 31;
    char suffix[18];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(x));

    const std::string folder = folder_of(path);
    std::string name = path.substr(folder.size());
    // Hidden, and short enough for the longest name a folder allows, whatever the target's.
    constexpr std::size_t max_name = 255;
    const std::size_t room = max_name - 1 - (sizeof suffix - 1);
    if (name.size() > room) {
        name.resize(room);
    }
    return folder + "." + name + suffix;
}

// Where the list went in place of the old file, the rename is only lasting once the folder
// is synced. The new list is there for this run whatever this says, so a failure is no
// reason to report the save as failed.
void sync_folder(const std::string& path) {
    const std::string folder = folder_of(path);
    const int fd = open_retrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a save to path replaces (path itself, or where its links lead) and lstat of it;
// 0, or why no save can go there.
int save_target(const std::string& path, std::string& target, struct stat& st, bool& exists) {
    if (path.empty()) {
        return ENOENT;
    }
    if (path.find('\0') != std::string::npos) {
        return EINVAL;
    }
    target = path;
    if (const int error = resolve_links(target, st, exists); error != 0) {
        return error;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    // A device, pipe or socket would be replaced by a plain file, which is not what a save
    // onto it can mean.
    if (exists && !S_ISREG(st.st_mode)) {
        return EINVAL;
    }
    return 0;
}

// A new file of the given mode beside target, under a name nobody else holds (temporary):
// its descriptor, or -1 with errno telling why.
int create_temporary(const std::string& target, mode_t mode, std::string& temporary) {
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = temporary_name(target);
        fd = open_retrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    return fd;
}

// Writes bytes to the temporary open at fd, closes it and renames it over target: 0, or the
// errno of the step that failed, and then the temporary is gone and target untouched.
int write_and_rename(file_io& io, int fd, const std::string& temporary, const std::string& target,
                     std::string_view bytes) {
    std::size_t written = 0;
    int error = write_all(io, fd, bytes, written);
    if (error == 0) {
        error = sync_file(io, fd);
    }
    if (error != 0) {
        io.close(fd);
    } else {
        error = close_file(io, fd);
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = last_error();
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

// Opens the regular file at path to be written over: 0 with fd and fstat of it in st, or the
// errno, and then nothing stays open.
int open_in_place(const std::string& path, file_io& io, int& fd, struct stat& st) {
    // O_NONBLOCK so that a FIFO in the file's place cannot hold the open; it means nothing
    // for the regular file that the type test below lets through.
    fd = open_retrying(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return last_error();
    }
    int error = ::fstat(fd, &st) != 0 ? last_error() : 0;
    // Only a regular file can be cut to the new length; on a device the list would be
    // written over whatever is there.
    if (error == 0 && !S_ISREG(st.st_mode)) {
        error = EINVAL;
    }
    if (error != 0) {
        io.close(fd);
    }
    return error;
}

// Writes bytes over the file open at fd (st as it was opened), cut to their length and synced:
// 0, or the errno of the step that failed. Leaves fd open.
int write_in_place(file_io& io, int fd, const struct stat& st, std::string_view bytes) {
    // The reservation makes a file shorter than the list that long, and some file systems
    // keep what they could allocate when it fails. Until the first new byte is written,
    // cutting the file back leaves the old bytes exactly as they were.
    const auto give_up = [&](int failure) {
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size > st.st_size) {
            truncate_to(fd, st.st_size);
        }
        return failure;
    };
    const auto size = static_cast<off_t>(bytes.size());
    // posix_fallocate refuses a length of 0, and an empty list needs no room.
    if (size > 0) {
        if (const int error = reserve(io, fd, size); error != 0) {
            return give_up(error);
        }
    }
    std::size_t written = 0;
    int error = write_all(io, fd, bytes, written);
    if (error != 0 && written == 0) {
        return give_up(error);
    }
    if (error == 0) {
        error = truncate_to(fd, size);
    }
    if (error == 0) {
        error = sync_file(io, fd);
    }
    return error;
}

} // namespace

int replace_file(const std::string& path, std::string_view bytes, file_io& io) {
    std::string target;
    struct stat st {};
    bool exists = false;
    if (const int error = save_target(path, target, st, exists); error != 0) {
        return error;
    }
    // The old file's mode from the start, so the list is never readable by more users
    // than the old file was, not even for a moment; a new file gets what any new file gets.
    const mode_t mode = exists ? (st.st_mode & 0777) : 0666;
    std::string temporary;
    const int fd = create_temporary(target, mode, temporary);
    if (fd < 0) {
        const int error = last_error();
        if ((error == EACCES || error == EPERM) && exists) {
            return overwrite_file_in_place(target, bytes, io);
        }
        return error;
    }
    if (exists) {
        // The umask may have cleared bits of the old mode. File systems without Unix modes
        // refuse this, and the mode given at creation is no wider than the old one, so a
        // refusal is no reason to give up the save.
        ::fchmod(fd, st.st_mode & 0777);
    }
    if (const int error = write_and_rename(io, fd, temporary, target, bytes); error != 0) {
        return error;
    }
    sync_folder(target);
    return 0;
}

int overwrite_file_in_place(const std::string& path, std::string_view bytes, file_io& io) {
    int fd = -1;
    struct stat st {};
    if (const int error = open_in_place(path, io, fd, st); error != 0) {
        return error;
    }
    if (const int error = write_in_place(io, fd, st, bytes); error != 0) {
        io.close(fd);
        return error;
    }
    return close_file(io, fd);
}

std::string replace_refusal(const std::string& path) {
    struct stat st {};
    // Nothing there, or nothing that can be looked at: the save itself names the reason.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return {};
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        return "The file is a device.";
    }
    if (!S_ISREG(st.st_mode)) {
        return "The file is not a regular file.";
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
        return "The file is read-only.";
    }
    return {};
}

namespace {

// strerror_r comes in two kinds: GNU's returns the text, POSIX's fills the buffer.
[[maybe_unused]] const char* text_of(const char* gnu, const char*) {
    return gnu;
}
[[maybe_unused]] const char* text_of(int posix, const char* buffer) {
    return posix == 0 ? buffer : nullptr;
}

} // namespace

std::string error_text(int error) {
    char buffer[256] = {};
    const char* text = text_of(::strerror_r(error, buffer, sizeof buffer), buffer);
    if (text == nullptr || *text == '\0') {
        return "Error " + std::to_string(error);
    }
    return text;
}
