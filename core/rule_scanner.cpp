#include "core/rule_scanner.h"

#include "core/domain_check.h"
#include "core/rule_chars.h"
#include "core/scan_core.h"
#include "core/written_forms.h"

#include <algorithm>
#include <cstring>

using written_forms::at_form;
using written_forms::at_kind;

namespace {

// A form's address needs no text further than this from where the form was found: one side
// of at most max_side bytes, the forms crossed on the way and a UTF-8 sequence or "%" beyond.
std::size_t window(std::size_t max_side) noexcept {
    return max_side + 3 * written_forms::k_max_form;
}

bool shapes_addresses(const address_rules& r) noexcept {
    return r.shapes();
}

void plain_extract(std::string_view text, email_batch& out, std::size_t max_side) {
    const char* data = text.data();
    scan_core::scan(data, data + text.size(), false, max_side, [&out](const char* first, const char* last) {
        out.push(std::string_view(first, static_cast<std::size_t>(last - first)));
    });
}

// One scan over [begin, end): the text a walk may read, with scratch space reused per address.
class engine {
public:
    engine(const char* begin, const char* end, const address_rules& rules, std::size_t max_side, email_batch& out,
           rule_scan::verdicts where)
        : m_begin(begin), m_end(end), m_rules(rules), m_max_side(max_side), m_out(out),
          m_verdicts(where == rule_scan::verdicts::in_scan) {}

    // Hands out the address of every form found at a candidate in [from, until).
    void run(const char* from, const char* until) {
        while (from < until) {
            const char* c =
                m_rules.written_out
                    ? written_forms::next_candidate(from, until, m_end)
                    : static_cast<const char*>(std::memchr(from, '@', static_cast<std::size_t>(until - from)));
            if (c == nullptr || c == until) {
                return;
            }
            at_form form{};
            if (*c == '@') {
                form = {c, c + 1, at_kind::sign};
                take(form);
            } else if (written_forms::match_at(m_begin, c, m_end, form)) {
                take(form);
            }
            from = c + 1;
        }
    }

private:
    // Sets m_domain from the text after the form; false when it is none or too long.
    bool walk_domain(const at_form& form) {
        m_domain.clear();
        const char* p = form.last;
        if (m_rules.real_domains && form.kind <= at_kind::reference) {
            if (const std::size_t n = domain_check::literal_length(p, m_end)) {
                return take_literal_domain(p, n);
            }
        }
        const bool spaced_allowed = form.kind >= at_kind::bracket;
        for (;;) {
            const char* s = p;
            p = domain_run_end(p, form);
            if (p == nullptr) {
                return false;
            }
            m_domain.append(s, p);
            bool spaced = false;
            const char* q = m_rules.written_out && p > s
                                ? written_forms::match_dot_forward(p, m_end, spaced_allowed, spaced)
                                : nullptr;
            if (q == nullptr || q == m_end || rule_chars::domain_char_at(q, m_end, m_rules) == 0) {
                break;
            }
            if (static_cast<std::size_t>(q - form.last) > m_max_side) {
                return false;
            }
            m_domain.push_back('.');
            m_written_dot = true;
            m_spaced = m_spaced || spaced;
            p = q;
        }
        if (m_rules.trim) {
            trim_domain_end();
        }
        return domain_starts_well(form);
    }

    // An address literal ("[192.0.2.1]") of n bytes at p is the whole domain, when it fits a side.
    bool take_literal_domain(const char* p, std::size_t n) {
        if (n > m_max_side) {
            return false;
        }
        m_domain.assign(p, n);
        m_literal = true;
        return true;
    }

    // Under the trim rule a domain ends in neither "." nor "-": they close the sentence, not the address.
    void trim_domain_end() {
        while (!m_domain.empty() && (m_domain.back() == '.' || m_domain.back() == '-')) {
            m_domain.pop_back();
        }
    }

