#pragma once

#include "core/address_list.h"
#include "tests/support/fake_list_box.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// Merges each address as a file run would: found n times in a file of its own whose first
// source is source, files in the order given. The list's text box is not the window's: what
// is looked at is the list and its origins.
inline void found_in_files(const std::vector<std::tuple<std::string, std::uint32_t, std::string>>& rows) {
    fake_list_box box;
    std::int32_t found = 0;
    std::int32_t added = 0;
    std::vector<std::uint32_t> landed;
    for (const auto& [address, n, source] : rows) {
        email_batch batch;
        batch.push(address);
        const std::vector<std::string> texts{source};
        const std::vector<std::uint32_t> of_entry{0};
        add_emails(box, batch, n, merge_sources{texts, of_entry}, landed, found, added);
        count_found(landed[0], n, new_file_number());
    }
}
