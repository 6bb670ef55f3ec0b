#pragma once

// Builds small folder trees for the listing and file-run tests and reads back the
// order in which the file system lists a folder, since the program does not sort.

#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Readable failure messages for the path arrays the tests compare.
namespace QTest {
template <> inline char* toString(const std::vector<std::string>& v) {
    QByteArray s = "{";
    for (std::size_t i = 0; i < v.size(); ++i) {
        s += (i == 0 ? "\"" : ", \"") + QByteArray::fromStdString(v[i]) + "\"";
    }
    s += "}";
    return qstrdup(s.constData());
}
} // namespace QTest

namespace tree_util {

inline void write_file(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    QVERIFY2(f != nullptr, path.c_str());
    if (!bytes.empty()) {
        QCOMPARE(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

inline void make_dir(const std::string& path) {
    QVERIFY2(::mkdir(path.c_str(), 0755) == 0, path.c_str());
}

inline void make_fifo(const std::string& path) {
    QVERIFY2(::mkfifo(path.c_str(), 0644) == 0, path.c_str());
}

inline void make_link(const std::string& target, const std::string& path) {
    QVERIFY2(::symlink(target.c_str(), path.c_str()) == 0, path.c_str());
}

// Removes a file whose name is not valid UTF-8, which QTemporaryDir, working on decoded
// names, cannot remove.
struct removed_at_end {
    explicit removed_at_end(std::string p) : path(std::move(p)) {}
    ~removed_at_end() { ::unlink(path.c_str()); }
    removed_at_end(const removed_at_end&) = delete;
    removed_at_end& operator=(const removed_at_end&) = delete;
    std::string path;
};

// Every name of folder except "." and "..", in the order readdir gives them.
inline std::vector<std::string> readdir_order(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        closedir(d);
    }
    return names;
}

// names reordered as folder lists them.
inline std::vector<std::string> in_listing_order(const std::string& folder, std::vector<std::string> names) {
    const std::vector<std::string> order = readdir_order(folder);
    auto rank = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return names;
}

// folder + "/" + each name.
inline std::vector<std::string> paths_in(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& n : names) {
        paths.push_back(folder + "/" + n);
    }
    return paths;
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace tree_util
