#pragma once

// Builds small folder trees in temporary folders for the tests of the listings, the file
// run and the source dialogs, and reads back the order in which the file system lists a
// folder, since the program does not sort. Paths are raw bytes, as the program's are, so
// names that are not valid UTF-8 can be made too.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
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

namespace temp_tree {

// The folder's path as the program's raw bytes.
std::string temp_path(const QTemporaryDir& dir);

// These fail the running test when the entry cannot be made.
void write_file(const std::string& path, std::string_view bytes);
void make_dir(const std::string& path);
void make_fifo(const std::string& path);
void make_link(const std::string& target, const std::string& path);

// Builds entries below root: a path ending in "/" is a folder, any other a file holding
// one byte; the folders on the way are made too. False when one cannot be made.
bool make_tree(const QString& root, const QStringList& entries);

// Removes a file whose name is not valid UTF-8, which QTemporaryDir, working on decoded
// names, cannot remove.
struct removed_at_end {
    explicit removed_at_end(std::string p) : path(std::move(p)) {}
    ~removed_at_end();
    removed_at_end(const removed_at_end&) = delete;
    removed_at_end& operator=(const removed_at_end&) = delete;
    std::string path;
};

// Every name of folder except "." and "..", in the order readdir gives them.
std::vector<std::string> readdir_order(const std::string& folder);

// names reordered as folder lists them.
std::vector<std::string> in_listing_order(const std::string& folder, std::vector<std::string> names);

// folder + "/" + each name.
std::vector<std::string> paths_in(const std::string& folder, const std::vector<std::string>& names);

void append(std::vector<std::string>& to, const std::vector<std::string>& more);

} // namespace temp_tree
