#include "services/source_fields.h"

#include "services/path_text.h"

#include <QSet>

QString g_folder_path;
QString g_patterns_text;
QString g_selected_patterns;

namespace {

const QString k_entry_end = QStringLiteral(", ");
constexpr QChar k_joiner = u'!';
constexpr QChar k_escape = u'\\';

} // namespace

bool selection_found(const QString& a, const QString& b) {
    if (a.isEmpty()) {
        return false;
    }
    return a.split(k_entry_end).contains(b);
}

QString file_selection_from_answer(const QString& answer) {
    QString tf;
    // The pieces of tf as selection_found() splits it, kept as a set so that a long
    // answer is not split again for every item. Splitting tf gives the pieces of each
    // item written, plus the empty piece after the final ", ".
    QSet<QString> pieces;
    for (const QString& item : split_joined(answer)) {
        if (pieces.contains(item)) {
            continue;
        }
        tf += item + k_entry_end;
        for (const QString& piece : item.split(k_entry_end)) {
            pieces.insert(piece);
        }
        pieces.insert(QString());
    }
    return tf;
}

std::optional<QStringList> selection_entries(const QString& tf) {
    if (tf.size() < 2) {
        return std::nullopt;
    }
    const QString rest = tf.left(tf.size() - 2);
    if (rest.isEmpty()) {
        return QStringList();
    }
    return rest.split(k_entry_end, Qt::KeepEmptyParts);
}

QStringList prefill_entries(const QString& patterns_text) {
    return selection_entries(patterns_text).value_or(QStringList());
}

std::optional<std::vector<std::string>> file_entries(const QString& tf) {
    const std::optional<QStringList> entries = selection_entries(tf);
    if (!entries) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(entries->size()));
    for (const QString& entry : *entries) {
        paths.push_back(to_path_bytes(entry));
    }
    return paths;
}

QString join_entries(const QStringList& entries) {
    QString joined;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            joined += k_joiner;
        }
        for (const QChar c : entries[i]) {
            if (c == k_joiner || c == k_escape) {
                joined += k_escape;
            }
            joined += c;
        }
    }
    return joined;
}

QStringList split_joined(const QString& joined) {
    QStringList entries;
    if (joined.isEmpty()) {
        return entries;
    }
    QString entry;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar c = joined[i];
        if (c == k_escape && i + 1 < joined.size()) {
            entry += joined[++i];
        } else if (c == k_joiner) {
            entries.append(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    entries.append(entry);
    return entries;
}

bool joined_found(const QString& a, const QString& b) {
    return split_joined(a).contains(b);
}

QStringList entries_to_add(const QStringList& entries, const QStringList& items) {
    // Kept in a set so that adding a whole large folder stays linear.
    QSet<QString> held(entries.begin(), entries.end());
    QStringList added;
    for (const QString& item : items) {
        if (!item.isEmpty() && !held.contains(item)) {
            held.insert(item);
            added.append(item);
        }
    }
    return added;
}

QStringList file_types(const QStringList& names) {
    QStringList types{QStringLiteral("*.*")};
    QSet<QString> seen;
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0) {
            continue;
        }
        const QString extension = name.mid(dot + 1);
        // The extension is kept whole, "!" and all, and listed once: split at its "!", it
        // would give pieces such as "*.a" and "*.b" that name no file type of the folder.
        if (!seen.contains(extension)) {
            seen.insert(extension);
            types.append(QStringLiteral("*.") + extension);
        }
    }
    return types;
}
