/*
 * Turns the global address list into text for saving: one record for each address, or one for each
 * domain with its totals. export_list() walks g_emails and joins each entry to its origin by
 * index, while domain_table() groups the same entries into sorted rows that domains_text() then
 * prints. Both kinds of output share the escaping helpers, which repair UTF-8 before they quote
 * anything. The list must not change while either walk runs.
 */
#include "core/list_export.h"

#include "core/address_list.h"
#include "core/address_rules.h"
#include "core/ascii_case.h"
#include "core/utf8.h"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD"; // U+FFFD

// A lone "-" (standard input's name) is no formula to any spreadsheet.
bool looks_like_formula(std::string_view s) noexcept {
    return !s.empty() && s != "-" &&
           (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@' || s[0] == '\t' || s[0] == '\r');
}

// A field of the export's CSV: valid UTF-8, never read as a formula.
std::string export_field(std::string_view s) {
    std::string text = valid_utf8(s);
    // The apostrophe goes in before csv_field() so that it ends up inside any quotes: "=a,b"
    // becomes '=a,b and is then quoted for its comma.
    if (looks_like_formula(text)) {
        text.insert(text.begin(), '\'');
    }
    return csv_field(text);
}

std::string_view domain_of(std::string_view address) noexcept {
    // The last "@" is the divider, so an earlier one counts as part of the local part. The result
    // points into address and lives no longer than it does.
    const std::size_t at = address.rfind('@');
    return at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
}

} // namespace

export_format export_format_for(std::string_view file_name) noexcept {
    return iends_with(file_name, ".jsonl") ? export_format::jsonl : export_format::csv;
}

std::string valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8_length_at(s, i);
        if (n == 0) {
            // One bad byte gives one U+FFFD and the walk moves on by a single byte, so a valid
            // sequence right after it is still kept. The output can outgrow the reserve, as each
            // replacement takes three bytes.
            out.append(k_replacement);
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string csv_field(std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(s);
    }
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"') {
            // A quote inside a quoted field is doubled: a"b is written as "a""b".
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string json_string(std::string_view s) {
    const std::string text = valid_utf8(s);
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out.append(escape);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string export_list(export_format format) {
    std::string out;
    if (format == export_format::csv) {
        out.append("address,occurrences,files,first_source\r\n");
    }
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        const std::string& address = g_emails[i];
        // Empty entries give no record, but i still counts them, since origin_of() takes the
        // position in g_emails.
        if (address.empty()) {
            continue;
        }
        const address_origin o = origin_of(i);
        const std::string_view source = source_text(o.first_source);
        if (format == export_format::csv) {
            out.append(export_field(address)).push_back(',');
            out.append(std::to_string(o.occurrences)).push_back(',');
            out.append(std::to_string(o.files)).push_back(',');
            out.append(export_field(source)).append("\r\n");
        } else {
            out.append("{\"address\":").append(json_string(address));
            out.append(",\"occurrences\":").append(std::to_string(o.occurrences));
            out.append(",\"files\":").append(std::to_string(o.files));
            out.append(",\"first_source\":").append(json_string(source)).append("}\n");
        }
    }
    return out;
}

std::vector<domain_row> domain_table() {
    // One snapshot serves the whole table, so a change of rules midway cannot split a domain over
    // two keys.
    const std::shared_ptr<const address_rules> rules = current_address_rules();
    std::vector<domain_row> rows;
    absl::flat_hash_map<std::string, std::size_t> row_of;
    std::string key;
    for (std::size_t i = 0; i < g_emails.size(); ++i) {
        const std::string& address = g_emails[i];
        if (address.empty()) {
            continue;
        }
        if (rules) {
            rules::comparison_key(address, *rules, key);
            key.erase(0, key.size() - domain_of(key).size());
        } else {
            key = domain_of(address);
            std::transform(key.begin(), key.end(), key.begin(), lower_ascii);
        }
        // The map holds an index, not a pointer, because rows may move its elements as it grows.
        // rows.size() is the place the push below fills, so the two must stay together.
        const auto [it, fresh] = row_of.try_emplace(key, rows.size());
        if (fresh) {
            // The row shows the domain as its first address spells it; the folded key serves only
            // for grouping.
            rows.push_back({std::string(domain_of(address)), 0, 0});
        }
        domain_row& row = rows[it->second];
        ++row.addresses;
        row.occurrences += origin_of(i).occurrences;
    }
    // Rows with 3 addresses come before rows with 2, whatever their occurrences; among equals 5
    // occurrences precede 4, and the domain's bytes settle the rest.
    std::stable_sort(rows.begin(), rows.end(), [](const domain_row& a, const domain_row& b) {
        if (a.addresses != b.addresses) {
            return a.addresses > b.addresses;
        }
        if (a.occurrences != b.occurrences) {
            return a.occurrences > b.occurrences;
        }
        return a.domain < b.domain;
    });
    return rows;
}

std::string domains_text(const std::vector<domain_row>& rows, table_format format, std::string_view end_of_line) {
    std::string out;
    if (format == table_format::csv) {
        out.append("domain,addresses,occurrences\r\n");
    }
    for (const domain_row& row : rows) {
        const std::string addresses = std::to_string(row.addresses);
        const std::string occurrences = std::to_string(row.occurrences);
        switch (format) {
        case table_format::text:
            // Only this format uses end_of_line; the CSV and JSON Lines rows have fixed endings.
            out.append(row.domain).append("\t").append(addresses).append("\t").append(occurrences).append(end_of_line);
            break;
        case table_format::csv:
            out.append(export_field(row.domain)).append(",").append(addresses).append(",").append(occurrences);
            out.append("\r\n");
            break;
        case table_format::jsonl:
            out.append("{\"domain\":").append(json_string(row.domain));
            out.append(",\"addresses\":").append(addresses);
            out.append(",\"occurrences\":").append(occurrences).append("}\n");
            break;
        }
    }
    return out;
}
