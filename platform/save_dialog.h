#pragma once

#include "platform/modal_ui.h"

#include <QString>

class QFileDialog;

// Makes dialog the program's save dialog: title, one filter, start folder, no question
// about existing files, no extension added, and last_name ("" for none) chosen.
void set_up_save_dialog(QFileDialog& dialog, const save_dialog_request& request, const QString& last_name);
