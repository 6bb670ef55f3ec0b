#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reads one regular file, named by the raw bytes of its path, in chunks of a fixed
// size, so that a file of any size is read with the same small buffer.
class file_reader {
public:
    static constexpr std::size_t k_chunk_size = std::size_t{1} << 20;

    file_reader();
    ~file_reader();
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;

    // Opens path for reading; false (nothing open) when it cannot be opened or is not a regular file.
    bool open(const std::string& path);
    // The next chunk of the open file: empty at its end, std::nullopt on a read error.
    std::optional<std::string_view> next();
    // Closes the open file, if any.
    void close() noexcept;

private:
    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
};
