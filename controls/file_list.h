#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// Order of names in the listings: letter case ignored, ties by character code.
bool name_less(const QString& a, const QString& b);

// Names (no folder part) of the files that match pattern_path: a folder, a separator and
// a wildcard pattern ("*" any run, "?" one character, letter case ignored, "*.*" every
// name). Separators in a row count as one. Hidden and system files are left out; names
// are sorted (letter case ignored, ties by character code); none when nothing matches
// or the folder cannot be read.
QStringList matching_files(const QString& pattern_path);

// The texts of list's entries, top to bottom; only those of the selected ones when selected_only.
QStringList list_texts(const QListWidget& list, bool selected_only = false);

// File1: the names of a folder's files, hidden and system ones left out, sorted by name.
// It is never shown.
class file_list final : public QListWidget {
    Q_OBJECT

public:
    explicit file_list(QWidget* parent = nullptr);

    // Lists the files of folder; none when it cannot be read.
    void set_path(const QString& folder);
    // The folder last listed: a public accessor of the control. The Files & File Types dialog
    // reads its folder from its path box (tbp), which also holds a folder not yet listed.
    QString path() const { return m_path; }
    // The names listed, in order.
    QStringList names() const;

private:
    QString m_path;
};
