/*
 * Translates address rules to and from settings text. Loading and storing walk the same table of
 * keys and member pointers, so both sides agree on each flag's key; the exclusions travel apart
 * from it, as one text.
 */
#include "services/rules_settings.h"

#include "services/settings_store.h"

#include <QString>
#include <QStringList>

#include <array>

namespace {

const QString k_section = QStringLiteral("rules");
const QString k_exclusions = QStringLiteral("exclusions");

struct flag_key {
    const char* key;
    bool address_rules::*flag;
};

constexpr std::array<flag_key, 6> k_flags{{
    {"modern_local_parts", &address_rules::modern_local_parts},
    {"international", &address_rules::international},
    {"real_domains", &address_rules::real_domains},
    {"trim", &address_rules::trim},
    {"ignore_case", &address_rules::ignore_case},
    {"written_out", &address_rules::written_out},
}};

} // namespace

address_rules load_address_rules(const settings_store& settings) {
    address_rules r;
    for (const flag_key& f : k_flags) {
        // Only the exact text "1" turns a rule on: a missing key, "0" or "true" all leave it off.
        r.*f.flag = settings.get(k_section, QLatin1String(f.key), QString()) == QLatin1String("1");
    }
    const QByteArray text = settings.get(k_section, k_exclusions, QString()).toUtf8();
    r.exclusions = rules::parse_exclusions(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return r;
}

bool store_address_rules(settings_store& settings, const address_rules& r) {
    bool stored = true;
    for (const flag_key& f : k_flags) {
        // set() stands before && so that it runs even after a failure: if the first key fails, the
        // rest are still written and the result stays false.
        stored = settings.set(k_section, QLatin1String(f.key), r.*f.flag ? QStringLiteral("1") : QStringLiteral("0")) &&
                 stored;
    }
    return settings.set(k_section, k_exclusions, exclusions_text(r)) && stored;
}

QString exclusions_text(const address_rules& r) {
    QStringList lines;
    for (const std::string& pattern : r.exclusions) {
        lines.append(QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size())));
    }
    // Patterns "a" and "b" give "a\nb", with no line break at the end; no patterns give an empty
    // text.
    return lines.join(QLatin1Char('\n'));
}
