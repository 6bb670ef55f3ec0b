/*
 * Runs the program's modal dialogs through Qt, translating its own enums to Qt's and the button
 * pressed back again. Each call blocks in exec() until the user answers; the only state kept
 * between calls is the last save name for each dialog title.
 */
#include "services/modal_ui.h"

#include "services/save_dialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QMessageBox::Icon to_qt(message_icon icon) {
    switch (icon) {
    case message_icon::information:
        return QMessageBox::Information;
    case message_icon::error:
        return QMessageBox::Critical;
    case message_icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// The program's texts break lines with CR LF; a label wants one line break per line.
QString for_label(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

message_answer qt_modal_ui::show_message(QWidget* owner, const QString& text, const QString& title, message_icon icon,
                                         message_buttons buttons) {
    QMessageBox box(to_qt(icon), title, for_label(text), QMessageBox::NoButton, owner);
    // Keeps Qt from guessing rich text, so a message holding "<b>" shows those characters as they
    // are.
    box.setTextFormat(Qt::PlainText);
    if (buttons == message_buttons::yes_no) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Leaving the box with Escape counts as no, although Enter gives yes.
        return box.exec() == QMessageBox::Yes ? message_answer::yes : message_answer::no;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return message_answer::ok;
}

std::optional<save_choice> qt_modal_ui::ask_save_path(QWidget* owner, const save_dialog_request& request) {
    // A title's first use inserts an empty name, which preselects nothing. Cancelling leaves the
    // earlier name in place.
    QString& last_name = m_last_names[request.title];
    std::optional<save_choice> choice =
        run_save_dialog(owner, request, last_name, [](QFileDialog& dialog) { return dialog.exec(); });
    if (choice) {
        last_name = QFileInfo(choice->path).fileName();
    }
    return choice;
}

int qt_modal_ui::run_dialog(QDialog& dialog) {
    return dialog.exec();
}
