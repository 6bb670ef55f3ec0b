#pragma once

#include <cstddef>
#include <string_view>

// The hash the program's sets of addresses use: eight bytes a step with one multiply each, since
// addresses are short and a general string hash costs more than the probe it feeds. Seeded
// differently at each start, so a file cannot be made to collide on purpose.
std::size_t address_hash(std::string_view s) noexcept;

// address_hash as a hasher for absl's and the standard's containers of string_view keys.
struct address_hasher {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return address_hash(s); }
};
