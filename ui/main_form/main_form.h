#pragma once

#include "core/email_batch.h"
#include "services/save_dialog.h"
#include "ui/main_form/file_run_state.h"
#include "ui/main_form/main_layout.h"
#include "ui/main_form/te_list_box.h"

#include <QMainWindow>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolBar;

struct address_rules;
class clipboard;
class domains_form;
struct drop_meaning;
class event_pump;
struct file_run_options;
struct file_run_result;
class modal_ui;
class run_progress_view;
struct save_result;
class settings_store;

// What the main window talks to outside itself; tests hand in fakes.
struct main_form_services {
    modal_ui& ui;
    clipboard& clip;
    event_pump& pump;
    settings_store& settings;
    // Ends the program at once (Exit); the program quits its event loop, a test records the call.
    std::function<void()> end_program;
    // The time the file run measures its pumps and progress in; empty for
    // std::chrono::steady_clock. A test steps it to fix where they fall.
    std::function<std::chrono::steady_clock::time_point()> run_clock = {};
    // What Save As chooses its dialog's start folder from: the program reads them once at
    // start, a test names its own.
    save_folders folders = {};
    // Whether the user may make a file in a folder; empty for may_write_folder. A test answers
    // it, as root may write any folder of a test's own.
    std::function<bool(const QString&)> may_write = {};
};

// The main window: the address list, the source fields, the two extraction
// buttons, the menus, the toolbar and the status bar.
class main_form final : public QMainWindow {
    Q_OBJECT

public:
    explicit main_form(main_form_services services, QWidget* parent = nullptr);
    ~main_form() override;

    // The merge into this window's list box (te): every address counted in found, the new
    // ones appended to the list and its box and counted in added.
    void add_emails(const email_batch& emails, std::int32_t& found, std::int32_t& added);
    // Removes the check marks of the five size items.
    void uncheck_all_size();
    // Rewrites te from emails, announcing each empty slot, and puts the caret at the end.
    void display_all_emails(std::vector<std::string>& emails);
    // The flat listing of start_dir (ending in "/") for pattern, in g_matched_files; paths as raw bytes.
    // A public entry point of the window; the file run lists through pipeline/file_listing.h itself.
    std::vector<std::string> get_matched_files(const std::string& start_dir, const std::string& pattern);
    // The walk of the tree below start_dir for pattern, appended to g_matched_files.
    // A public entry point of the window (its tests call it); the file run walks through
    // walk_matched_files.
    void get_matched_files_r(const std::string& start_dir, const std::string& pattern);
    // Opens the window at path (raw bytes, as a launcher or --window gives it) as a drop of it
    // would: a folder into the folder box, a file into both source fields, anything else told
    // in a message. Nothing remembered changes.
    void open_path(const std::string& path);
    // True when one entry of the file-selection text a (split at every ", ") equals b.
    // A public entry point of the window; the program asks selection_found (services/source_fields.h).
    bool found(const QString& a, const QString& b) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void create_controls();
    void create_frames();
    void create_menus();
    void create_toolbar();
    void set_names();
    void wire();
    void lay_out();
    void apply_layout();

    void form_load();
    void form_resize();
    bool form_key_down(QObject* watched, const QKeyEvent& key);

    void ce_click();
    // The clipboard run's end, for the addresses of any text: the merge, the caret at the end
    // of the list and the summary.
    void run_text_extraction(const email_batch& emails);
    void cex_click();
    // The file run over entries, with its progress bar and Stop in the status bar while it lasts.
    file_run_result run_files(const std::vector<std::string>& entries);
    // The file run's options as the window's controls and environment stand now.
    file_run_options run_options() const;
    void cfo_click();
    void cf_click();
    // The folder box's text as a chosen folder makes it: a selection made for another folder is dropped.
    void set_folder_text(const QString& folder);
    void apply_drop(const drop_meaning& meaning);
    void mn_click();
    void msa_click();
    void msa2_click();
    // File > Export...: the list with its origins as CSV or JSON lines, by the file's name.
    void mexport_click();
    void mexit_click();
    void mc_click();
    void me2_click();
    void mso_click();
    void mso2_click();
    // Edit > Address Rules...: the dialog, and Apply to the List Now from it.
    void mrules_click();
    void apply_rules_now(const address_rules& rules);
    void mbold_click();
    void size_click(QAction* item);
    void mt_click();
    void ms_click();
    // View > Domains: the one Domains window, made at its first use, over the list as it is now.
    void mdomains_click();
    void ma_click();
    void bar_action_triggered(QAction* button);
    void bar_button_click(const QString& key);

    void sort_list(int mode);
    void move_caret_to_end();
    void set_status(const QString& text);
    bool write_list(const QString& path);
    // The save dialog, asked again while the user declines to overwrite the file that path_of
    // makes of the choice; that file, or nothing when the user cancels.
    std::optional<QString> ask_save_target(const save_dialog_request& request,
                                           const std::function<QString(const save_choice&)>& path_of);
    // The folder the save dialog opens in.
    QString save_folder() const;
    // Tells the user of a write to path that failed; true when it did not.
    bool report_write(const QString& path, const save_result& result);

    int to_px_x(int twips) const;
    int to_px_y(int twips) const;

    main_form_services m_services;

    QWidget* m_inner = nullptr; // the inner area: everything below the menu bar
    QToolBar* m_bar = nullptr;
    QStatusBar* m_sb = nullptr;
    QPlainTextEdit* m_te = nullptr;
    QGroupBox* m_f1 = nullptr;
    QGroupBox* m_f2 = nullptr;
    QPushButton* m_cfo = nullptr;
    QLineEdit* m_tfo = nullptr;
    QPushButton* m_cf = nullptr;
    QLineEdit* m_tf = nullptr;
    QCheckBox* m_cs = nullptr;
    QCheckBox* m_cd = nullptr; // read inside documents; unticked at every start
    QPushButton* m_ce = nullptr;
    QPushButton* m_cex = nullptr;
    QFrame* m_line1 = nullptr;
    QFrame* m_line2 = nullptr;

    QMenu* m_mf = nullptr;
    QMenu* m_me = nullptr;
    QMenu* m_mv = nullptr;
    QMenu* m_mh = nullptr;
    QMenu* m_msize = nullptr;
    QAction* m_mn = nullptr;
    QAction* m_msa = nullptr;
    QAction* m_msa2 = nullptr;
    QAction* m_mexport = nullptr;
    QAction* m_mnone = nullptr;
    QAction* m_mexit = nullptr;
    QAction* m_mc = nullptr;
    QAction* m_me2 = nullptr;
    QAction* m_mso = nullptr;
    QAction* m_mso2 = nullptr;
    QAction* m_mrules = nullptr;
    QAction* m_mbold = nullptr;
    std::array<QAction*, 5> m_sizes{}; // m8, m10, m12, m14, m16
    QAction* m_mt = nullptr;
    QAction* m_ms = nullptr;
    QAction* m_mdomains = nullptr;
    QAction* m_mi = nullptr;
    QAction* m_mu = nullptr;
    QAction* m_mnone2 = nullptr;
    QAction* m_ma = nullptr;

    te_list_box m_te_box;
    main_layout m_layout = design_layout();  // twips; a step that cannot apply keeps these
    file_run_state m_run;                    // the file run, and what Esc, closing and Exit asked of it
    run_progress_view* m_progress = nullptr; // the run's bar and Stop, while a file run lasts
    domains_form* m_domains = nullptr;       // made at the first View > Domains, kept while the window lives
};
