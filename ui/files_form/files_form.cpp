/*
 * Lets the user gather file names and file types of one folder into a single list and hands that
 * list back as joined text. The folder and the starting entries come in through the globals
 * g_folder_path and g_patterns_text, and the answer leaves through g_selected_patterns. Choosing a
 * type or entering a pattern refills the file list; the two Select buttons add from the file list
 * or the type list to the selection list. The constructor also loads the data, so a caller checks
 * loaded() before showing the dialog.
 */
#include "ui/files_form/files_form.h"

#include "controls/file_list.h"
#include "controls/key_filter.h"
#include "services/modal_ui.h"
#include "services/source_fields.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

files_form::files_form(modal_ui& ui, QWidget* owner) : dialog_frame(owner), m_ui(ui) {
    create_controls();
    set_names();
    // Must come before form_load(), which relies on the type list's signal being connected to fill
    // the file list for the first time.
    wire();
    lay_out();
    form_load();
}

files_form::~files_form() = default;

void files_form::create_controls() {
    setWindowTitle(tr("Files & File Types"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    m_tbp = new QLineEdit(this);
    // The frames come first, so that they stand behind the controls drawn on them.
    m_frame1 = new QGroupBox(tr("Files In Current Folder:"), this);
    // A group box takes a single & as the mark of a mnemonic, so && is needed to show one. The
    // window title has no mnemonics and uses a plain &.
    m_frame2 = new QGroupBox(tr("Selected Files && File Types:"), this);
    m_frame3 = new QGroupBox(tr("File Types In Current Folder:"), this);
    m_frame4 = new QGroupBox(this);
    m_list1 = new QListWidget(this);
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list2 = new QListWidget(this);
    // One entry at a time, which is why cbr_click() looks at just the front of the selection.
    m_list2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tbt = new QLineEdit(this);
    m_list3 = new QListWidget(this);
    m_list3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_cbs = new QPushButton(tr("Select File"), this);
    m_cbse = new QPushButton(tr("Select File Type"), this);
    m_cbr = new QPushButton(tr("Remove"), this);
    m_cbo = new QPushButton(tr("OK"), this);
    m_cbc = new QPushButton(tr("Cancel"), this);
    // Enter means something only in the pattern box, never for the whole dialog.
    for (QPushButton* button : {m_cbs, m_cbse, m_cbr, m_cbo, m_cbc}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Never shown: form_load() hides it and uses it for the names of the folder's files.
    m_file1 = new file_list(this);
}

void files_form::set_names() {
    setObjectName(QStringLiteral("files_form"));
    const std::pair<QWidget*, const char*> names[] = {
        {m_tbp, "tbp"},       {m_frame1, "Frame1"}, {m_list1, "List1"}, {m_frame2, "Frame2"}, {m_list2, "List2"},
        {m_frame3, "Frame3"}, {m_tbt, "tbt"},       {m_list3, "List3"}, {m_frame4, "Frame4"}, {m_cbs, "cbs"},
        {m_cbse, "cbse"},     {m_cbr, "cbr"},       {m_cbo, "cbo"},     {m_cbc, "cbc"},       {m_file1, "File1"},
    };
    for (const auto& [control, name] : names) {
        control->setObjectName(QLatin1String(name));
    }
    m_tbp->setAccessibleName(tr("Folder path"));
    m_tbt->setAccessibleName(tr("File pattern"));
    m_list1->setAccessibleName(tr("Files In Current Folder"));
    m_list2->setAccessibleName(tr("Selected Files & File Types"));
    m_list3->setAccessibleName(tr("File Types In Current Folder"));
}

void files_form::wire() {
    install_key_filter(m_tbp);
    connect(m_list3, &QListWidget::itemSelectionChanged, this, &files_form::list3_click);
    connect(m_tbt, &QLineEdit::returnPressed, this, &files_form::tbt_return_pressed);
    connect(m_cbs, &QPushButton::clicked, this, &files_form::cbs_click);
    connect(m_cbse, &QPushButton::clicked, this, &files_form::cbse_click);
    connect(m_cbr, &QPushButton::clicked, this, &files_form::cbr_click);
    connect(m_cbo, &QPushButton::clicked, this, &files_form::cbo_click);
    connect(m_cbc, &QPushButton::clicked, this, &files_form::cbc_click);
}

void files_form::lay_out() {
    // The tab order runs from the path through the buttons to the pattern box and the lists. Ten
    // controls make nine links, so the loop stops one short of the end; the frames and the hidden
    // m_file1 are left out.
    QWidget* const order[] = {m_tbp, m_cbc, m_cbo, m_cbr, m_cbse, m_cbs, m_tbt, m_list3, m_list1, m_list2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    m_tbp->setFocus();
    m_file1->setGeometry(to_px(1920), to_px(6960), to_px(1695), to_px(285));
    open_at(k_files_inner);
}

void files_form::form_load() {
    // Hidden explicitly, because a child widget otherwise appears together with its parent.
    m_file1->setVisible(false);
    if (g_folder_path.isEmpty()) {
        // Only a guard: the main window never opens the dialog without a folder.
        m_ui.show_message(this, tr("g_folder_path is empty"), QStringLiteral("ozra_email_extractor"),
                          message_icon::none, message_buttons::ok);
        // Calls reject() directly and not cbc_click(), so g_selected_patterns keeps its value.
        // m_loaded stays false, which tells the caller that the dialog is already done.
        reject();
        return;
    }
    m_list1->clear();
    m_list2->clear();
    m_list3->clear();
    // The box is more than a display: list3_click() and tbt_return_pressed() take the folder part
    // of their pattern from it, so it is filled before the type list is selected.
    m_tbp->setText(g_folder_path);
    m_file1->set_path(g_folder_path);
    m_list3->addItems(file_types(m_file1->names()));
    // Selecting "*.*" runs the type list's Click, which fills the file list.
    m_list3->setCurrentRow(0);
    m_list2->addItems(prefill_entries(g_patterns_text));
    // Set last, once the lists are filled, so the early return above cannot leave it true.
    m_loaded = true;
}

bool files_form::found(const QString& a, const QString& b) const {
    return joined_found(a, b);
}

// Compares whole texts with letter case: "A.TXT" does not count as a repeat of "a.txt". An empty
// list gives false.
bool files_form::repeated(const QListWidget& c, const QString& s) const {
    for (int i = 0; i < c.count(); ++i) {
        if (c.item(i)->text() == s) {
            return true;
        }
    }
    return false;
}

// Replaces the list instead of adding to it, so a selection made under the former pattern is lost.
void files_form::fill_list1(const QString& pattern_path) {
    m_list1->clear();
    m_list1->addItems(matching_files(pattern_path));
}

void files_form::list3_click() {
    const QListWidgetItem* current = m_list3->currentItem();
    fill_list1(m_tbp->text() + u'/' + (current != nullptr ? current->text() : QString()));
}

void files_form::tbt_return_pressed() {
    // The selection in the type list is not touched, so the files shown may follow a pattern other
    // than the selected type.
    fill_list1(m_tbp->text() + u'/' + m_tbt->text());
}

// Shared by both Select buttons, so names and types enter the selection list under the same rule
// against repeats. The source list is left unchanged.
void files_form::add_selected(const QListWidget& from) {
    m_list2->addItems(entries_to_add(list_texts(*m_list2), list_texts(from, true)));
}

void files_form::cbs_click() {
    add_selected(*m_list1);
}

void files_form::cbse_click() {
    add_selected(*m_list3);
}

void files_form::cbr_click() {
    // An empty entry, which only the prefill brings in, stays: it matches no file, so it
    // is harmless, and the selection text keeps the shape the user gave it.
    const QList<QListWidgetItem*> selected = m_list2->selectedItems();
    // The order of the two tests matters, as front() needs a list that is not empty.
    if (!selected.isEmpty() && !selected.front()->text().isEmpty()) {
        // takeItem() detaches the item and passes its ownership to the caller, so without the
        // delete it would leak.
        delete m_list2->takeItem(m_list2->row(selected.front()));
    }
}

void files_form::cbo_click() {
    // Written before accept(), so the answer is in place when the dialog reports that it has
    // finished.
    g_selected_patterns = join_entries(list_texts(*m_list2));
    accept();
}

void files_form::cbc_click() {
    // Cleared before reject() for the same reason, and entries gathered so far are dropped with
    // it.
    g_selected_patterns.clear();
    reject();
}

void files_form::form_resize() {
    // Starts from the last layout, so skipped measures keep their values. m_file1 has no place in
    // it and keeps the geometry set in lay_out().
    m_layout = resize_files(m_layout, to_twips(width()), to_twips(height()));
    place(m_tbp, m_layout.tbp);
    place(m_frame1, m_layout.frame1);
    place(m_list1, m_layout.list1);
    place(m_frame2, m_layout.frame2);
    place(m_list2, m_layout.list2);
    place(m_frame3, m_layout.frame3);
    place(m_tbt, m_layout.tbt);
    place(m_list3, m_layout.list3);
    place(m_frame4, m_layout.frame4);
    place(m_cbs, m_layout.cbs);
    place(m_cbse, m_layout.cbse);
    place(m_cbr, m_layout.cbr);
    place(m_cbo, m_layout.cbo);
    place(m_cbc, m_layout.cbc);
}
