#pragma once

#include <cstddef>
#include <cstdint>

// splitmix64: fast, and the same stream on every machine for a seed, so a benchmark's
// inputs are the same from run to run.
class bench_rng {
public:
    explicit bench_rng(std::uint64_t seed) : m_s(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t m_s;
};
