#pragma once

#include "fs/file_reader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Readers that take turns at the storage: on a rotating disk a second reader only moves the
// head away from the first, so while turns are on, one file at a time is read from it. A file
// that fits in what a reader holds is read whole in its turn and scanned after it, so the
// scanning of many files still runs on many threads; a larger one keeps the turn until it is
// read to its end. Turns go in the order they are asked for, and the workers ask in the
// order of the jobs they take, so the files are read in about the order of the listing.
class read_turns {
public:
    // While off, every reader reads as if alone.
    void set_on(bool on) noexcept { m_on.store(on, std::memory_order_relaxed); }
    bool on() const noexcept { return m_on.load(std::memory_order_relaxed); }
    // Waits for the caller's turn, behind every turn asked for before.
    void take();
    // Ends the turn being read, for the next in line.
    void pass();

private:
    std::atomic<bool> m_on{false};
    std::mutex m_mutex;
    std::condition_variable m_passed;
    std::uint64_t m_next_ticket = 0; // the ticket the next turn asked for gets
    std::uint64_t m_serving = 0;     // the ticket whose turn it is
};

// One worker's reader under the turns: it reads through inner.
class turn_reader final : public chunk_reader {
public:
    // What a reader holds of a file read in its turn.
    static constexpr std::size_t k_held = std::size_t{2} << 20;

    turn_reader(std::unique_ptr<chunk_reader> inner, read_turns& turns);
    ~turn_reader() override;

    bool open(const std::string& path) override;
    std::optional<std::string_view> next() override;
    void close() noexcept override;
    // While turns are on, a file is read from its start only: its ranges are not asked for.
    bool seek(std::int64_t offset) override;
    std::optional<std::string_view> next_at_most(std::size_t bytes) override;

private:
    void end_turn() noexcept;
    // Under the turns: the next piece of what was held, at most most bytes, then the rest of
    // the file as its reader gives it.
    std::optional<std::string_view> read_on(std::size_t most);

    std::unique_ptr<chunk_reader> m_inner;
    read_turns& m_turns;
    bool m_in_turn = false;      // from open to the end of the read
    bool m_taking_turns = false; // the open file is read under the turns
    std::vector<char> m_held;    // what was read of it in its turn
    std::size_t m_served = 0;    // of m_held, handed out already
    bool m_held_all = false;     // m_held is the whole file
    bool m_failed = false;       // reading it in its turn failed after m_held
};
