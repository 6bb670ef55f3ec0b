/*
 * Makes files, folders, FIFOs and symbolic links with plain system and stdio calls for paths given
 * as raw bytes, and with Qt for trees given as QString. The raw-byte helpers check through Qt
 * Test's macros, while the tree builder returns false at the first entry it cannot make and leaves
 * what it has built so far. For comparisons, readdir's order is read from the disk and used to
 * rank a test's expected names, which then become paths to join into one list. No state is kept
 * between calls.
 */
#include "tests/support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace temp_tree {

std::string temp_path(const QTemporaryDir& dir) {
    return QFile::encodeName(dir.path()).toStdString();
}

void write_file(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    QVERIFY2(f != nullptr, path.c_str());
    // An empty view may have a null data pointer, so fwrite is skipped and 0 is compared with size
    // 0.
    const std::size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closed before the count is compared, because a failed QCOMPARE leaves the function.
    std::fclose(f);
    QCOMPARE(written, bytes.size());
}

void make_dir(const std::string& path) {
    QVERIFY2(::mkdir(path.c_str(), 0755) == 0, path.c_str());
}

void make_fifo(const std::string& path) {
    QVERIFY2(::mkfifo(path.c_str(), 0644) == 0, path.c_str());
}

void make_link(const std::string& target, const std::string& path) {
    QVERIFY2(::symlink(target.c_str(), path.c_str()) == 0, path.c_str());
}

bool make_tree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = root + u'/' + entry;
        if (entry.endsWith(u'/')) {
            if (!QDir().mkpath(path)) {
                return false;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) {
            return false;
        }
    }
    return true;
}

removed_at_end::~removed_at_end() {
    ::unlink(path.c_str());
}

std::vector<std::string> readdir_order(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        ::closedir(d);
    }
    return names;
}

std::vector<std::string> in_listing_order(const std::string& folder, std::vector<std::string> names) {
    const std::vector<std::string> order = readdir_order(folder);
    // A name the folder does not list ranks as order.size(), after the listed ones; with order {b,
    // a}, b ranks 0, a 1 and a missing c 2.
    auto rank = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return names;
}

std::vector<std::string> paths_in(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& n : names) {
        paths.push_back(folder + "/" + n);
    }
    return paths;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace temp_tree
