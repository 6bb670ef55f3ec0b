#pragma once
#include <cstddef>
#include <string>
// True when the file or folder at path (raw path bytes) is stored on a real rotating disk: a
// block device the kernel reports as rotational (/sys/dev/block/MAJ:MIN/queue/rotational, or
// the queue of the whole disk for a partition) that is no virtual disk (the virtio or Xen
// block driver, a disk a hypervisor emulates, by its vendor or model), or a device-mapper or
// md volume with such a disk among its members. False when it cannot tell (no such path, no
// sysfs, a network or virtual file system, a device of no block queue): then many readers are
// the better guess. sys_root is where sysfs is mounted; tests point it at a tree of their own.
bool on_rotating_disk(const std::string& path, const std::string& sys_root = "/sys");

// True when the first max_bytes of the regular file at path are all in the page cache, so
// that reading them moves no disk head; true as well for what it cannot ask (an empty file,
// one it cannot open or map), where nothing is to be gained by reading it alone.
bool in_page_cache(const std::string& path, std::size_t max_bytes = std::size_t{1} << 20);
