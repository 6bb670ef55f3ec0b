// Apart from main_form.cpp, which builds the window and places its controls: what
// the user runs from it changes with the list's rules, not with the window's design.
#include "ui/main_form/main_form.h"

#include "core/address_list.h"
#include "core/module1.h"
#include "services/clipboard.h"
#include "services/clipboard_run.h"
#include "services/modal_ui.h"
#include "services/status_text.h"
#include "ui/main_form/save_list.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

// One message with line breaks, so that a translation can break its own lines where its words fall.
QString about_text() {
    const QString crlf = QStringLiteral("\r\n");
    QString text =
        QCoreApplication::translate("main_form", "This program is written to rival another commercial program\n"
                                                 "written in the year 1999. I purposely wrote this program to\n"
                                                 "look identical to theirs just for kicks. The functions are\n"
                                                 "simple: It extracts email addresses from a set of files\n"
                                                 "or from Clipboard. After you do Ctrl-C you can do Ctrl-V\n"
                                                 "in the program to automatically extract email addresses\n"
                                                 "and put them in the text box. There are some other nifty\n"
                                                 "functions; you just need to click around to find out.");
    text.replace(QLatin1Char('\n'), crlf);
    return text + crlf.repeated(4) +
           QCoreApplication::translate("main_form", "Ozra Email Address Extractor, version %1")
               .arg(QStringLiteral(OZRA_VERSION));
}

} // namespace

void main_form::ce_click() {
    run_text_extraction(clipboard_addresses(m_services.clip));
}

void main_form::run_text_extraction(const email_batch& emails) {
    std::int32_t found = 0;
    std::int32_t added = 0;
    const std::uint64_t left_out_before = left_out_count();
    add_emails(emails, found, added);
    move_caret_to_end();
    set_status(status_summary_text(found, added, g_total, left_out_count() - left_out_before));
}

void main_form::add_emails(const email_batch& emails, std::int32_t& found, std::int32_t& added) {
    ::add_emails(m_te_box, emails, found, added);
}

void main_form::me2_click() {
    ce_click();
}

void main_form::mn_click() {
    new_list(m_te_box);
    set_status(QString());
}

void main_form::mc_click() {
    m_te_box.flush();
    // The list is UTF-8 (ASCII unless the international rule let other letters in).
    const std::string bytes = copy_text(g_emails);
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    m_services.clip.clear();
    m_services.clip.set_text(text);
}

void main_form::mso_click() {
    sort_list(0);
}

void main_form::mso2_click() {
    sort_list(1);
}

void main_form::sort_list(int mode) {
    replace_emails(module1::sort_emails(g_emails, mode));
    display_all_emails(g_emails);
    set_status(total_status_text(g_total));
}

void main_form::display_all_emails(std::vector<std::string>& emails) {
    m_te_box.set_text({});
    // Each box stands over the lines written before its slot. Between two boxes the
    // slots go in as one piece: a line at a time would lay out the box a million times.
    const std::vector<std::string> pieces = display_pieces(emails);
    m_te_box.append_text(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        m_te_box.flush();
        m_services.ui.show_message(this, tr("it's !!!"), QStringLiteral("ozra_email_extractor"), message_icon::none,
                                   message_buttons::ok);
        m_te_box.append_text(pieces[i]);
    }
    m_te_box.flush();
    move_caret_to_end();
}

void main_form::msa_click() {
    if (g_save_path.isEmpty()) {
        msa2_click();
        return;
    }
    write_list(g_save_path);
}

void main_form::msa2_click() {
    g_save_path.clear();
    const save_dialog_request request{tr("Save to..."), tr("All Files (*.*)"), save_folder()};
    const std::optional<QString> path = ask_save_target(request, [](const save_choice& c) { return c.path; });
    // A path that was never written is not remembered: Save writes without asking, and
    // must not aim at a file the user has not once seen saved. With no path, the next
    // Save asks again.
    if (path && write_list(*path)) {
        g_save_path = *path;
    }
}

std::optional<QString> main_form::ask_save_target(const save_dialog_request& request,
                                                  const std::function<QString(const save_choice&)>& path_of) {
    for (;;) {
        const std::optional<save_choice> chosen = m_services.ui.ask_save_path(this, request);
        if (!chosen || chosen->path.isEmpty()) {
            return std::nullopt;
        }
        const QString path = path_of(*chosen);
        if (!list_file_exists(path) ||
            m_services.ui.show_message(this, tr("%1 exists, overwrite?").arg(path), tr("File Exists"),
                                       message_icon::none, message_buttons::yes_no) == message_answer::yes) {
            return path;
        }
    }
}

QString main_form::save_folder() const {
    return save_start_folder(m_services.folders, m_services.may_write ? m_services.may_write : may_write_folder);
}

bool main_form::write_list(const QString& path) {
    m_te_box.flush();
    return report_write(path, write_list_file(path, te_text(*m_te)));
}

bool main_form::report_write(const QString& path, const save_result& result) {
    // A save that fails without a word leaves the user believing the list is on disk,
    // and the list is lost when the program ends.
    if (!result.ok) {
        m_services.ui.show_message(this, tr("The list could not be saved to %1.\r\n%2").arg(path, result.error),
                                   tr("Error"), message_icon::error, message_buttons::ok);
    }
    return result.ok;
}

void main_form::ma_click() {
    m_services.ui.show_message(this, about_text(), tr("About"), message_icon::information, message_buttons::ok);
}

void main_form::mexit_click() {
    m_services.ui.show_message(this, tr("Thank you for using Ozra Email Address Extractor."), tr("Thank you"),
                               message_icon::information, message_buttons::ok);
    m_run.end_program();
    hide();
    if (m_services.end_program) {
        m_services.end_program();
    }
}
