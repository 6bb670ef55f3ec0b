#include "ui/main_form/main_form.h"

#include "core/address_list.h"
#include "pipeline/event_pump.h"
#include "pipeline/file_listing.h"
#include "pipeline/file_run.h"
#include "services/source_fields.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>

#include <utility>

namespace {

// What the window's handlers have asked of the run in progress: Esc and closing set
// stop, closing also sets closing, Exit sets ended.
struct run_requests {
    const bool& stop;
    const bool& closing;
    const bool& ended;
};

// The run's view of the window: the source fields as they stand at each entry, the
// pump, the requests of the handlers and the status bar for the progress.
class window_host final : public file_run_host {
public:
    window_host(const QCheckBox& cs, const QLineEdit& tfo, event_pump& pump, QStatusBar& sb, run_requests requests)
        : m_cs(cs), m_tfo(tfo), m_pump(pump), m_sb(sb), m_requests(requests) {}
    bool sub_folders() override { return m_cs.isChecked(); }
    std::string folder() override { return QFile::encodeName(m_tfo.text()).toStdString(); }
    void pump() override { m_pump.pump(); }
    bool stop_requested() override { return m_requests.stop; }
    // The window closing or Exit: the program is ending, so no file is worth finishing.
    bool abandon_requested() override { return m_requests.closing || m_requests.ended; }
    void progress(std::int32_t files_read, const std::string& path) override {
        m_sb.showMessage(QStringLiteral("%1 files read. Reading %2")
                             .arg(files_read)
                             .arg(QFile::decodeName(QByteArray::fromStdString(path))));
    }

private:
    const QCheckBox& m_cs;
    const QLineEdit& m_tfo;
    event_pump& m_pump;
    QStatusBar& m_sb;
    run_requests m_requests;
};

} // namespace

std::vector<std::string> main_form::get_matched_files(const std::string& start_dir, const std::string& pattern) {
    return ::get_matched_files(start_dir, pattern);
}

void main_form::get_matched_files_r(const std::string& start_dir, const std::string& pattern) {
    ::get_matched_files_r(start_dir, pattern, m_services.pump);
}

void main_form::cex_click() {
    // The run lets events through, and a second run from the pump would only walk the
    // same tree again inside the first; a click pressed during a run that the user has
    // since stopped must not start the whole run again.
    const bool pressed_in_run = std::exchange(m_cex_pressed_in_run, false);
    if (m_file_run_active || pressed_in_run) {
        return;
    }
    const std::optional<std::vector<std::string>> entries = file_entries(m_tf->text());
    if (!entries) {
        return;
    }
    m_file_run_active = true;
    m_file_run_stop = false;
    window_host host(*m_cs, *m_tfo, m_services.pump, *m_sb, {m_file_run_stop, m_close_after_run, m_ended});
    const file_run_result r = run_file_extraction(*entries, m_te_box, host);
    m_file_run_active = false;

    move_caret_to_end();
    set_status(QString::fromStdString(status_summary(r.found, r.added, g_total)));
    if (m_close_after_run) {
        m_close_after_run = false;
        close();
    }
}

// The run in progress still stands in this window's frames: the window closes only once
// the run has dropped the file it reads and returned.
void main_form::closeEvent(QCloseEvent* event) {
    if (m_file_run_active) {
        m_file_run_stop = true;
        m_close_after_run = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
