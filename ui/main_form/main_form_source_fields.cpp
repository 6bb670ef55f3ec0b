#include "ui/main_form/main_form.h"

#include "controls/folder_list.h"
#include "services/modal_ui.h"
#include "services/source_fields.h"
#include "ui/files_form/files_form.h"
#include "ui/folder_form/folder_form.h"

#include <QLineEdit>

void main_form::cfo_click() {
    folder_form dialog(m_services.settings, this);
    // Only OK answers; closing by the frame leaves g_folder_path as it was, which is no answer.
    if (m_services.ui.run_dialog(dialog) != QDialog::Accepted || g_folder_path.isEmpty()) {
        return;
    }
    set_folder_text(g_folder_path);
}

void main_form::set_folder_text(const QString& folder) {
    const QString kept = m_tfo->text();
    m_tfo->setText(folder);
    if (folder != kept) {
        m_tf->setText(QString());
    }
}

void main_form::cf_click() {
    const QString folder = m_tfo->text();
    if (folder.isEmpty()) {
        m_services.ui.show_message(this, tr("You haven't entered a folder path yet."), tr("Error"), message_icon::error,
                                   message_buttons::ok);
        return;
    }
    if (!folder_exists(folder)) {
        m_services.ui.show_message(this, tr("%1 doesn't exist.").arg(folder), tr("Error"), message_icon::error,
                                   message_buttons::ok);
        return;
    }
    g_patterns_text = m_tf->text();
    g_folder_path = folder;
    files_form dialog(m_services.ui, this);
    // Only OK answers; closing by the frame leaves an earlier answer behind, possibly for another folder.
    if (!dialog.loaded() || m_services.ui.run_dialog(dialog) != QDialog::Accepted || g_selected_patterns.isEmpty()) {
        return;
    }
    m_tf->setText(file_selection_from_answer(g_selected_patterns));
}

bool main_form::found(const QString& a, const QString& b) const {
    return selection_found(a, b);
}
