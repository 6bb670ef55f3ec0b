// Fuzz target for the parallel file run: a file of any bytes, cut into ranges and chunks of
// sizes the input picks, read by worker threads, must give the list and counts that a
// scan of the whole text gives, the first occurrence of each address in order. When the
// input asks for Stop after some chunks, the list and counts are those of a prefix of the
// addresses of that scan. Built twice: fuzz_ranges fuzzes under AddressSanitizer, and
// fuzz_ranges_tsan replays its corpus under ThreadSanitizer looking for races.
#include "core/address_list.h"
#include "core/module1.h"
#include "fs/file_reader.h"
#include "pipeline/file_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Chunks handed out by every thread's reader, for Stop after a number of them.
std::atomic<int> g_chunks{0};

class quiet_host final : public file_run_host {
public:
    quiet_host(std::string folder, int stop_after) : m_folder(std::move(folder)), m_stop_after(stop_after) {}
    bool sub_folders() override { return false; }
    std::string folder() override { return m_folder; }
    void pump() override {}
    bool stop_requested() override { return m_stop_after > 0 && g_chunks >= m_stop_after; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}

private:
    std::string m_folder;
    int m_stop_after; // 0: never
};

class null_box final : public list_box {
public:
    void set_text(std::string_view) override {}
    void append_text(std::string_view) override {}
};

// POSIX reads in chunks of the size the input picked.
class sized_reader final : public chunk_reader {
public:
    explicit sized_reader(std::size_t chunk) : m_buffer(chunk) {}
    ~sized_reader() override { close(); }
    bool open(const std::string& path) override {
        close();
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    std::optional<std::string_view> next() override {
        ++g_chunks;
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        return std::string_view(m_buffer.data(), static_cast<std::size_t>(n));
    }
    void close() noexcept override {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    bool seek(std::int64_t offset) override { return ::lseek(m_fd, offset, SEEK_SET) == offset; }

private:
    std::vector<char> m_buffer;
    int m_fd = -1;
};

const std::string& folder() {
    static const std::string f = [] {
        char pattern[] = "/tmp/ozra_fuzz_ranges_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) {
            std::abort();
        }
        return std::string(made);
    }();
    return f;
}

// What one input asks for: its first three bytes the run's shape, the rest the file's text.
struct fuzz_case {
    std::int64_t range;
    std::size_t chunk;
    unsigned threads;
    int stop_after;
    std::string text;
};

fuzz_case read_case(const std::uint8_t* data, std::size_t size) {
    return {1 + data[0] % 64 * (data[0] >= 128 ? 37 : 1), 1 + data[1] % 97U, 2 + data[2] % 4U, data[2] >> 2,
            std::string(reinterpret_cast<const char*>(data) + 3, size - 3)};
}

// Writes text as the one file the run reads.
void write_input(const std::string& text) {
    const std::string path = folder() + "/input.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::abort();
    }
}

// The run over the file, in ranges and chunks of the sizes asked, by the threads asked,
// stopped after the chunks asked.
file_run_result run_in_ranges(const fuzz_case& c) {
    reset_list();
    null_box box;
    g_chunks = 0;
    quiet_host host(folder(), c.stop_after);
    file_run_options o;
    o.threads = c.threads;
    o.range_size = c.range;
    o.make_reader = [chunk = c.chunk] { return std::make_unique<sized_reader>(chunk); };
    o.one_reader_for = [](const std::string&) { return false; };
    return run_file_extraction({"input.txt"}, box, host, o);
}

// The addresses of a scan of the whole text, cut to the run's count where it stopped.
std::vector<std::string> scanned(const std::string& text, const file_run_result& r) {
    std::vector<std::string> all = module1::extract_emails(std::string_view(text));
    if (r.stopped && r.found >= 0 && static_cast<std::size_t>(r.found) <= all.size()) {
        all.resize(static_cast<std::size_t>(r.found));
    }
    return all;
}

// The list all makes: each address once, where it is first found; one empty slot for none.
std::vector<std::string> first_seen(const std::vector<std::string>& all) {
    std::vector<std::string> first;
    std::unordered_set<std::string> seen;
    for (const std::string& a : all) {
        if (seen.insert(a).second) {
            first.push_back(a);
        }
    }
    if (first.empty()) {
        first.emplace_back();
    }
    return first;
}

// Aborts, naming the case, unless the run found what the scan found and kept its list.
void check_same_as_scan(const fuzz_case& c, const file_run_result& r, const std::vector<std::string>& all) {
    if (r.found != static_cast<std::int32_t>(all.size()) || g_emails != first_seen(all)) {
        std::fprintf(stderr, "range %lld chunk %zu threads %u stop after %d: found %d of %zu\n",
                     static_cast<long long>(c.range), c.chunk, c.threads, c.stop_after, r.found, all.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const fuzz_case c = read_case(data, size);
    write_input(c.text);
    const file_run_result r = run_in_ranges(c);
    check_same_as_scan(c, r, scanned(c.text, r));
    return 0;
}
