#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Opens the regular file at path (raw bytes) for reading, as every reader of the run opens its
// files: read-only, closed on exec, never as the controlling terminal, and without waiting on
// a FIFO put in the place of a listed file; a file larger than a chunk is read ahead in
// sequence. The descriptor, or -1 (nothing open) when path cannot be opened or is no regular
// file.
int open_regular_file(const std::string& path);

// Reads at most size bytes of fd into buffer, again when a signal cuts the read short before
// any byte: the bytes read (empty at the end of the file), std::nullopt on a read error.
std::optional<std::string_view> read_at_most(int fd, char* buffer, std::size_t size);

// One file at a time, named by the raw bytes of its path, read in consecutive chunks.
// The file run reads through this so that tests can put read faults where no disk would.
class chunk_reader {
public:
    virtual ~chunk_reader() = default;
    // Opens path for reading; false (nothing open) when it cannot be opened or is not a regular file.
    virtual bool open(const std::string& path) = 0;
    // The next chunk of the open file, valid until the next call: empty at its end, std::nullopt on a read error.
    virtual std::optional<std::string_view> next() = 0;
    // Closes the open file, if any.
    virtual void close() noexcept = 0;
    // Moves the open file to offset, where the next chunk begins; false when this reader
    // cannot, and whoever wants the bytes from there reads up to them.
    virtual bool seek(std::int64_t offset) {
        static_cast<void>(offset);
        return false;
    }
    // As next, but a reader that can keeps the chunk to at most bytes (never 0), so that
    // whoever needs only the head of what follows does not read a whole chunk for it.
    virtual std::optional<std::string_view> next_at_most(std::size_t bytes) {
        static_cast<void>(bytes);
        return next();
    }
};

// Reads one regular file with POSIX reads in chunks of a fixed size, so that a file of
// any size is read with the same small buffer.
class file_reader final : public chunk_reader {
public:
    static constexpr std::size_t k_chunk_size = std::size_t{1} << 20;

    file_reader();
    ~file_reader() override;
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;

    // Opens path for reading; false (nothing open) when it cannot be opened or is not a regular file.
    bool open(const std::string& path) override;
    // The next chunk of the open file: empty at its end, std::nullopt on a read error.
    std::optional<std::string_view> next() override;
    // Closes the open file, if any.
    void close() noexcept override;
    bool seek(std::int64_t offset) override;
    std::optional<std::string_view> next_at_most(std::size_t bytes) override;

private:
    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
};

// Reads a descriptor that is open already and may be no regular file (standard input, a
// pipe), in the same chunks as file_reader. It is read once, to its end, and never closed.
class stream_reader final : public chunk_reader {
public:
    explicit stream_reader(int fd);
    // Starts reading the descriptor; path only names it. False once it has been read.
    bool open(const std::string& path) override;
    // The next chunk: empty at the end of the stream, std::nullopt on a read error.
    std::optional<std::string_view> next() override;
    void close() noexcept override;

private:
    int m_fd;
    bool m_used = false;
    bool m_open = false;
    std::unique_ptr<char[]> m_buffer;
};
