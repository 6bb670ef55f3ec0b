/*
 * Answers modal calls at once from three queues, one for each kind. A call is recorded first and
 * then takes the front of its queue; when that is empty, qFail marks the running test as failed
 * and a value is still returned, so the calling code goes on.
 */
#include "tests/support/fake_modal_ui.h"

#include <QTest>

message_answer fake_modal_ui::show_message(QWidget*, const QString& text, const QString& title, message_icon icon,
                                           message_buttons buttons) {
    m_messages.push_back({text, title, icon, buttons});
    if (on_message) {
        // A copy: the call may show further boxes, which moves the record.
        const shown_message shown = m_messages.back();
        on_message(shown);
    }
    // Looked at only after on_message has run, so the callback can still script this box's answer.
    // A box opened inside the callback takes its answer first.
    if (m_message_answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted message box \"%1\": %2").arg(title, text)), __FILE__,
                     __LINE__);
        return buttons == message_buttons::yes_no ? message_answer::no : message_answer::ok;
    }
    const message_answer answer = m_message_answers.front();
    m_message_answers.pop_front();
    return answer;
}

std::optional<save_choice> fake_modal_ui::ask_save_path(QWidget*, const save_dialog_request& request) {
    m_save_requests.push_back(request);
    if (m_save_answers.empty()) {
        QTest::qFail("unscripted save dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    std::optional<save_choice> choice = std::move(m_save_answers.front());
    m_save_answers.pop_front();
    // A null filter comes from answer_save with a path alone.
    if (choice && choice->filter.isNull()) {
        choice->filter = request.filter;
    }
    return choice;
}

int fake_modal_ui::run_dialog(QDialog& dialog) {
    ++m_dialogs_shown;
    if (m_dialog_actions.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted dialog \"%1\"").arg(dialog.windowTitle())), __FILE__,
                     __LINE__);
        return QDialog::Rejected;
    }
    auto action = std::move(m_dialog_actions.front());
    // Removed before it runs, so a dialog opened by the action takes the next one.
    m_dialog_actions.pop_front();
    action(dialog);
    return dialog.result();
}
