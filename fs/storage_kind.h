#pragma once
#include <string>
// True when the file or folder at path (raw path bytes) is stored on a block device that the
// kernel reports as rotational (/sys/dev/block/MAJ:MIN/queue/rotational, or the queue of the
// whole disk for a partition). False when it cannot tell (no such path, no sysfs, a network or
// virtual file system, a device of no block queue): then many readers are the better guess.
// sys_root is where sysfs is mounted; tests point it at a tree of their own.
bool on_rotating_disk(const std::string& path, const std::string& sys_root = "/sys");
