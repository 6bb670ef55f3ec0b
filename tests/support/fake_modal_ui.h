#pragma once

#include "services/modal_ui.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A scripted stand-in for every modal interaction. Each box, save dialog or
// dialog shown takes the next scripted answer of its kind; one shown without a
// scripted answer fails the running test (QTest::qFail) and answers as if cancelled.
class fake_modal_ui final : public modal_ui {
public:
    struct shown_message {
        QString text;
        QString title;
        message_icon icon;
        message_buttons buttons;
    };

    // Answers for message boxes, in order.
    void answer_message(message_answer answer) { m_message_answers.push_back(answer); }
    // Answers for the save dialog, in order: a path, or std::nullopt for Cancel. The filter
    // chosen is the one the dialog opens with.
    void answer_save(std::optional<QString> path) {
        m_save_answers.push_back(path ? std::optional<save_choice>(save_choice{*path, QString()}) : std::nullopt);
    }
    // An answer with the filter entry the user picked beside the path.
    void answer_save(const QString& path, const QString& filter) {
        m_save_answers.push_back(save_choice{path, filter});
    }
    // Called as each message box is shown, before it is answered: the test sees the
    // window as the user does while the box is in front of it.
    std::function<void(const shown_message&)> on_message;
    // Actions for dialogs shown with run_dialog, in order. The action drives the
    // dialog (fills it, clicks its buttons, closes it); the result code the dialog
    // then holds is returned.
    void answer_dialog(std::function<void(QDialog&)> action) { m_dialog_actions.push_back(std::move(action)); }

    const std::vector<shown_message>& messages() const { return m_messages; }
    const std::vector<save_dialog_request>& save_requests() const { return m_save_requests; }
    int dialogs_shown() const { return m_dialogs_shown; }
    // True when every scripted answer has been used.
    bool all_answers_used() const {
        return m_message_answers.empty() && m_save_answers.empty() && m_dialog_actions.empty();
    }
    void clear_record() {
        m_messages.clear();
        m_save_requests.clear();
        m_dialogs_shown = 0;
    }

    message_answer show_message(QWidget* owner, const QString& text, const QString& title, message_icon icon,
                                message_buttons buttons) override;
    std::optional<save_choice> ask_save_path(QWidget* owner, const save_dialog_request& request) override;
    int run_dialog(QDialog& dialog) override;

private:
    std::deque<message_answer> m_message_answers;
    std::deque<std::optional<save_choice>> m_save_answers; // a null filter: the request's first
    std::deque<std::function<void(QDialog&)>> m_dialog_actions;
    std::vector<shown_message> m_messages;
    std::vector<save_dialog_request> m_save_requests;
    int m_dialogs_shown = 0;
};
