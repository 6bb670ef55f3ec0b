// libFuzzer target: the rule-aware scanner. No crash, every address it returns obeys the
// rules it ran under, a scan in chunks finds what the scan of the whole text finds, and the
// scan that leaves its verdicts to the merge finds the same once they are taken.

#include "core/address_rules.h"
#include "core/rule_scanner.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> to_vector(const email_batch& batch) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        list.emplace_back(batch[i]);
    }
    return list;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

// The first byte picks the rules (one bit each), the second the chunk sizes (1 to 16 and
// 1 to 256 in turn), the third the longest side (the program's own, or 1 to 32 so that
// inputs reach it and the window the chunks keep); the rest is the text. A text with a
// newline-separated head "X:" uses that head's lines as exclusions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    address_rules r;
    r.modern_local_parts = (data[0] & 1) != 0;
    r.international = (data[0] & 2) != 0;
    r.real_domains = (data[0] & 4) != 0;
    r.trim = (data[0] & 8) != 0;
    r.ignore_case = (data[0] & 16) != 0;
    r.written_out = (data[0] & 32) != 0;
    const std::size_t small = data[1] % 16 + 1U;
    const std::size_t large = data[1] + 1U;
    const std::size_t max_side = data[2] < 128 ? module1::k_max_address_side : data[2] % 32 + 1U;
    std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    if ((data[0] & 64) != 0) {
        const std::size_t split = text.find('\0');
        if (split != std::string_view::npos) {
            r.exclusions = rules::parse_exclusions(text.substr(0, split));
            text.remove_prefix(split + 1);
        }
    }
    const std::string bytes(text);

    email_batch whole_batch;
    rule_scan::extract(std::string_view(bytes), r, whole_batch, max_side);
    const std::vector<std::string> whole = to_vector(whole_batch);
    for (const std::string& a : whole) {
        check(rules::satisfies(a, r, max_side));
        check(!rules::comparison_key(a, r).empty());
    }

    // A scan that leaves the verdicts to the merge finds the same addresses and more: the merge's
    // verdict (satisfies) takes out exactly what the scan that takes them found no place for.
    email_batch lexical_batch;
    rule_scan::extract(std::string_view(bytes), r, lexical_batch, max_side, rule_scan::verdicts::at_merge);
    std::vector<std::string> judged;
    for (const std::string& a : to_vector(lexical_batch)) {
        if (rules::satisfies(a, r, max_side)) {
            judged.push_back(a);
        }
    }
    check(judged == whole);

    rule_chunk_scanner scanner(r, max_side);
    email_batch out;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < bytes.size(); ++i) {
        const std::size_t n = std::min(i % 2 == 0 ? small : large, bytes.size() - pos);
        scanner.feed(std::string_view(bytes).substr(pos, n), out);
        pos += n;
    }
    scanner.finish(out);
    check(to_vector(out) == whole);
    return 0;
}
