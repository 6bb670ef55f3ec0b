#include "fs/storage_kind.h"

#include "fs/file_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The first bytes, at most size, of a small sysfs attribute; empty when it cannot be read.
// A FIFO in the place of the attribute cannot hold the open (fs's reader opens without waiting).
std::string read_attribute(const stdfs::path& file, std::size_t size) {
    const int fd = open_regular_file(file.string());
    if (fd < 0) {
        return {};
    }
    std::string bytes(size, '\0');
    const std::optional<std::string_view> got = read_at_most(fd, bytes.data(), size);
    ::close(fd);
    bytes.resize(got ? got->size() : 0);
    return bytes;
}

// The flag in a sysfs attribute such as queue/rotational: nothing when the file cannot be
// read or holds anything but a single 0 or 1, so that a stray file never passes for an answer.
std::optional<bool> read_flag(const stdfs::path& file) {
    // One byte more than the longest valid content, so that "1" followed by more is seen.
    const std::string text = read_attribute(file, 3);
    if (text == "1" || text == "1\n") {
        return true;
    }
    if (text == "0" || text == "0\n") {
        return false;
    }
    return std::nullopt;
}

bool is_there(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::exists(p, ec);
}

// The first line of a small sysfs attribute such as device/model, without its end of line;
// empty when it cannot be read.
std::string read_line(const stdfs::path& file) {
    std::string line = read_attribute(file, 128);
    line.resize(std::min(line.find('\n'), line.size()));
    return line;
}

bool contains_word_of(std::string text, std::initializer_list<std::string_view> words) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

// True when the disk whose sysfs folder is disk is a hypervisor's or a controller's
// stand-in for one: the virtio and Xen block drivers, and the SCSI disks that QEMU,
// VirtualBox, VMware, Hyper-V and others emulate, call themselves rotating whatever holds
// their data, and NVMe and memory cards have no head to move.
bool virtual_or_solid(const stdfs::path& disk) {
    std::error_code ec;
    if (const stdfs::path resolved = stdfs::canonical(disk, ec);
        !ec && resolved.string().find("/devices/virtual/") != std::string::npos) {
        return true; // loop, zram, ram disks: memory or a file, no disk of their own
    }
    const stdfs::path driver = stdfs::read_symlink(disk / "device" / "driver", ec);
    if (!ec && contains_word_of(driver.filename().string(),
                                {"virtio", "xen", "vbd", "nvme", "mmc", "hv_", "vmw", "storvsc"})) {
        return true;
    }
    // A SCSI or ATA disk that a hypervisor emulates names it in its vendor or model.
    const std::string names = read_line(disk / "device" / "vendor") + " " + read_line(disk / "device" / "model");
    return contains_word_of(names,
                            {"qemu", "vbox", "virtualbox", "vmware", "virtual", "xen", "msft", "bhyve", "parallels"});
}

// The disk folder for a block device's folder: the device itself, or the disk of a partition.
stdfs::path disk_of(const stdfs::path& block) {
    std::error_code ec;
    if (is_there(block / "partition")) {
        // The entry under dev/block is a link into the devices tree, so the disk is the parent
        // of where it resolves, not of the link itself.
        const stdfs::path resolved = stdfs::canonical(block, ec);
        return ec ? stdfs::path{} : resolved.parent_path();
    }
    return block;
}

// True when the block device at block is a real rotating disk, or is built (device-mapper,
// md) over at least one: a volume whose members include a disk with a head reads best one
// file at a time. depth bounds a chain of volumes over volumes.
bool real_rotating(const stdfs::path& block, int depth) {
    const stdfs::path disk = disk_of(block);
    if (disk.empty() || depth > 8) {
        return false;
    }
    std::error_code ec;
    if (is_there(disk / "slaves")) {
        bool any_member = false;
        for (stdfs::directory_iterator it(disk / "slaves", ec), end; !ec && it != end; it.increment(ec)) {
            any_member = true;
            if (real_rotating(it->path(), depth + 1)) {
                return true;
            }
        }
        if (any_member) {
            return false;
        }
    }
    return read_flag(disk / "queue" / "rotational").value_or(false) && !virtual_or_solid(disk);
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
    return is_there(device) && real_rotating(device, 0);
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

bool in_page_cache(const std::string& path, std::size_t max_bytes) {
    if (path.find('\0') != std::string::npos) {
        return true;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return true;
    }
    struct stat st {};
    bool cached = true;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const long page = ::sysconf(_SC_PAGESIZE);
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes);
        // A mapping that is never touched reads nothing from the disk; mincore only asks the
        // page cache what it holds.
        void* const map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            std::vector<unsigned char> resident((length + static_cast<std::size_t>(page) - 1) /
                                                static_cast<std::size_t>(page));
            if (::mincore(map, length, resident.data()) == 0) {
                cached = std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; });
            }
            ::munmap(map, length);
        }
    }
    ::close(fd);
    return cached;
}
