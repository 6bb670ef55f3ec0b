#include "ui/folder_form/folder_form.h"

#include "controls/drive_list.h"
#include "controls/folder_list.h"
#include "services/settings_store.h"
#include "services/source_fields.h"

#include <QDir>
#include <QPushButton>

namespace {

const QString k_section = QStringLiteral("folder");
const QString k_drive_key = QStringLiteral("drive");
const QString k_dir_key = QStringLiteral("dir");
// What the drive setting holds before anything was stored; it names no drive here, so
// the drive list stays on the drive of the working folder.
const QString k_default_drive = QStringLiteral("C:");

} // namespace

folder_form::folder_form(settings_store& settings, QWidget* owner, std::optional<std::vector<drive_entry>> drives)
    : dialog_frame(owner), m_settings(settings) {
    create_controls(std::move(drives));
    set_names();
    wire();
    lay_out();
    form_load();
}

folder_form::~folder_form() = default;

void folder_form::create_controls(std::optional<std::vector<drive_entry>> drives) {
    setWindowTitle(tr("Choose Folder"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    m_drive1 = drives ? new drive_list(std::move(*drives), QDir::currentPath(), this) : new drive_list(this);
    m_dir1 = new folder_list(this);
    m_cbo = new QPushButton(tr("&OK"), this);
    m_cbc = new QPushButton(tr("&Cancel"), this);
    // Neither button answers Enter for the whole dialog.
    for (QPushButton* button : {m_cbo, m_cbc}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void folder_form::set_names() {
    setObjectName(QStringLiteral("folder_form"));
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbc->setObjectName(QStringLiteral("cbc"));
    m_drive1->setAccessibleName(tr("Drive"));
    m_dir1->setAccessibleName(tr("Folder"));
    m_cbo->setAccessibleName(tr("OK"));
    m_cbc->setAccessibleName(tr("Cancel"));
}

void folder_form::wire() {
    connect(m_drive1, &drive_list::change, this, &folder_form::drive1_change);
    connect(m_cbo, &QPushButton::clicked, this, &folder_form::cbo_click);
    connect(m_cbc, &QPushButton::clicked, this, &folder_form::cbc_click);
    // The chain of a folder starts at the root of the drive that holds it.
    m_dir1->set_root_of([this](const QString& path) { return m_drive1->root_of(path); });
}

void folder_form::lay_out() {
    setTabOrder(m_drive1, m_dir1);
    setTabOrder(m_dir1, m_cbo);
    setTabOrder(m_cbo, m_cbc);
    m_drive1->setFocus();
    // The drive list's height is the control's own.
    m_layout.drive1.height = to_twips(m_drive1->sizeHint().height());
    open_at(k_folder_inner);
}

void folder_form::form_load() {
    QString drive = m_settings.get(k_section, k_drive_key, QString());
    if (drive.isEmpty()) {
        drive = k_default_drive;
    }
    m_drive1->set_drive(drive);
    const QString dir = m_settings.get(k_section, k_dir_key, QString());
    if (!dir.isEmpty() && m_dir1->set_path(dir)) {
        return;
    }
    // No folder remembered, or one that is gone: the drive's own folder, and "/" as the last resort.
    if (!m_dir1->set_path(m_drive1->drive_folder())) {
        m_dir1->set_path(QStringLiteral("/"));
    }
}

void folder_form::drive1_change() {
    m_dir1->setEnabled(true);
    if (!m_dir1->set_path(m_drive1->drive_folder())) {
        m_dir1->setEnabled(false);
    }
}

void folder_form::cbo_click() {
    g_folder_path = m_dir1->current_path();
    m_settings.set(k_section, k_drive_key, m_drive1->drive());
    m_settings.set(k_section, k_dir_key, m_dir1->path());
    accept();
}

void folder_form::cbc_click() {
    g_folder_path.clear();
    reject();
}

void folder_form::form_resize() {
    m_layout = resize_folder(m_layout, to_twips(width()), to_twips(height()));
    place(m_drive1, m_layout.drive1);
    place(m_dir1, m_layout.dir1);
    place(m_cbo, m_layout.cbo);
    place(m_cbc, m_layout.cbc);
}
