#include "ui/main_form/save_list.h"

#include <QFileInfo>
#include <QSaveFile>

QString g_save_path;

namespace {

// The permission bits decide, not access(): root may write anything, yet a file
// that nobody may write is meant to stay as it is.
bool is_read_only(const QFileInfo& file) {
    constexpr QFileDevice::Permissions any_write =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(file.permissions() & any_write) || !file.isWritable();
}

} // namespace

bool list_file_exists(const QString& path) {
    return QFileInfo(path).isFile();
}

save_result write_list_file(const QString& path, const QString& text) {
    const QFileInfo target(path);
    if (target.isFile() && is_read_only(target)) {
        return {false, QStringLiteral("The file is read-only.")};
    }
    QSaveFile file(path);
    // The normal path writes a temporary file beside the target and swaps it in, so a
    // failed write leaves the old list whole. That needs a folder the user may write to;
    // a writable file in a folder that the user may not write to could otherwise not be
    // saved at all, so there the file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, file.errorString()};
    }
    const QByteArray bytes = text.toLocal8Bit();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit()) {
        return {false, file.errorString()};
    }
    return {true, QString()};
}
