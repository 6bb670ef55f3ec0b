#pragma once

#include "services/modal_ui.h"

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// The folders that the save dialog's start folder is chosen from.
struct save_folders {
    QString program;  // the folder the program's own file is in
    QString at_start; // the working folder at the moment the program started
    QString home;     // the user's home folder
};

// The folder Save As opens in: the program's folder when may_write allows it (a build tree),
// else the folder the program was started in when may_write allows it, else home. An
// installed program lives in a folder such as /usr/bin that takes no list from its user.
QString save_start_folder(const save_folders& folders, const std::function<bool(const QString&)>& may_write);

// This process's folders: its file's folder, the working folder now and home. Read once at
// start, before anything can change the working folder.
save_folders save_folders_now();

// True when the user may make a file in folder: it is a folder they may both write and enter.
bool may_write_folder(const QString& folder);

// Makes dialog the program's save dialog: title, its filters (the first chosen), start folder,
// no question about existing files, no extension added, and last_name ("" for none) chosen.
void set_up_save_dialog(QFileDialog& dialog, const save_dialog_request& request, const QString& last_name);

// Sets up a save dialog as above, runs it through exec (QDialog::exec in the program; a
// test accepts it without a modal loop) and returns the chosen full path and filter, or nothing
// when the user cancelled. The dialog's own history file is kept out of the user's
// configuration folder: the program writes no file of its own but the lists and its settings.
std::optional<save_choice> run_save_dialog(QWidget* owner, const save_dialog_request& request, const QString& last_name,
                                           const std::function<int(QFileDialog&)>& exec);
