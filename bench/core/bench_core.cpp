// Scanner, merge and sort on data made here by a seeded generator. The scanner's
// figures are meant to be read against memchr counting "@" over the same buffer.

#include "core/address_list.h"
#include "core/chunk_scanner.h"
#include "core/module1.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each 8-bit text is exactly this many bytes, and the 16-bit text has half as many units. The
// texts stay in memory until the program ends, so a run of every benchmark holds four buffers of 1
// GiB.
constexpr std::size_t k_text_size = std::size_t{1} << 30;
constexpr std::size_t k_chunk_size = std::size_t{1} << 20;

// splitmix64: fast enough to make a gigabyte in a second or two, and the same on every run.
class seeded {
public:
    explicit seeded(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must not be zero, since it is the divisor.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t m_state;
};

// Both bounds are inclusive: 2 and 8 give 2 + below(7), so 2 to 8 letters. min_length must be at
// least 1, because the first letter may be rewritten as a capital. The accent below can make the
// word two bytes longer than max_length.
std::string random_word(seeded& rng, std::size_t min_length, std::size_t max_length) {
    std::string word;
    const std::size_t n = min_length + rng.below(max_length - min_length + 1);
    for (std::size_t i = 0; i < n; ++i) {
        word.push_back(static_cast<char>('a' + rng.below(26)));
    }
    if (rng.below(8) == 0) {
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
    if (rng.below(16) == 0) {
        word += "\xC3\xA9"; // UTF-8 e acute: bytes beyond ASCII inside words
    }
    return word;
}

std::string random_address(seeded& rng) {
    static const std::array<const char*, 6> tlds{".com", ".org", ".net", ".de", ".co.uk", ".info"};
    std::string address = random_word(rng, 2, 8);
    if (rng.below(3) == 0) {
        address += rng.below(2) ? "." : "_";
        address += random_word(rng, 2, 8);
    }
    // Runs before the "@" and the domain are added, so it touches the local part alone. An
    // accented letter is two bytes, and each is replaced on its own: "ab" plus the accent becomes
    // "abxx".
    for (char& c : address) {
        if (static_cast<unsigned char>(c) >= 128) {
            c = 'x';
        }
    }
    address += '@';
    address += random_word(rng, 3, 10);
    address += tlds[rng.below(tlds.size())];
    // The local part is ASCII by now, so only bytes of the domain can change here.
    for (char& c : address) {
        if (static_cast<unsigned char>(c) >= 128) {
            c = 'y';
        }
    }
    return address;
}

// Words and punctuation like a mail archive, with an address every `gap` bytes on
// average (none when gap is 0) and now and then a lone "@" that makes no address.
std::string make_text(std::size_t size, std::size_t gap, std::uint64_t seed) {
    seeded rng(seed);
    std::vector<std::string> words(4096);
    for (std::string& w : words) {
        w = random_word(rng, 1, 10);
    }
    static const std::array<const char*, 10> separators{" ", " ", " ", ", ", ".\r\n", "; ", " (", ") ", "\t", " - "};
    std::string text;
    // The last round can pass size by one address, one word and one separator, under 60 bytes
    // together, so the spare 256 avoid a reallocation.
    text.reserve(size + 256);
    // With gap 72 this is 36 + below(73), so 36 to 108 and 72 on average. With gap 0 the mark lies
    // beyond size, where the loop never gets, so no address is written.
    std::size_t next_address = gap == 0 ? size + 1 : gap / 2 + rng.below(gap + 1);
    while (text.size() < size) {
        if (text.size() >= next_address) {
            // Measured from before the address is appended, so the gap runs from the start of one
            // address to the start of the next and not from its end.
            next_address = text.size() + gap / 2 + rng.below(gap + 1);
            text += rng.below(32) == 0 ? "@ " : random_address(rng) + ">\r\n";
        }
        text += words[rng.below(words.size())];
        text += separators[rng.below(separators.size())];
    }
    // Cuts the overshoot so that the texts are equally long; this may split a final word or
    // address.
    text.resize(size);
    return text;
}

// Built on the first call and shared from then on. The benchmarks call it before their timed loop
// starts, so making the text is not measured.
const std::string& dense_text() {
    static const std::string text = make_text(k_text_size, 72, 1);
    return text;
}
const std::string& sparse_text() {
    static const std::string text = make_text(k_text_size, 4090, 2);
    return text;
}
const std::string& plain_text() {
    static const std::string text = make_text(k_text_size, 0, 3);
    return text;
}
// The dense text's first half widened, so as many bytes as the 8-bit texts.
const std::u16string& wide_text() {
    static const std::u16string text = [] {
        const std::string& bytes = dense_text();
        std::u16string wide(k_text_size / 2, u' ');
        for (std::size_t i = 0; i < wide.size(); ++i) {
            // Without the cast, a byte such as 0xC3 would be sign-extended to 0xFFC3 where char is
            // signed. Each byte becomes one unit, so an accented letter turns into two units below
            // 256.
            wide[i] = static_cast<unsigned char>(bytes[i]);
        }
        return wide;
    }();
    return text;
}

std::size_t count_at(const char* p, std::size_t n) {
    std::size_t count = 0;
    const char* end = p + n;
    // The search resumes one past each hit. After an "@" in the last byte, p equals end, the
    // length is zero and memchr returns null, which ends the loop.
    while ((p = static_cast<const char*>(std::memchr(p, '@', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

void run_memchr(benchmark::State& state, const char* data, std::size_t size) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(count_at(data, size));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void run_scan(benchmark::State& state, const std::string& text) {
    email_batch out;
    for (auto _ : state) {
        // Cleared at the start of a pass and not at its end, so the batch still holds the last
        // pass's addresses when the counter is read below.
        out.clear();
        module1::extract_emails(std::string_view(text), out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = static_cast<double>(out.size());
}

void bm_memchr_dense(benchmark::State& state) {
    run_memchr(state, dense_text().data(), dense_text().size());
}
void bm_scan_dense(benchmark::State& state) {
    run_scan(state, dense_text());
}
void bm_memchr_sparse(benchmark::State& state) {
    run_memchr(state, sparse_text().data(), sparse_text().size());
}
void bm_scan_sparse(benchmark::State& state) {
    run_scan(state, sparse_text());
}
void bm_memchr_no_at(benchmark::State& state) {
    run_memchr(state, plain_text().data(), plain_text().size());
}
void bm_scan_no_at(benchmark::State& state) {
    run_scan(state, plain_text());
}

void bm_memchr_16bit(benchmark::State& state) {
    const std::u16string& text = wide_text();
    // Searches the units as raw bytes. All units are below 256, so their other byte is zero and
    // each "@" is still counted once.
    run_memchr(state, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}
void bm_scan_16bit(benchmark::State& state) {
    const std::u16string& text = wide_text();
    email_batch out;
    for (auto _ : state) {
        out.clear();
        module1::extract_emails(std::u16string_view(text), out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
    state.counters["addresses"] = static_cast<double>(out.size());
}

// As a file run reads: 1 MiB at a time, the addresses of each chunk taken away before the next.
void bm_chunks_dense(benchmark::State& state) {
    const std::string_view text = dense_text();
    // One scanner serves all passes, so each pass must end with finish before the next feeds the
    // text from its start again.
    chunk_scanner scanner;
    email_batch out;
    std::size_t addresses = 0;
    for (auto _ : state) {
        addresses = 0;
        for (std::size_t pos = 0; pos < text.size(); pos += k_chunk_size) {
            // substr shortens the last piece if less than a whole chunk is left.
            scanner.feed(text.substr(pos, k_chunk_size), out);
            addresses += out.size();
            out.clear();
        }
        // The end of the text can still yield addresses, so this batch is counted like those of
        // the chunks.
        scanner.finish(out);
        addresses += out.size();
        out.clear();
        benchmark::DoNotOptimize(addresses);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = static_cast<double>(addresses);
}

void bm_merge(benchmark::State& state) {
    seeded rng(4);
    std::vector<std::string> distinct(50000);
    for (std::string& s : distinct) {
        s = random_address(rng);
    }
    email_batch scanned;
    // Three million picks from 50,000 addresses repeat each about 60 times, so the merge mostly
    // meets addresses it already has.
    for (int i = 0; i < 3000000; ++i) {
        scanned.push(distinct[rng.below(distinct.size())]);
    }
    // A box that only takes the text: the merge is measured, not a widget.
    struct discarding_box final : list_box {
        void set_text(std::string_view) override {}
        void append_text(std::string_view) override {}
    } box;
    std::int32_t found = 0;
    std::int32_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The list outlives a pass. Without this reset, later passes would find only duplicates
        // and add nothing. The timer is paused so that emptying it is not measured.
        reset_list();
        found = 0;
        added = 0;
        state.ResumeTiming();
        add_emails(box, scanned, found, added);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * scanned.size()));
    state.counters["added"] = added;
    reset_list();
}

void bm_sort(benchmark::State& state) {
    seeded rng(5);
    std::vector<std::string> list;
    list.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        // The generated address ends in a letter, so the number after it makes every entry
        // distinct, even where two addresses are equal.
        list.push_back(random_address(rng) + std::to_string(i));
    }
    const auto mode = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(module1::sort_emails(list, mode));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}

} // namespace

// Three fixed passes keep the library from choosing its own count over a text this large.
BENCHMARK(bm_memchr_dense)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_scan_dense)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_chunks_dense)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_memchr_sparse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_scan_sparse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_memchr_no_at)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_scan_no_at)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_memchr_16bit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_scan_16bit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bm_merge)->Unit(benchmark::kMillisecond)->Iterations(5);
// Each Arg registers a run of its own, which reads the value through state.range(0) as the sort
// mode.
BENCHMARK(bm_sort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
