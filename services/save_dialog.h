#pragma once

#include "services/modal_ui.h"

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// Makes dialog the program's save dialog: title, one filter, start folder, no question
// about existing files, no extension added, and last_name ("" for none) chosen.
void set_up_save_dialog(QFileDialog& dialog, const save_dialog_request& request, const QString& last_name);

// Sets up a save dialog as above, runs it through exec (QDialog::exec in the program; a
// test accepts it without a modal loop) and returns the chosen full path, or nothing
// when the user cancelled. The dialog's own history file is kept out of the user's
// configuration folder: the program writes no file of its own but the lists and its settings.
std::optional<QString> run_save_dialog(QWidget* owner, const save_dialog_request& request, const QString& last_name,
                                       const std::function<int(QFileDialog&)>& exec);
