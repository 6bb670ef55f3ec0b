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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::int64_t range = 1 + data[0] % 64 * (data[0] >= 128 ? 37 : 1);
    const std::size_t chunk = 1 + data[1] % 97;
    const unsigned threads = 2 + data[2] % 4;
    const int stop_after = data[2] >> 2;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

    const std::string path = folder() + "/input.txt";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
            std::abort();
        }
    }

    reset_list();
    null_box box;
    g_chunks = 0;
    quiet_host host(folder(), stop_after);
    file_run_options o;
    o.threads = threads;
    o.range_size = range;
    o.make_reader = [chunk] { return std::make_unique<sized_reader>(chunk); };
    o.one_reader_for = [](const std::string&) { return false; };
    const file_run_result r = run_file_extraction({"input.txt"}, box, host, o);

    std::vector<std::string> all = module1::extract_emails(std::string_view(text));
    if (r.stopped && r.found >= 0 && static_cast<std::size_t>(r.found) <= all.size()) {
        all.resize(static_cast<std::size_t>(r.found));
    }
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
    if (r.found != static_cast<std::int32_t>(all.size()) || g_emails != first) {
        std::fprintf(stderr, "range %lld chunk %zu threads %u stop after %d: found %d of %zu\n",
                     static_cast<long long>(range), chunk, threads, stop_after, r.found, all.size());
        std::abort();
    }
    return 0;
}
