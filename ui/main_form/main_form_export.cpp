// The list as others read it: the export to a file and the window of its domains.
#include "ui/main_form/main_form.h"

#include "core/list_export.h"
#include "services/modal_ui.h"
#include "ui/domains_form/domains_form.h"
#include "ui/main_form/save_list.h"

#include <QFileInfo>

#include <string_view>

namespace {

// The file an export writes for the user's choice: a name with no extension (no dot past its
// first character) gets that of the filter chosen, ".csv" or ".jsonl", since the dialog adds none
// of its own, a spreadsheet opens a file by its extension, and the name decides what it holds. A
// name with an extension stays as typed.
QString export_path(const save_choice& choice, const QString& csv_filter) {
    if (QFileInfo(choice.path).fileName().lastIndexOf(QLatin1Char('.')) > 0) {
        return choice.path;
    }
    return choice.path + (choice.filter == csv_filter ? QStringLiteral(".csv") : QStringLiteral(".jsonl"));
}

} // namespace

void main_form::mexport_click() {
    const QString csv = tr("CSV (*.csv)");
    const save_dialog_request request{tr("Export to..."), csv, save_folder(), {tr("JSON lines (*.jsonl)")}};
    const std::optional<QString> path =
        ask_save_target(request, [&csv](const save_choice& c) { return export_path(c, csv); });
    if (!path) {
        return;
    }
    const QByteArray name = QFileInfo(*path).fileName().toUtf8();
    const std::string text =
        export_list(export_format_for(std::string_view(name.constData(), static_cast<std::size_t>(name.size()))));
    // As after a save, the status bar keeps what it told before.
    report_write(*path, write_list_bytes(*path, text));
}

void main_form::mdomains_click() {
    if (m_domains == nullptr) {
        m_domains = new domains_form(m_services.clip, this);
    }
    m_domains->open_window();
}
