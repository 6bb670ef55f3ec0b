#pragma once

#include "core/list_export.h"
#include "ui/domains_form/domains_layout.h"
#include "ui/shared/dialog_frame.h"

#include <vector>

class QEvent;
class QKeyEvent;
class QObject;
class QPushButton;
class QTableWidget;
class clipboard;

// The Domains window: the list's domains with how many addresses each has and how often they
// were found, a table sorted by a click on a column's header; Refresh takes the list's domains
// anew, Copy and Ctrl+C put the selected rows (every row when none is selected) on the
// clipboard as tab-separated lines. It does not block the main window, which keeps one of it.
class domains_form final : public dialog_frame {
    Q_OBJECT

public:
    explicit domains_form(clipboard& clip, QWidget* owner = nullptr);
    ~domains_form() override;

    // Shows the window over the list's domains as they are now, in front of the program's others.
    void open_window();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void form_resize() override;

    void create_controls();
    void set_names();
    void wire();
    void lay_out();

    void crefresh_click();
    void ccopy_click();
    // The rows of m_rows that Copy takes, in the order the table shows them.
    std::vector<domain_row> rows_to_copy() const;

    clipboard& m_clip;
    std::vector<domain_row> m_rows; // as domain_table gave them; a table row keeps its index
    QTableWidget* m_table = nullptr;
    QPushButton* m_crefresh = nullptr;
    QPushButton* m_ccopy = nullptr;
    domains_layout m_layout = domains_design_layout(); // twips; a skipped assignment keeps these
};
