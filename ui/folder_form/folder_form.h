#pragma once

#include "controls/drive_list.h"
#include "ui/folder_form/folder_layout.h"
#include "ui/shared/dialog_frame.h"

#include <optional>
#include <vector>

class QPushButton;
class folder_list;
class settings_store;

// The Choose Folder dialog: a drive list, a folder list, OK and Cancel. It opens on the
// drive and folder remembered in the settings and answers in g_folder_path: the chosen
// folder on OK, "" on Cancel, nothing when closed by its frame.
class folder_form final : public dialog_frame {
    Q_OBJECT

public:
    // Made and loaded at once; drives stands in for the machine's drives (tests).
    explicit folder_form(settings_store& settings, QWidget* owner = nullptr,
                         std::optional<std::vector<drive_entry>> drives = std::nullopt);
    ~folder_form() override;

private:
    // Run by dialog_frame on every change of size.
    void form_resize() override;

    void create_controls(std::optional<std::vector<drive_entry>> drives);
    void set_names();
    void wire();
    void lay_out();

    void form_load();
    void drive1_change();
    void cbo_click();
    void cbc_click();

    settings_store& m_settings;
    drive_list* m_drive1 = nullptr;
    folder_list* m_dir1 = nullptr;
    QPushButton* m_cbo = nullptr;
    QPushButton* m_cbc = nullptr;
    folder_layout m_layout = folder_design_layout(); // twips; a skipped assignment keeps these
};
