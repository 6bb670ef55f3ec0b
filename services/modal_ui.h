#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QDialog;
class QWidget;

enum class message_icon { none, information, error };
enum class message_buttons { ok, yes_no };
enum class message_answer { ok, yes, no };

// What the save dialog is set up with before every showing.
struct save_dialog_request {
    QString title;        // window title
    QString filter;       // the filter entry chosen at first, e.g. "All Files (*.*)"
    QString start_folder; // folder the dialog opens in
    // Entries offered after filter. With none, filter stands for every file, whatever its pattern.
    QStringList more_filters = {};
};

// What the user chose in the save dialog.
struct save_choice {
    QString path;   // the full path
    QString filter; // the filter entry in force when the dialog was accepted
};

// Every modal interaction of the program goes through this seam, so that tests
// answer it from a script and nothing ever blocks on a real modal loop.
class modal_ui {
public:
    virtual ~modal_ui() = default;
    // Shows a message box and returns the button chosen.
    virtual message_answer show_message(QWidget* owner, const QString& text, const QString& title, message_icon icon,
                                        message_buttons buttons) = 0;
    // Shows the save dialog; the chosen full path and filter, or nothing when the user cancelled.
    virtual std::optional<save_choice> ask_save_path(QWidget* owner, const save_dialog_request& request) = 0;
    // Shows dialog modally and returns its result code (QDialog::Accepted or Rejected).
    virtual int run_dialog(QDialog& dialog) = 0;
};

// Qt's own message boxes, file dialog and QDialog::exec().
class qt_modal_ui final : public modal_ui {
public:
    message_answer show_message(QWidget* owner, const QString& text, const QString& title, message_icon icon,
                                message_buttons buttons) override;
    std::optional<save_choice> ask_save_path(QWidget* owner, const save_dialog_request& request) override;
    int run_dialog(QDialog& dialog) override;

private:
    // The dialog keeps the name chosen at its last use under the same title: Export does not
    // offer the name of the last saved list, nor Save As that of the last export.
    std::map<QString, QString> m_last_names;
};
