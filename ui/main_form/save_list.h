#pragma once

#include <QString>

#include <string_view>

// Full path of the file that the last successful Save As wrote; "" for none, and
// then Save asks for a file as Save As does.
extern QString g_save_path;

// The outcome of writing a list file; error is the reason, fit to show the user.
struct save_result {
    bool ok = false;
    QString error;
};

// True when a file exists at path (a folder is no file).
bool list_file_exists(const QString& path);

// Writes text to path in the locale's 8-bit encoding, without a byte-order mark.
// The text goes to a temporary file that then takes the place of the old one, so
// a failed write leaves the old file as it was; only where the folder cannot take
// a temporary file is a writable file written in place, and then only once the disk
// has room for the whole list. A read-only file, a device, a pipe or a socket is
// not replaced (replace_refusal). On failure, error is
// the system's reason, such as "No space left on device".
save_result write_list_file(const QString& path, const QString& text);
// The same write of bytes as they are: an export, UTF-8 in every locale.
save_result write_list_bytes(const QString& path, std::string_view bytes);
