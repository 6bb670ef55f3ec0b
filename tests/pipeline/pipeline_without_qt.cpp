// A program built from core, fs and the pipeline alone: if it links and runs, a command
// line, a worker or a fuzzer can use the file run without the widget toolkit. The test
// around it checks that the program loads no Qt library.

#include "core/address_list.h"
#include "core/email_batch.h"
#include "pipeline/file_listing.h"
#include "pipeline/file_run.h"
#include "pipeline/file_scan.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// Keeps the list in memory: set_text replaces the contents and append_text adds to them, both
// copying the characters, so main can compare the final text.
struct string_box final : list_box {
    void set_text(std::string_view text) override { text_.assign(text); }
    void append_text(std::string_view text) override { text_.append(text); }
    std::string text_;
};

// Never asks the run to stop, so it goes to its end. Answering true for sub_folders is what brings
// sub/b.txt into the result.
struct quiet_host final : file_run_host {
    explicit quiet_host(std::string root) : root_(std::move(root)) {}
    bool sub_folders() override { return true; }
    std::string folder() override { return root_; }
    void pump() override {}
    bool stop_requested() override { return false; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}
    std::string root_;
};

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

int fail(const char* what) {
    std::fprintf(stderr, "pipeline_without_qt: %s\n", what);
    return 1;
}

} // namespace

int main() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ozra_pipeline_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) {
        return fail("no temporary folder");
    }
    const std::string root = made;
    const std::string sub = root + "/sub";
    // The conditions run left to right: the sub folder has to exist before the files inside it are
    // written.
    if (::mkdir(sub.c_str(), 0700) != 0 || !write(root + "/a.txt", "to ann@x.org and bob@y.net") ||
        !write(sub + "/b.txt", "bob@y.net, cy@z.com") || !write(sub + "/c.log", "not@read.here")) {
        return fail("the tree could not be written");
    }

    string_box box;
    quiet_host host(root);
    const file_run_result run = run_file_extraction({"*.txt"}, box, host);

    file_readers readers;
    email_batch one_file;
    // Reads one file into its own batch, and must come before the files are removed.
    const bool scanned = scan_file(readers, sub + "/b.txt", one_file);

    // Cleanup comes before the checks so that a failed one leaves nothing behind; rmdir needs
    // empty folders, hence files first, then sub, then root.
    std::remove((sub + "/b.txt").c_str());
    std::remove((sub + "/c.log").c_str());
    std::remove((root + "/a.txt").c_str());
    ::rmdir(sub.c_str());
    ::rmdir(root.c_str());

    if (box.text_ != "ann@x.org\r\nbob@y.net\r\ncy@z.com\r\n") {
        return fail(("wrong list: " + box.text_).c_str());
    }
    if (run.found != 4 || run.added != 3 || g_total != 3 || g_matched_files.size() != 3) {
        return fail("wrong counts");
    }
    if (!scanned || one_file.size() != 2 || one_file[0] != "bob@y.net" || one_file[1] != "cy@z.com") {
        return fail("scan_file gave the wrong addresses");
    }
    std::puts(status_summary(run.found, run.added, g_total).c_str());
    return 0;
}