    // The end of the run of domain characters that starts at p; nullptr when the domain grows
    // too long on the way.
    const char* domain_run_end(const char* p, const at_form& form) const noexcept {
        while (p < m_end) {
            p = scan_core::run_end(p, std::min(m_end, form.last + m_max_side + 1));
            if (static_cast<std::size_t>(p - form.last) > m_max_side) {
                return nullptr;
            }
            if (p == m_end) {
                break;
            }
            const std::size_t n = rule_chars::domain_char_at(p, m_end, m_rules);
            if (n == 0) {
                break;
            }
            p += n;
            if (static_cast<std::size_t>(p - form.last) > m_max_side) {
                return nullptr;
            }
        }
        return p;
    }

    // After a written-out "@" a domain starts with a letter or digit: "items[at].name" is code.
    bool domain_starts_well(const at_form& form) const noexcept {
        return !m_domain.empty() && (form.kind == at_kind::sign || static_cast<unsigned char>(m_domain[0]) >= 0x80 ||
                                     rule_chars::is_ascii_alnum(static_cast<unsigned char>(m_domain[0])));
    }

    // The start of the run of local characters that ends at q; nullptr when it is too long.
    const char* run_start(const char* q, const at_form& form) const noexcept {
        bool letter = false;
        while (q > m_begin) {
            // Plain characters sixteen at a time; only the others take the careful step.
            const char* bound =
                form.first - std::min<std::size_t>(m_max_side + 1, static_cast<std::size_t>(form.first - m_begin));
            q = scan_core::run_start(q, std::max(bound, m_begin));
            if (static_cast<std::size_t>(form.first - q) > m_max_side) {
                return nullptr;
            }
            if (q == m_begin) {
                break;
            }
            const std::size_t n = rule_chars::local_char_before(m_begin, q, m_rules, letter);
            if (n == 0) {
                break;
            }
            q -= n;
            if (static_cast<std::size_t>(form.first - q) > m_max_side) {
                return nullptr;
            }
        }
        return q;
    }

    // Sets m_local from the text before the form, its pieces joined by "."; false when it is
    // none or too long.
    bool walk_local(const at_form& form) {
        m_pieces.clear();
        const bool spaced_allowed = form.kind >= at_kind::bracket;
        const char* q = form.first;
        const char* s = nullptr;
        for (;;) {
            s = run_start(q, form);
            if (s == nullptr) {
                return false;
            }
            if (s == q) {
                break;
            }
            m_pieces.push_back({s, q});
            bool spaced = false;
            bool letter = false;
            const char* r =
                m_rules.written_out ? written_forms::match_dot_backward(m_begin, s, spaced_allowed, spaced) : nullptr;
            if (r == nullptr || r == m_begin || rule_chars::local_char_before(m_begin, r, m_rules, letter) == 0) {
                break;
            }
            if (static_cast<std::size_t>(form.first - r) > m_max_side) {
                return false;
            }
            m_spaced = m_spaced || spaced;
            q = r;
        }
        if (m_pieces.empty()) {
            return false;
        }
        join_local_pieces();
        const char before = s > m_begin ? s[-1] : '\0';
        const std::size_t k = rule_chars::local_start(m_local, before, m_rules);
        m_local.erase(0, k);
        return !m_local.empty();
    }

    // m_local from m_pieces, found from the "@" backwards, in the text's order and joined by ".".
    void join_local_pieces() {
        m_local.clear();
        for (std::size_t i = m_pieces.size(); i-- > 0;) {
            m_local.append(m_pieces[i].first, m_pieces[i].second);
            if (i != 0) {
                m_local.push_back('.');
            }
        }
    }

    void take(const at_form& form) {
        m_written_dot = false;
        m_spaced = false;
        m_literal = false;
        if (!walk_local(form) || !walk_domain(form)) {
            return;
        }
        // The spaced words are everywhere in prose; only a domain that exists makes them an address.
        const bool word = form.kind == at_kind::word || m_spaced;
        if (form.kind == at_kind::word && !m_written_dot) {
            return;
        }
        if (m_rules.real_domains && m_local.size() > 64) {
            return;
        }
        if (((m_verdicts && m_rules.real_domains) || word) && !m_literal && !domain_check::is_real_domain(m_domain)) {
            return;
        }
        if (!m_verdicts || m_rules.exclusions.empty()) {
            m_out.push(m_local, std::string_view("@"), m_domain);
            return;
        }
        m_address.assign(m_local);
        m_address.push_back('@');
        m_address.append(m_domain);
        if (!rules::is_excluded(m_address, m_rules)) {
            m_out.push(m_address);
        }
    }

