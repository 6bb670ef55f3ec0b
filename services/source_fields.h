#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// What the main window and its two source dialogs hand each other, and the texts of the
// two source fields.
//
// File-selection text (the box tf): entries, each followed by ", ".
// Joined list (the Files & File Types dialog's answer): entries with one "!" between two
// of them. A file name may itself hold "!", so an entry's own "!" and "\" travel as "\!"
// and "\\"; every other entry reads as plain "!"-joined text.

// The folder: the Choose Folder dialog's answer, and the folder handed to the Files dialog.
extern QString g_folder_path;
// The file-selection text handed to the Files & File Types dialog.
extern QString g_patterns_text;
// The Files & File Types dialog's answer, a joined list; "" for none.
extern QString g_selected_patterns;

// True when one piece of the file-selection text a, split at every ", ", equals b.
bool selection_found(const QString& a, const QString& b);

// The file-selection text for a dialog answer: its entries in order, each once, each
// followed by ", ".
QString file_selection_from_answer(const QString& answer);

// The entries of a file-selection text: its last two characters dropped, whatever they
// are, and the rest split at every ", "; std::nullopt when the text is shorter than 2
// characters, no entry when it has exactly 2. Every reader of the text goes through this.
std::optional<QStringList> selection_entries(const QString& tf);

// The entries that prefill the Files & File Types dialog: those of selection_entries, none
// for a text too short to hold one.
QStringList prefill_entries(const QString& patterns_text);

// The entries of a file-selection text for a file run, as path bytes; std::nullopt when
// the text is shorter than 2 characters (the run then does nothing at all).
std::optional<std::vector<std::string>> file_entries(const QString& tf);

// The entries joined into one joined list; "" for no entries.
QString join_entries(const QStringList& entries);

// The entries of a joined list, empty ones kept; none for "".
QStringList split_joined(const QString& joined);

// True when one entry of the joined list a equals b.
bool joined_found(const QString& a, const QString& b);

// The entries that adding items to the selection entries brings in: the items, in order, that
// are neither empty nor among entries nor met earlier among items.
QStringList entries_to_add(const QStringList& entries, const QStringList& items);

// The type patterns for a folder's file names: "*.*", then "*." and the extension (the
// text after the last ".") for each distinct extension, in the order the names first
// show it. Names without "." give none.
QStringList file_types(const QStringList& names);
