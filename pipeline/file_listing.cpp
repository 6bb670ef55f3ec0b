#include "pipeline/file_listing.h"

#include "fs/dir_listing.h"

#include <utility>

std::vector<std::string> g_matched_files{std::string()};

void list_matched_files(const std::string& start_dir, std::string_view pattern, std::vector<std::string>& out) {
    for (const std::string& name : list_names(start_dir, pattern, listing_mode::files)) {
        std::string path;
        path.reserve(start_dir.size() + name.size());
        path.append(start_dir).append(name);
        out.push_back(std::move(path));
    }
}

// The walk keeps its pending folders on a stack of its own rather than recursing, so a
// tree thousands of levels deep cannot overflow the call stack. Sub-folders are pushed
// in reverse so that they are taken in listing order, each subtree whole before the next.
bool walk_matched_files(const std::string& start_dir, std::string_view pattern, std::vector<std::string>& out,
                        const std::function<bool()>& on_file, const std::function<bool()>& on_folder) {
    std::vector<std::string> pending{start_dir};
    folder_entries entries;
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        // A tree of empty folders has no file to answer on: without this the walk of it
        // would hold the window for as long as it lasts.
        if (list_folder(folder, pattern, entries) && on_folder && !on_folder()) {
            return false;
        }
        for (const std::string& name : entries.files) {
            if (!on_file()) {
                return false;
            }
            out.push_back(join_path(folder, name));
        }
        for (auto it = entries.folders.rbegin(); it != entries.folders.rend(); ++it) {
            pending.push_back(join_path(folder, *it));
        }
    }
    return true;
}

std::vector<std::string> get_matched_files(const std::string& start_dir, std::string_view pattern) {
    g_matched_files.assign(1, std::string());
    list_matched_files(start_dir, pattern, g_matched_files);
    return g_matched_files;
}

void get_matched_files_r(const std::string& start_dir, std::string_view pattern, event_pump& pump) {
    if (g_matched_files.empty()) {
        g_matched_files.emplace_back();
    }
    // Into an array of its own first, so that nothing run by the pump can pull the
    // shared array from under the walk.
    std::vector<std::string> found;
    walk_matched_files(start_dir, pattern, found, [&pump] {
        pump.pump();
        return true;
    });
    g_matched_files.insert(g_matched_files.end(), std::make_move_iterator(found.begin()),
                           std::make_move_iterator(found.end()));
}
