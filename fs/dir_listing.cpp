#include "fs/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace {

enum class entry_kind { file, folder, other };

char fold(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes of the character that starts at s[i]: a whole UTF-8 sequence when one is there,
// else the single byte, so "?" stands for one character even in a name that is not UTF-8.
std::size_t char_size(std::string_view s, std::size_t i) noexcept {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    }
    if (i + n > s.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

// A link counts by what it points to, and only a link to a regular file counts at all:
// a link taken for a folder would let a walk loop through links.
entry_kind link_kind(DIR* dir, const char* name) {
    struct stat st {};
    return fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode) ? entry_kind::file : entry_kind::other;
}

// The kind of the entry name of the folder open as dir. The type from readdir spares a
// stat for almost every entry.
entry_kind kind_of(DIR* dir, const dirent& e) {
    switch (e.d_type) {
    case DT_REG:
        return entry_kind::file;
    case DT_DIR:
        return entry_kind::folder;
    case DT_LNK:
        return link_kind(dir, e.d_name);
    case DT_UNKNOWN: {
        struct stat st {};
        if (fstatat(dirfd(dir), e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return entry_kind::other;
        }
        if (S_ISLNK(st.st_mode)) {
            return link_kind(dir, e.d_name);
        }
        return S_ISDIR(st.st_mode) ? entry_kind::folder : S_ISREG(st.st_mode) ? entry_kind::file : entry_kind::other;
    }
    default:
        return entry_kind::other;
    }
}

struct dir_closer {
    void operator()(DIR* d) const noexcept { closedir(d); }
};
using dir_handle = std::unique_ptr<DIR, dir_closer>;

// "" is the root: a folder text joined with "/" and a name names an entry of "/".
dir_handle open_folder(const std::string& folder) {
    return dir_handle(opendir(folder.empty() ? "/" : folder.c_str()));
}

bool is_hidden(const char* name) noexcept {
    return name[0] == '.';
}

// Calls take(name, kind) for every entry that is neither hidden nor a system entry, in
// listing order; false when the folder cannot be opened. A read error ends the listing
// with what came before it.
template <class Take> bool for_each_entry(const std::string& folder, Take&& take) {
    const dir_handle dir = open_folder(folder);
    if (!dir) {
        return false;
    }
    while (const dirent* e = readdir(dir.get())) {
        if (is_hidden(e->d_name)) {
            continue;
        }
        const entry_kind kind = kind_of(dir.get(), *e);
        if (kind != entry_kind::other) {
            take(std::string_view(e->d_name), kind);
        }
    }
    return true;
}

} // namespace

bool wildcard_match(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;
    }
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos; // pattern index just after the last "*"
    std::size_t resume = 0;                    // where that "*" takes one more character
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = ++p;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += char_size(name, n);
        } else if (p < pattern.size() && fold(pattern[p]) == fold(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            resume += char_size(name, resume);
            n = resume;
            p = star;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> list_names(const std::string& folder, std::string_view pattern, listing_mode mode) {
    std::vector<std::string> names;
    for_each_entry(folder, [&](std::string_view name, entry_kind kind) {
        if ((kind == entry_kind::file || mode == listing_mode::files_and_folders) && wildcard_match(name, pattern)) {
            names.emplace_back(name);
        }
    });
    return names;
}

bool list_folder(const std::string& folder, std::string_view pattern, folder_entries& out) {
    out.files.clear();
    out.folders.clear();
    return for_each_entry(folder, [&](std::string_view name, entry_kind kind) {
        if (kind == entry_kind::folder) {
            out.folders.emplace_back(name);
        } else if (wildcard_match(name, pattern)) {
            out.files.emplace_back(name);
        }
    });
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.ends_with('/')) {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

std::int64_t file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : -1;
}

bool is_file(const std::string& path) {
    return file_size(path) >= 0;
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
