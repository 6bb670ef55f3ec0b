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

// What one input asks for: the rules, the two chunk sizes, the longest side and the text.
struct fuzz_case {
    address_rules rules;
    std::size_t small = 0;
    std::size_t large = 0;
    std::size_t max_side = 0;
    std::string bytes;
};

// The first byte picks the rules (one bit each), the second the chunk sizes (1 to 16 and
// 1 to 256 in turn), the third the longest side (the program's own, or 1 to 32 so that
// inputs reach it and the window the chunks keep); the rest is the text. A text with a
// newline-separated head "X:" uses that head's lines as exclusions.
fuzz_case read_case(const std::uint8_t* data, std::size_t size) {
    fuzz_case c;
    address_rules& r = c.rules;
    r.modern_local_parts = (data[0] & 1) != 0;
    r.international = (data[0] & 2) != 0;
    r.real_domains = (data[0] & 4) != 0;
    r.trim = (data[0] & 8) != 0;
    r.ignore_case = (data[0] & 16) != 0;
    r.written_out = (data[0] & 32) != 0;
    c.small = data[1] % 16 + 1U;
    c.large = data[1] + 1U;
    c.max_side = data[2] < 128 ? module1::k_max_address_side : data[2] % 32 + 1U;
    std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    if ((data[0] & 64) != 0) {
        const std::size_t split = text.find('\0');
        if (split != std::string_view::npos) {
            r.exclusions = rules::parse_exclusions(text.substr(0, split));
            text.remove_prefix(split + 1);
        }
    }
    c.bytes = std::string(text);
    return c;
}

// The scan of the whole text, every address of which obeys the rules and has a key to
// compare by.
std::vector<std::string> check_whole_scan(const fuzz_case& c) {
    email_batch whole_batch;
    rule_scan::extract(std::string_view(c.bytes), c.rules, whole_batch, c.max_side);
    const std::vector<std::string> whole = to_vector(whole_batch);
    for (const std::string& a : whole) {
        check(rules::satisfies(a, c.rules, c.max_side));
        check(!rules::comparison_key(a, c.rules).empty());
    }
    return whole;
}

// A scan that leaves the verdicts to the merge finds the same addresses and more: the merge's
// verdict (satisfies) takes out exactly what the scan that takes them found no place for.
void check_verdicts_at_merge(const fuzz_case& c, const std::vector<std::string>& whole) {
    email_batch lexical_batch;
    rule_scan::extract(std::string_view(c.bytes), c.rules, lexical_batch, c.max_side, rule_scan::verdicts::at_merge);
    std::vector<std::string> judged;
    for (const std::string& a : to_vector(lexical_batch)) {
        if (rules::satisfies(a, c.rules, c.max_side)) {
            judged.push_back(a);
        }
    }
    check(judged == whole);
}

// A scan in chunks of the small and the large size in turn finds what the whole scan finds.
void check_chunked_scan(const fuzz_case& c, const std::vector<std::string>& whole) {
    rule_chunk_scanner scanner(c.rules, c.max_side);
    email_batch out;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < c.bytes.size(); ++i) {
        const std::size_t n = std::min(i % 2 == 0 ? c.small : c.large, c.bytes.size() - pos);
        scanner.feed(std::string_view(c.bytes).substr(pos, n), out);
        pos += n;
    }
    scanner.finish(out);
    check(to_vector(out) == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const fuzz_case c = read_case(data, size);
    const std::vector<std::string> whole = check_whole_scan(c);
    check_verdicts_at_merge(c, whole);
    check_chunked_scan(c, whole);
    return 0;
}
