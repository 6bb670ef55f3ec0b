#include "platform/save_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace {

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
    dialog.setNameFilter(request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about an existing file itself, and saves under exactly the name typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    list_every_file(dialog);
    if (!last_name.isEmpty()) {
        dialog.selectFile(last_name);
    }
}
