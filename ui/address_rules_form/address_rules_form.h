#pragma once

#include "core/address_rules.h"
#include "ui/address_rules_form/address_rules_layout.h"
#include "ui/shared/dialog_frame.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class settings_store;

// The Address Rules dialog: a check box a rule, the exclusions (a pattern a line), Apply to the
// List Now, OK and Cancel. It opens on the rules remembered in the settings. OK stores the
// rules shown and puts them in force for every merge from then on; Cancel changes nothing;
// Apply to the List Now hands the rules shown to apply_now, which cleans the list.
class address_rules_form final : public dialog_frame {
    Q_OBJECT

public:
    using apply_now_fn = std::function<void(const address_rules&)>;

    address_rules_form(settings_store& settings, apply_now_fn apply_now, QWidget* owner = nullptr);
    ~address_rules_form() override;

    // The rules the controls show now.
    address_rules shown_rules() const;

private:
    void form_resize() override;

    void create_controls();
    void set_names();
    void wire();
    void lay_out();

    void form_load();
    void capply_click();
    void cbo_click();
    void cbc_click();

    settings_store& m_settings;
    apply_now_fn m_apply_now;
    // chk_plus, chk_international, chk_real_domains, chk_trim, chk_ignore_case, chk_written_out
    std::array<QCheckBox*, 6> m_checks{};
    QLabel* m_caption = nullptr;
    QPlainTextEdit* m_tex = nullptr;
    QPushButton* m_capply = nullptr;
    QPushButton* m_cbo = nullptr;
    QPushButton* m_cbc = nullptr;
    rules_layout m_layout = rules_design_layout(); // twips; a skipped assignment keeps these
};
