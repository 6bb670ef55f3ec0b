#include "ui/main_form/main_form.h"

#include "core/address_list.h"
#include "documents/inside_reader.h"
#include "pipeline/event_pump.h"
#include "pipeline/file_listing.h"
#include "pipeline/file_run.h"
#include "services/path_text.h"
#include "services/source_fields.h"
#include "services/status_text.h"
#include "ui/main_form/run_progress_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStatusBar>

#include <memory>

namespace {

// The run's view of the window: the source fields as they stand at each entry, the
// pump, the requests of the handlers and the status bar for the progress.
class window_host final : public file_run_host {
public:
    window_host(const QCheckBox& cs, const QLineEdit& tfo, event_pump& pump, QStatusBar& sb,
                const file_run_state& state, run_progress_view& view)
        : m_cs(cs), m_tfo(tfo), m_pump(pump), m_sb(sb), m_state(state), m_view(view) {}
    bool sub_folders() override { return m_cs.isChecked(); }
    std::string folder() override { return to_path_bytes(m_tfo.text()); }
    void pump() override { m_pump.pump(); }
    void wait(std::chrono::milliseconds at_most) override { m_pump.wait(at_most); }
    void wake() override { m_pump.wake(); }
    bool sleeps() const noexcept override { return m_pump.sleeps(); }
    bool stop_requested() override { return m_state.stop_asked(); }
    bool abandon_requested() override { return m_state.abandon_asked(); }
    void progress(std::int32_t files_read, const std::string& path) override {
        m_sb.showMessage(QCoreApplication::translate("main_form", "%n files read. Reading %1", nullptr, files_read)
                             .arg(from_path_bytes(path)));
    }
    void progress_detail(const run_progress& p) override { m_view.show(p); }

private:
    const QCheckBox& m_cs;
    const QLineEdit& m_tfo;
    event_pump& m_pump;
    QStatusBar& m_sb;
    const file_run_state& m_state;
    run_progress_view& m_view;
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
    // same tree again inside the first.
    if (!m_run.take_click()) {
        return;
    }
    const std::optional<std::vector<std::string>> entries = file_entries(m_tf->text());
    if (!entries) {
        return;
    }
    m_run.begin();
    // The run's merges reach the box at most every 100 ms: each append lays the box out
    // afresh, and a list box appended at every merge would cost the run more than its reading.
    m_te_box.hold(true);
    const std::uint64_t left_out_before = left_out_count();
    const file_run_result r = run_files(*entries);
    const bool close_now = m_run.end();
    m_te_box.hold(false);

    move_caret_to_end();
    set_status(status_summary_text(r.found, r.added, g_total, left_out_count() - left_out_before));
    if (close_now) {
        close();
    }
}

file_run_result main_form::run_files(const std::vector<std::string>& entries) {
    // Stop is Esc by another way: it asks nothing of a run that has ended, and it is gone
    // before the summary, so no press of it can land after the run.
    run_progress_view view(*m_sb, [this] { m_run.ask_stop(); });
    m_progress = &view;
    window_host host(*m_cs, *m_tfo, m_services.pump, *m_sb, m_run, view);
    const file_run_result r = run_file_extraction(entries, m_te_box, host, run_options());
    m_progress = nullptr;
    return r;
}

file_run_options main_form::run_options() const {
    file_run_options options;
    options.threads = run_threads_from_environment();
    if (m_cd->isChecked()) {
        options.make_documents = [] { return std::make_unique<inside_reader>(); };
    }
    options.clock = m_services.run_clock;
    // While workers read, the window's thread only merges; between two merges it takes the
    // events that came, so that a key, a repaint or a screen reader's question waits a
    // couple of milliseconds, not the tens the default leaves. Where it reads too, a pump
    // that often would cost the run half its speed, and the default stays.
    options.pump_interval_while_merging = std::chrono::milliseconds{2};
    return options;
}

// The run in progress still stands in this window's frames: the window closes only once
// the run has dropped the file it reads and returned.
void main_form::closeEvent(QCloseEvent* event) {
    if (!m_run.ask_close()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