    const char* m_begin;
    const char* m_end;
    const address_rules& m_rules;
    std::size_t m_max_side;
    email_batch& m_out;
    bool m_verdicts; // the real-domain check of an "@" address and the exclusions are taken here
    std::vector<std::pair<const char*, const char*>> m_pieces; // local pieces, right to left
    std::string m_local;
    std::string m_domain;
    std::string m_address;
    bool m_written_dot = false; // the domain has a written-out dot
    bool m_spaced = false;      // a spaced " dot " took part
    bool m_literal = false;     // the domain is an address literal
};

void drop_excluded(email_batch& batch, std::size_t from, const address_rules& r, email_batch& out) {
    for (std::size_t i = from; i < batch.size(); ++i) {
        if (!rules::is_excluded(batch[i], r)) {
            out.push(batch[i]);
        }
    }
}

} // namespace

namespace rule_scan {

void extract(std::string_view text, const address_rules& rules, email_batch& out, std::size_t max_side,
             verdicts where) {
    if (!shapes_addresses(rules)) {
        if (rules.exclusions.empty() || where == verdicts::at_merge) {
            plain_extract(text, out, max_side);
            return;
        }
        email_batch all;
        plain_extract(text, all, max_side);
        drop_excluded(all, 0, rules, out);
        return;
    }
    const char* data = text.data();
    if (data == nullptr) {
        return;
    }
    engine(data, data + text.size(), rules, max_side, out, where).run(data, data + text.size());
}

std::vector<std::string> extract(std::string_view text, const address_rules& rules) {
    email_batch batch;
    extract(text, rules, batch);
    std::vector<std::string> list;
    list.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        list.emplace_back(batch[i]);
    }
    return list;
}

} // namespace rule_scan

rule_chunk_scanner::rule_chunk_scanner(address_rules rules, std::size_t max_side, rule_scan::verdicts where)
    : m_rules(std::move(rules)), m_max_side(max_side), m_shapes(shapes_addresses(m_rules)),
      m_excludes(where == rule_scan::verdicts::in_scan && !m_rules.exclusions.empty()), m_where(where),
      m_plain(max_side) {}

void rule_chunk_scanner::keep_unexcluded(email_batch& out) {
    drop_excluded(m_plain_out, 0, m_rules, out);
    m_plain_out.clear();
}

// A candidate is settled once a whole window of text follows it; the text a window before the
// first unsettled one is no longer needed and goes.
void rule_chunk_scanner::feed(std::string_view chunk, email_batch& out) {
    if (!m_shapes) {
        m_plain.feed(chunk, m_excludes ? m_plain_out : out);
        keep_unexcluded(out);
        return;
    }
    m_text.append(chunk);
    const std::size_t w = window(m_max_side);
    if (m_text.size() < w || m_text.size() - w <= m_next) {
        return;
    }
    const std::size_t until = m_text.size() - w;
    const char* data = m_text.data();
    engine(data, data + m_text.size(), m_rules, m_max_side, out, m_where).run(data + m_next, data + until);
    m_next = until;
    // Dropping only once twice the window has gone by keeps the moves rare when chunks are small.
    if (m_next > 2 * w) {
        const std::size_t drop = m_next - w;
        m_text.erase(0, drop);
        m_next -= drop;
    }
}

void rule_chunk_scanner::finish(email_batch& out) {
    if (!m_shapes) {
        m_plain.finish(m_excludes ? m_plain_out : out);
        keep_unexcluded(out);
        return;
    }
    const char* data = m_text.data();
    engine(data, data + m_text.size(), m_rules, m_max_side, out, m_where).run(data + m_next, data + m_text.size());
    reset();
}

void rule_chunk_scanner::reset() noexcept {
    m_plain.reset();
    m_plain_out.clear();
    m_text.clear();
    m_next = 0;
}
