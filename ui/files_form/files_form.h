#pragma once

#include "ui/files_form/files_layout.h"
#include "ui/shared/dialog_frame.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class file_list;
class modal_ui;

// The Files & File Types dialog: lists the files and the file types of the folder in
// g_folder_path and lets the user gather file names and types into the selection list,
// which starts with the entries of g_patterns_text. It answers in g_selected_patterns:
// the selection list as a joined list on OK, "" on Cancel, nothing when closed by its frame.
class files_form final : public dialog_frame {
    Q_OBJECT

public:
    // Made and loaded at once; ui shows the message of a load without folder.
    explicit files_form(modal_ui& ui, QWidget* owner = nullptr);
    ~files_form() override;

    // False when the load found no folder to show: the dialog has closed and must not be shown.
    bool loaded() const { return m_loaded; }

    // True when one entry of the joined list a equals b: a public entry point of the dialog
    // (its tests call it). Adding to the selection list goes through entries_to_add()
    // (services/source_fields.h), which does its own matching.
    bool found(const QString& a, const QString& b) const;
    // True when one entry of c equals s: a public entry point of the dialog (its tests call it);
    // adding uses entries_to_add(), which leaves out what the selection list already holds.
    bool repeated(const QListWidget& c, const QString& s) const;

private:
    // Run by dialog_frame on every change of size.
    void form_resize() override;

    void create_controls();
    void set_names();
    void wire();
    void lay_out();

    void form_load();
    void list3_click();
    void tbt_return_pressed();
    void cbs_click();
    void cbse_click();
    void cbr_click();
    void cbo_click();
    void cbc_click();

    void fill_list1(const QString& pattern_path);
    void add_selected(const QListWidget& from);

    modal_ui& m_ui;
    bool m_loaded = false;
    QLineEdit* m_tbp = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QListWidget* m_list1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QListWidget* m_list2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QLineEdit* m_tbt = nullptr;
    QListWidget* m_list3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QPushButton* m_cbs = nullptr;
    QPushButton* m_cbse = nullptr;
    QPushButton* m_cbr = nullptr;
    QPushButton* m_cbo = nullptr;
    QPushButton* m_cbc = nullptr;
    file_list* m_file1 = nullptr;
    files_layout m_layout = files_design_layout(); // twips; a skipped assignment keeps these
};
