/*
 * Shows the rows that domain_table() returns in a sortable table and copies them to the clipboard
 * as text. A refresh keeps the rows in m_rows and fills the table from them, storing in the domain
 * cell the index of its row in m_rows. Sorting reorders the table but not m_rows, so copying goes
 * back through that index. The Copy button and two keyboard paths, one for the table and one for
 * the rest of the window, end in ccopy_click().
 */
#include "ui/domains_form/domains_form.h"

#include "services/clipboard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The order must match the header labels. column_count, being last, equals the number of columns,
// 3.
enum column { domain_column, addresses_column, occurrences_column, column_count };

// A count as a number, not as text, so that the header's sort puts 10 after 9.
QTableWidgetItem* count_item(std::uint64_t n) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue<qulonglong>(n));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A domain sorts by its name without letter case, as the table tells domains apart.
class domain_item final : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // The base class compares text with letter case, which would put "B.com" before "a.com", as
    // capitals have lower codes. Here "a.com" comes first.
    bool operator<(const QTableWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

domains_form::domains_form(clipboard& clip, QWidget* owner) : dialog_frame(owner), m_clip(clip) {
    create_controls();
    set_names();
    wire();
    lay_out();
}

domains_form::~domains_form() = default;

void domains_form::create_controls() {
    setWindowTitle(tr("Domains"));
    m_table = new QTableWidget(0, column_count, this);
    m_table->setHorizontalHeaderLabels({tr("Domain"), tr("Addresses"), tr("Occurrences")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the table for the Refresh button instead of walking from cell to cell.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(domain_column, QHeaderView::Stretch);
    // The order domain_table gives: the most addresses first, and the sort is stable for ties.
    m_table->horizontalHeader()->setSortIndicator(addresses_column, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);
    m_crefresh = new QPushButton(tr("&Refresh"), this);
    m_ccopy = new QPushButton(tr("&Copy"), this);
    for (QPushButton* button : {m_crefresh, m_ccopy}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void domains_form::set_names() {
    setObjectName(QStringLiteral("domains_form"));
    m_table->setObjectName(QStringLiteral("domains"));
    m_table->setAccessibleName(tr("Domains"));
    m_crefresh->setObjectName(QStringLiteral("crefresh"));
    m_crefresh->setAccessibleName(tr("Refresh"));
    m_ccopy->setObjectName(QStringLiteral("ccopy"));
    m_ccopy->setAccessibleName(tr("Copy"));
}

void domains_form::wire() {
    connect(m_crefresh, &QPushButton::clicked, this, &domains_form::crefresh_click);
    connect(m_ccopy, &QPushButton::clicked, this, &domains_form::ccopy_click);
    // The table's own Ctrl+C would copy the one cell with the focus.
    m_table->installEventFilter(this);
}

void domains_form::lay_out() {
    setTabOrder(m_table, m_crefresh);
    setTabOrder(m_crefresh, m_ccopy);
    m_table->setFocus();
    open_at(k_domains_inner);
}

// Works for a first opening and for a window already open: the rows are fetched before it shows,
// and raise() and activateWindow() bring forward one that show() would leave where it is.
void domains_form::open_window() {
    crefresh_click();
    show();
    raise();
    activateWindow();
}

void domains_form::crefresh_click() {
    m_rows = domain_table();
    // Sorting while the rows go in would move each one as it is filled; switched on again,
    // it sorts them all once by the column the user chose last.
    m_table->setSortingEnabled(false);
    // Dropping to no rows deletes the old items and their selection, so a row selected before the
    // refresh does not leave its position selected for a different domain.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const domain_row& r = m_rows[i];
        auto* domain = new domain_item(QString::fromUtf8(r.domain.data(), static_cast<qsizetype>(r.domain.size())));
        // Taken before the sort and carried along by the item. If the sort moves entry 7 to the
        // top, table row 0 still leads to m_rows[7].
        domain->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(i));
        m_table->setItem(row, domain_column, domain);
        m_table->setItem(row, addresses_column, count_item(r.addresses));
        m_table->setItem(row, occurrences_column, count_item(r.occurrences));
    }
    m_table->setSortingEnabled(true);
}

// Walks the table from top to bottom, so the copy follows the sort on screen. Both lists are built
// in one pass, and the full one is returned when no row turned out to be selected.
std::vector<domain_row> domains_form::rows_to_copy() const {
    std::vector<domain_row> selected;
    std::vector<domain_row> all;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // The table row must not index m_rows directly, as the two orders part as soon as the user
        // sorts by another column.
        const domain_row& r = m_rows[m_table->item(row, domain_column)->data(Qt::UserRole).toULongLong()];
        all.push_back(r);
        // True when the whole row is selected, which the SelectRows behaviour set in
        // create_controls() provides for.
        if (m_table->selectionModel()->isRowSelected(row, QModelIndex())) {
            selected.push_back(r);
        }
    }
    return selected.empty() ? all : selected;
}

void domains_form::ccopy_click() {
    const std::vector<domain_row> rows = rows_to_copy();
    // An empty table has nothing to give: what the clipboard holds stays there.
    if (rows.empty()) {
        return;
    }
    // The text is built in full before the clipboard is cleared. It is UTF-8, hence the conversion
    // by byte length below.
    const std::string text = domains_text(rows, table_format::text, "\r\n");
    m_clip.clear();
    m_clip.set_text(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Sees the key before the table does. Returning true ends its handling there, so the table's own
// copy does not run and replace the rows just put on the clipboard.
bool domains_form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        ccopy_click();
        return true;
    }
    return dialog_frame::eventFilter(watched, event);
}

// Serves Ctrl+C while a button has the focus: a key that a child widget ignores goes on to its
// parent. With the focus in the table, eventFilter() has already consumed it.
void domains_form::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        ccopy_click();
        event->accept();
        return;
    }
    dialog_frame::keyPressEvent(event);
}

void domains_form::form_resize() {
    // The layout is fed back in, so a measure that is skipped keeps its last value.
    m_layout = resize_domains(m_layout, to_twips(width()), to_twips(height()));
    place(m_table, m_layout.table);
    place(m_crefresh, m_layout.crefresh);
    place(m_ccopy, m_layout.ccopy);
}
