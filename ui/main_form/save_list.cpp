#include "ui/main_form/save_list.h"

#include "fs/atomic_file.h"
#include "fs/dir_listing.h"
#include "services/path_text.h"

#include <QCoreApplication>

#include <string_view>

namespace {

// fs gives its refusals in English; the translation finds each by that text.
[[maybe_unused]] constexpr const char* k_refusals[] = {
    QT_TRANSLATE_NOOP("save_list", "The file is a device."),
    QT_TRANSLATE_NOOP("save_list", "The file is not a regular file."),
    QT_TRANSLATE_NOOP("save_list", "The file is read-only."),
};

} // namespace

QString g_save_path;

bool list_file_exists(const QString& path) {
    return is_file(to_path_bytes(path));
}

save_result write_list_file(const QString& path, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return write_list_bytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

save_result write_list_bytes(const QString& path, std::string_view bytes) {
    // The command line's -o refuses the same files for the same reasons.
    if (const std::string refusal = replace_refusal(to_path_bytes(path)); !refusal.empty()) {
        return {false, QCoreApplication::translate("save_list", refusal.c_str())};
    }
    // QSaveFile is no use here: it keeps up to 16 KiB in a buffer and reports a commit whose
    // last flush failed as done, so on a full disk the old list became an empty file without
    // a word. Its direct-write fallback cut the old file before writing the new list.
    if (const int error = replace_file(to_path_bytes(path), bytes); error != 0) {
        return {false, QString::fromLocal8Bit(error_text(error))};
    }
    return {true, QString()};
}
