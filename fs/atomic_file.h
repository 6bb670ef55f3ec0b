#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// The system calls that put a file's bytes on disk. The writers below make them through
// this, so that a test can fail one on cue with the errno a failing disk would give.
// Each member does what the POSIX call of its name does; the base class makes the real calls.
class file_io {
public:
    virtual ~file_io() = default;
    // write(2): the bytes written, or -1 with errno set.
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    // fsync(2): 0, or -1 with errno set.
    virtual int fsync(int fd);
    // close(2): 0, or -1 with errno set; the descriptor is gone either way.
    virtual int close(int fd);
    // posix_fallocate(fd, 0, size): 0, or the error number (errno is not used).
    virtual int fallocate(int fd, off_t size);
};

// The real system calls.
file_io& system_file_io();

// Makes bytes the whole content of the file at path (raw path bytes), or leaves an old file
// there as it was: 0, or the errno of the step that failed. The bytes go to a temporary file
// beside it that then takes its place; only where the folder refuses that file (EACCES,
// EPERM) is an existing writable file overwritten in place, as overwrite_file_in_place does.
// A symbolic link stays a link: the file it leads to is the one replaced.
[[nodiscard]] int replace_file(const std::string& path, std::string_view bytes, file_io& io = system_file_io());

// Overwrites the existing regular file at path with bytes, keeping the file itself (its
// inode, owner, mode and other links): 0, or the errno of the step that failed. Room for the
// bytes is reserved before the first byte is written, so that a full disk leaves the old
// content as it was; a fault once new bytes are written may leave the file part old, part new.
[[nodiscard]] int overwrite_file_in_place(const std::string& path, std::string_view bytes,
                                          file_io& io = system_file_io());

// Why the file at path (raw path bytes, links followed) must not be replaced by a save,
// fit to show after its name; "" when a save may go ahead and meet what it meets. The
// permission bits decide: root may write anything, yet a file that nobody may write is
// meant to stay as it is. A device, pipe or socket is no list file either.
std::string replace_refusal(const std::string& path);

// The system's text for an errno value, in the locale's encoding, as strerror gives it.
std::string error_text(int error);
