#include "services/save_dialog.h"

#include "fs/dir_listing.h"
#include "services/path_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Qt's file dialog writes its history, last folder and view state to QtProject.conf in the
// user's settings folder when it closes. While this lives, Qt's per-user settings go to a
// scratch folder instead, removed with it. The program's own settings name their file
// outright and are not moved.
class scratch_user_settings {
public:
    scratch_user_settings() {
        // No folder can be made below a device, not even by root: the history is then lost.
        set_user_path(m_scratch.isValid() ? m_scratch.path() : QStringLiteral("/dev/null/settings"));
    }
    ~scratch_user_settings() { set_user_path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)); }
    scratch_user_settings(const scratch_user_settings&) = delete;
    scratch_user_settings& operator=(const scratch_user_settings&) = delete;

private:
    static void set_user_path(const QString& path) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }
    QTemporaryDir m_scratch;
};

// Qt's own dialog reads the pattern "*.*" literally, as a name with a dot in it, and
// would hide every file without an extension, the very files that Save As makes when
// the user types a bare name. The one filter is meant as "every file", so its list
// shows every name while the filter keeps the caption that the user knows.
void list_every_file(QFileDialog& dialog) {
    // The proxy is the dialog's own way into the model behind its views. A native
    // dialog has no such model, and the proxy then stays unused.
    auto* proxy = new QIdentityProxyModel(&dialog);
    dialog.setProxyModel(proxy);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    if (files == nullptr) {
        return;
    }
    const auto every_name = [files] { files->setNameFilters({QStringLiteral("*")}); };
    every_name();
    // Choosing the filter again in its box makes the dialog put "*.*" back first.
    QObject::connect(&dialog, &QFileDialog::filterSelected, files, every_name);
}

} // namespace

void set_up_save_dialog(QFileDialog& dialog, const save_dialog_request& request, const QString& last_name) {
    dialog.setWindowTitle(request.title);
    dialog.setDirectory(request.start_folder);
    dialog.setNameFilters(QStringList{request.filter} + request.more_filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about an existing file itself, and saves under exactly the name typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    if (request.more_filters.isEmpty()) {
        list_every_file(dialog);
    }
    if (!last_name.isEmpty()) {
        dialog.selectFile(last_name);
    }
}

std::optional<save_choice> run_save_dialog(QWidget* owner, const save_dialog_request& request, const QString& last_name,
                                           const std::function<int(QFileDialog&)>& exec) {
    // Declared first, so it outlives the dialog, which writes its settings as it is destroyed.
    const scratch_user_settings scratch;
    QFileDialog dialog(owner);
    set_up_save_dialog(dialog, request, last_name);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return save_choice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

QString save_start_folder(const save_folders& folders, const std::function<bool(const QString&)>& may_write) {
    // An empty folder is one that could not be read at start: never offered.
    for (const QString* folder : {&folders.program, &folders.at_start}) {
        if (!folder->isEmpty() && may_write(*folder)) {
            return *folder;
        }
    }
    return folders.home;
}

save_folders save_folders_now() {
    return {QCoreApplication::applicationDirPath(), QDir::currentPath(), QDir::homePath()};
}

bool may_write_folder(const QString& folder) {
    // access() asks as the user, root included, and knows a read-only mount; the permission
    // bits alone know neither.
    const std::string bytes = to_path_bytes(folder);
    return !folder.isEmpty() && is_folder(bytes) && ::access(bytes.c_str(), W_OK | X_OK) == 0;
}
