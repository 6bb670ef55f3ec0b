/*
 * Finds the address around each "@" in a text, sorts addresses by user or server part, and keeps a
 * list without duplicates, all with plain loops. extract_emails joins the accepted candidates with
 * "!" and split_bang cuts them apart again, which works because "!" is no address character. The
 * scanning helpers count positions from 1, so one is subtracted at each access to the string.
 */
#include "tests/core/oracle.h"

namespace oracle {

namespace {

// The code of a character in the 8-bit character set; nothing beyond ASCII maps to
// one of the listed codes, so -1 stands for all of them.
int code_of(char16_t c) {
    return c < 128 ? static_cast<int>(c) : -1;
}

// "@" is not accepted, so a candidate ends at a neighbouring "@".
bool is_email_char(const std::u16string& c) {
    const int code = code_of(c[0]);
    if (code >= 97 && code <= 122) {
        return true;
    }
    if (code >= 65 && code <= 90) {
        return true;
    }
    if (code >= 48 && code <= 57) {
        return true;
    }
    if (code == 95 || code == 45 || code == 46) {
        return true;
    }
    return false;
}

// Mid(text, start, length) with a 1-based start.
std::u16string mid(const std::u16string& text, long start, long length) {
    // start must be at least 1, since 0 would wrap to a huge unsigned offset and make substr
    // throw.
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

// InStr(start, text, "@"): the 1-based position of the first "@" from start on, 0 for none.
long find_at(const std::u16string& text, long start) {
    for (long k = start; k <= static_cast<long>(text.size()); ++k) {
        if (text[static_cast<std::size_t>(k - 1)] == u'@') {
            return k;
        }
    }
    return 0;
}

std::vector<std::string> split_bang(const std::u16string& work) {
    std::vector<std::string> pieces;
    // Empty text gives no pieces at all, not a single empty one.
    if (work.empty()) {
        return pieces;
    }
    std::string piece;
    for (char16_t c : work) {
        if (c == u'!') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(static_cast<char>(c));
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::string key_of(const std::string& s, std::int32_t mode) {
    const std::size_t at = s.find('@');
    if (at == std::string::npos) {
        return std::string();
    }
    return mode == 0 ? s.substr(0, at + 1) : s.substr(at + 1);
}

bool is_in_list(const std::vector<std::string>& list, const std::string& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == s) {
            return true;
        }
    }
    return false;
}

} // namespace

std::u16string widen(const std::string& bytes) {
    std::u16string text;
    for (char b : bytes) {
        // Going through unsigned char keeps byte 0xE9 as U+00E9; a signed char would be extended
        // to U+FFE9.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(b)));
    }
    return text;
}

std::vector<std::string> extract_emails(const std::u16string& text, std::size_t max_side) {
    const long length = static_cast<long>(text.size());
    std::u16string work;
    long p = find_at(text, 1);
    while (p > 0) {
        long s = p - 1;
        while (s >= 1 && is_email_char(mid(text, s, 1))) {
            --s;
        }
        long e = p + 1;
        while (e <= length && is_email_char(mid(text, e, 1))) {
            ++e;
        }
        const std::u16string candidate = mid(text, s + 1, e - 1 - s);
        const auto user = static_cast<std::size_t>(p - 1 - s);
        const auto server = static_cast<std::size_t>(e - 1 - p);
        if (candidate.front() != u'@' && candidate.back() != u'@' && user <= max_side && server <= max_side) {
            work += candidate;
            work += u'!';
        }
        // The search goes on right after this "@" and not after e, so "a@b@c" gives both "a@b" and
        // "b@c".
        p = find_at(text, p + 1);
    }
    if (!work.empty() && work.back() == u'!') {
        work.pop_back();
    }
    return split_bang(work);
}

// Inserts each address into a table of fixed size in which an empty string marks a free slot.
// emails must hold at least one element.
std::vector<std::string> sort_emails(const std::vector<std::string>& emails, std::int32_t mode) {
    const std::size_t upper = emails.size() - 1;
    std::vector<std::string> sorted(emails.size(), std::string());
    for (std::size_t i = 0; i <= upper; ++i) {
        const std::string& t = emails[i];
        const std::string r = key_of(t, mode);
        std::size_t j = 0;
        std::string s = key_of(sorted[0], mode);
        // Stopping at an equal key puts the later address first: "a@x" and "b@x" sorted by server
        // come out as "b@x", "a@x".
        while (!(sorted[j].empty() || r <= s)) {
            ++j;
            s = key_of(sorted[j], mode);
        }
        if (!sorted[j].empty()) {
            // Moving from the end downwards copies each entry before it is overwritten.
            for (std::size_t k = upper; k >= j + 1; --k) {
                sorted[k] = sorted[k - 1];
            }
        }
        sorted[j] = t;
    }
    return sorted;
}

void address_list::add_emails(const std::vector<std::string>& scanned, std::int32_t& found, std::int32_t& added) {
    for (const std::string& address : scanned) {
        // Duplicates count as found but not as added. Both counters are raised and never reset
        // here, so the caller sets their starting values.
        ++found;
        if (is_in_list(emails, address)) {
            continue;
        }
        // A blank list holds one empty string, which the first address fills; each later one needs
        // a new slot.
        if (!emails[0].empty() || emails.size() - 1 != 0) {
            emails.emplace_back();
        }
        emails.back() = address;
        te += address + "\r\n";
        ++total;
        ++added;
    }
}

void address_list::new_list() {
    te.clear();
    total = 0;
    // The single empty string must be there, because add_emails reads emails[0] without checking
    // the size.
    emails.assign(1, std::string());
}

} // namespace oracle
