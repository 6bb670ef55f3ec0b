// The rule-aware scan with every rule on against the plain scan, on the same mail-like
// text made here by a seeded generator: words, punctuation, line ends, an address every
// 72 bytes on average and now and then a lone "@". Mail repeats its domains, so the
// domains come from a pool of a few thousand, the first ones far more often; the "unique"
// figures give every address a domain of its own, the worst case for the domain checks.

#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/chunk_scanner.h"
#include "core/module1.h"
#include "core/rule_scanner.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t k_text_size = std::size_t{64} << 20;

// splitmix64, as bench_core uses: the same text on every run.
class seeded {
public:
    explicit seeded(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t m_state;
};

std::string random_word(seeded& rng, std::size_t min_length, std::size_t max_length) {
    std::string word;
    const std::size_t n = min_length + rng.below(max_length - min_length + 1);
    for (std::size_t i = 0; i < n; ++i) {
        word.push_back(static_cast<char>('a' + rng.below(26)));
    }
    if (rng.below(8) == 0) {
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
    return word;
}

std::string random_domain(seeded& rng) {
    static const std::array<const char*, 6> tlds{".com", ".org", ".net", ".de", ".co.uk", ".info"};
    return random_word(rng, 3, 10) + tlds[rng.below(tlds.size())];
}

std::string make_text(bool unique_domains, std::uint64_t seed) {
    seeded rng(seed);
    std::vector<std::string> words(4096);
    for (std::string& w : words) {
        w = random_word(rng, 1, 10);
    }
    std::vector<std::string> domains(4000);
    for (std::string& d : domains) {
        d = random_domain(rng);
    }
    static const std::array<const char*, 10> separators{" ", " ", " ", ", ", ".\r\n", "; ", " (", ") ", "\t", " - "};
    std::string text;
    text.reserve(k_text_size + 256);
    std::size_t next_address = 36;
    while (text.size() < k_text_size) {
        if (text.size() >= next_address) {
            next_address = text.size() + 36 + rng.below(73);
            if (rng.below(32) == 0) {
                text += "@ ";
            } else {
                text += random_word(rng, 2, 8) + (rng.below(3) == 0 ? "." + random_word(rng, 2, 8) : "") + "@";
                // Squaring a uniform pick favours the first domains, as a mail folder does its own.
                const std::size_t pick = rng.below(domains.size());
                text += unique_domains ? random_domain(rng) : domains[pick * pick / domains.size()];
                text += ">\r\n";
            }
        }
        text += words[rng.below(words.size())];
        text += separators[rng.below(separators.size())];
    }
    text.resize(k_text_size);
    return text;
}

const std::string& pooled_text() {
    static const std::string text = make_text(false, 1);
    return text;
}
const std::string& unique_text() {
    static const std::string text = make_text(true, 2);
    return text;
}

address_rules every_rule() {
    address_rules r;
    r.modern_local_parts = r.international = r.real_domains = r.trim = r.ignore_case = r.written_out = true;
    r.exclusions = {"noreply@*", "*@example.com"};
    return r;
}

void run_plain(benchmark::State& state, const std::string& text) {
    email_batch out;
    for (auto _ : state) {
        out.clear();
        module1::extract_emails(std::string_view(text), out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = static_cast<double>(out.size());
}

void run_rules(benchmark::State& state, const std::string& text) {
    const address_rules rules = every_rule();
    email_batch out;
    for (auto _ : state) {
        out.clear();
        rule_scan::extract(std::string_view(text), rules, out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = static_cast<double>(out.size());
}

// As a file run reads: 1 MiB at a time.
void run_rules_chunks(benchmark::State& state, const std::string& text) {
    const std::string_view all(text);
    rule_chunk_scanner scanner(every_rule());
    email_batch out;
    std::size_t addresses = 0;
    for (auto _ : state) {
        addresses = 0;
        for (std::size_t pos = 0; pos < all.size(); pos += std::size_t{1} << 20) {
            scanner.feed(all.substr(pos, std::size_t{1} << 20), out);
            addresses += out.size();
            out.clear();
        }
        scanner.finish(out);
        addresses += out.size();
        out.clear();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
    state.counters["addresses"] = static_cast<double>(addresses);
}

class null_box final : public list_box {
public:
    void set_text(std::string_view) override {}
    void append_text(std::string_view) override {}
};

// A harvest as the program makes it: the scanner the rules in force pick, 1 MiB at a time,
// each chunk's addresses merged into a list started afresh; every rule on, or none.
void run_harvest(benchmark::State& state, const std::string& text, bool with_rules) {
    set_address_rules(with_rules ? every_rule() : address_rules{});
    const std::string_view all(text);
    null_box box;
    email_batch out;
    std::int32_t found = 0;
    std::int32_t added = 0;
    for (auto _ : state) {
        reset_list();
        found = added = 0;
        chunk_scanner scanner;
        for (std::size_t pos = 0; pos < all.size(); pos += std::size_t{1} << 20) {
            scanner.feed(all.substr(pos, std::size_t{1} << 20), out);
            add_emails(box, out, found, added);
            out.clear();
        }
        scanner.finish(out);
        add_emails(box, out, found, added);
        out.clear();
    }
    set_address_rules({});
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
    state.counters["found"] = static_cast<double>(found);
    state.counters["listed"] = static_cast<double>(added);
}

void bm_harvest_plain_pooled(benchmark::State& state) {
    run_harvest(state, pooled_text(), false);
}
void bm_harvest_rules_pooled(benchmark::State& state) {
    run_harvest(state, pooled_text(), true);
}
void bm_harvest_plain_unique(benchmark::State& state) {
    run_harvest(state, unique_text(), false);
}
void bm_harvest_rules_unique(benchmark::State& state) {
    run_harvest(state, unique_text(), true);
}

void bm_plain_pooled(benchmark::State& state) {
    run_plain(state, pooled_text());
}
void bm_rules_pooled(benchmark::State& state) {
    run_rules(state, pooled_text());
}
void bm_rules_chunks_pooled(benchmark::State& state) {
    run_rules_chunks(state, pooled_text());
}
void bm_plain_unique(benchmark::State& state) {
    run_plain(state, unique_text());
}
void bm_rules_unique(benchmark::State& state) {
    run_rules(state, unique_text());
}

} // namespace

BENCHMARK(bm_plain_pooled)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_rules_pooled)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_rules_chunks_pooled)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_plain_unique)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_rules_unique)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_harvest_plain_pooled)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_harvest_rules_pooled)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_harvest_plain_unique)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_harvest_rules_unique)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
