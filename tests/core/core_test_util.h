#pragma once

// Small helpers shared by the core tests: readable failure output and seeded text.

#include "core/email_batch.h"

#include <QString>
#include <QStringList>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace core_test {

// One line naming every element, so a failed comparison shows both lists whole.
inline QString describe(const std::vector<std::string>& list) {
    QStringList parts;
    for (const std::string& s : list) {
        parts << QString::fromStdString(s);
    }
    return QString::number(list.size()) + QStringLiteral(": [") + parts.join(QStringLiteral("] [")) +
           QStringLiteral("]");
}

inline std::vector<std::string> to_vector(const email_batch& batch) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        list.emplace_back(batch[i]);
    }
    return list;
}

inline std::vector<std::string> to_vector(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& s : list) {
        result.push_back(s.toStdString());
    }
    return result;
}

inline std::u16string to_u16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// A random text over units; units listed twice are drawn twice as often.
template <class C>
std::basic_string<C> random_text(std::mt19937& rng, std::basic_string_view<C> units, std::size_t max_length) {
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<std::size_t> pick(0, units.size() - 1);
    std::basic_string<C> text(length(rng), C());
    for (C& c : text) {
        c = units[pick(rng)];
    }
    return text;
}

} // namespace core_test
