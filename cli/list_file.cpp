#include "cli/list_file.h"

#include "cli/cli_text.h"
#include "core/address_list.h"
#include "core/list_lines.h"
#include "fs/atomic_file.h"
#include "fs/dir_listing.h"
#include "fs/file_reader.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_this_file(const std::string& path, const struct stat& target) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && same_file(st, target);
}

// The folder's files as the run lists them (never through a link to a folder), looked
// at one by one so that a large tree costs no list of its paths.
bool folder_holds(const std::string& folder, const std::vector<std::string>& patterns, bool recursive,
                  const struct stat& target) {
    for (const std::string& pattern : patterns) {
        std::vector<std::string> pending{folder};
        folder_entries entries;
        while (!pending.empty()) {
            const std::string at = std::move(pending.back());
            pending.pop_back();
            list_folder(at, pattern, entries);
            for (const std::string& name : entries.files) {
                if (is_this_file(join_path(at, name), target)) {
                    return true;
                }
            }
            if (recursive) {
                for (const std::string& sub : entries.folders) {
                    pending.push_back(join_path(at, sub));
                }
            }
        }
    }
    return false;
}

// Reads the list's lines from reader into box, a chunk at a time: false, with the message that
// says why, for a read that fails or a line that is no address.
bool read_list_lines(const std::string& path, file_reader& reader, list_box& box, std::string& problem,
                     const address_rules* shape) {
    list_line_reader lines(shape);
    email_batch batch;
    std::int32_t found = 0;
    std::int32_t added = 0;
    for (;;) {
        const std::optional<std::string_view> chunk = reader.next();
        if (!chunk) {
            problem = path + ": " + error_text(errno);
            return false;
        }
        // Each chunk's addresses go to the list at once, so the batch stays one chunk's worth.
        const bool good = chunk->empty() ? lines.finish(batch) : lines.feed(*chunk, batch);
        add_emails(box, batch, found, added);
        batch.clear();
        if (!good) {
            problem = path + ": " +
                      cli_text(QCoreApplication::translate(
                                   "list_file", "line %1 is no address, so this is no list of addresses; it was left "
                                                "as it is"),
                               {lines.bad_line()});
            return false;
        }
        if (chunk->empty()) {
            return true;
        }
    }
}

} // namespace

bool read_saved_list(const std::string& path, list_box& box, std::string& problem, const address_rules* shape) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        problem = path + ": " + error_text(errno);
        return false;
    }
    file_reader reader;
    errno = 0;
    if (!reader.open(path)) {
        problem = path + ": " + error_text(errno != 0 ? errno : EINVAL);
        return false;
    }
    return read_list_lines(path, reader, box, problem, shape);
}

bool run_would_read(const std::string& target, const std::vector<named_source>& sources,
                    const std::vector<std::string>& patterns, bool recursive) {
    struct stat wanted {};
    if (::stat(target.c_str(), &wanted) != 0 || !S_ISREG(wanted.st_mode)) {
        return false;
    }
    for (const named_source& source : sources) {
        switch (source.what) {
        case named_source::kind::file:
            if (is_this_file(source.path, wanted)) {
                return true;
            }
            break;
        case named_source::kind::standard_input: {
            struct stat st {};
            if (::fstat(0, &st) == 0 && same_file(st, wanted)) {
                return true;
            }
            break;
        }
        case named_source::kind::folder:
            if (folder_holds(source.path, patterns, recursive, wanted)) {
                return true;
            }
            break;
        }
    }
    return false;
}
