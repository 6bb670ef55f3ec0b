#include "ui/main_form/main_form.h"

#include "core/address_list.h"
#include "platform/event_pump.h"
#include "sources/file_listing.h"
#include "sources/file_run.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>

std::vector<std::string> main_form::get_matched_files(const std::string& start_dir, const std::string& pattern) {
    return ::get_matched_files(start_dir, pattern);
}

void main_form::get_matched_files_r(const std::string& start_dir, const std::string& pattern) {
    ::get_matched_files_r(start_dir, pattern, m_services.pump);
}

void main_form::cex_click() {
    // The run lets events through, and a second run from the pump would only walk the
    // same tree again inside the first.
    if (m_file_run_active) {
        return;
    }
    const std::optional<std::vector<std::string>> entries = file_entries(m_tf->text());
    if (!entries) {
        return;
    }

    // The run's view of this window: the source fields as they stand at each entry.
    class window_host final : public file_run_host {
    public:
        explicit window_host(main_form& form) : m_form(form) {}
        bool sub_folders() override { return m_form.m_cs->isChecked(); }
        std::string folder() override { return QFile::encodeName(m_form.m_tfo->text()).toStdString(); }
        void pump() override { m_form.m_services.pump.pump(); }
        bool stop_requested() override { return m_form.m_file_run_stop || m_form.m_ended; }
        void progress(std::int32_t files_read, const std::string& path) override {
            m_form.set_status(QStringLiteral("%1 files read. Reading %2")
                                  .arg(files_read)
                                  .arg(QFile::decodeName(QByteArray::fromStdString(path))));
        }

    private:
        main_form& m_form;
    };

    m_file_run_active = true;
    m_file_run_stop = false;
    window_host host(*this);
    const file_run_result r = run_file_extraction(*entries, host);
    m_file_run_active = false;

    move_caret_to_end();
    set_status(QString::fromStdString(status_summary(r.found, r.added, g_total)));
    if (m_close_after_run) {
        m_close_after_run = false;
        close();
    }
}

// The run in progress still stands in this window's frames: the window closes only once
// the run has stopped and returned.
void main_form::closeEvent(QCloseEvent* event) {
    if (m_file_run_active) {
        m_file_run_stop = true;
        m_close_after_run = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
