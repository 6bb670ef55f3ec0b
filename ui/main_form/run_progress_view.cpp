#include "ui/main_form/run_progress_view.h"

#include "pipeline/file_run.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

// The bar's text; the widest counts measure the room it takes in the current language.
template <typename Count> QString files_of(Count read, Count listed) {
    return QCoreApplication::translate("run_progress_view", "%1 of %2 files").arg(read).arg(listed);
}

} // namespace

run_progress_view::run_progress_view(QStatusBar& sb, std::function<void()> stop)
    : m_on_stop(std::move(stop)), m_sb(sb), m_focus_before(sb.window()->focusWidget()), m_bar(new QProgressBar(&sb)),
      m_stop(new QPushButton(QCoreApplication::translate("run_progress_view", "Stop"), &sb)) {
    m_bar->setObjectName(QStringLiteral("run_progress"));
    m_bar->setAccessibleName(QCoreApplication::translate("run_progress_view", "Progress"));
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(true);
    // The path being read is the long part of the status bar: the bar takes no more room
    // than its own text of large counts needs.
    m_bar->setMaximumWidth(
        m_bar->fontMetrics().horizontalAdvance(files_of(QStringLiteral("000000"), QStringLiteral("000000"))) +
        2 * m_bar->fontMetrics().height());
    m_stop->setObjectName(QStringLiteral("run_stop"));
    m_stop->setAccessibleName(QCoreApplication::translate("run_progress_view", "Stop"));
    // As the window's other buttons: Enter in the window is never a click of Stop.
    m_stop->setAutoDefault(false);
    QObject::connect(m_stop, &QPushButton::clicked, m_stop, [this] { press(); });
    // Permanent: a message of the status bar hides its normal widgets, and the progress text
    // is such a message.
    m_sb.addPermanentWidget(m_bar);
    m_sb.addPermanentWidget(m_stop);
}

run_progress_view::~run_progress_view() {
    // Deleting the widget that has the focus would leave the window with none.
    if (m_sb.window()->focusWidget() == m_stop && m_focus_before) {
        m_focus_before->setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_bar)}) {
        m_sb.removeWidget(w);
        delete w;
    }
}

void run_progress_view::show(const run_progress& p) {
    if (p.listing) {
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
        return;
    }
    // A QProgressBar counts in int: larger totals are scaled down alike, by halves.
    int shift = 0;
    while ((p.bytes_listed >> shift) > INT_MAX) {
        ++shift;
    }
    const auto scaled = [shift](std::int64_t bytes) { return static_cast<int>(bytes >> shift); };
    // Nothing to read, or only empty files: a range of 0 to 0 would say busy, so the bar
    // counts 0 or 1 instead, full once every listed file is done.
    const bool has_bytes = p.bytes_listed > 0;
    m_bar->setRange(0, has_bytes ? scaled(p.bytes_listed) : 1);
    m_bar->setValue(has_bytes ? scaled(std::min(p.bytes_read, p.bytes_listed))
                              : (p.files_read >= p.files_listed ? 1 : 0));
    m_bar->setFormat(files_of(p.files_read, p.files_listed));
}

void run_progress_view::press() {
    if (!m_stop->isEnabled()) {
        return;
    }
    // A disabled button hands its focus to the next in the chain; the focus goes back where
    // it was before the run instead, as it would when the button goes with the run.
    if (m_stop->hasFocus() && m_focus_before) {
        m_focus_before->setFocus(Qt::OtherFocusReason);
    }
    m_stop->setEnabled(false);
    m_stop->setText(QCoreApplication::translate("run_progress_view", "Stopping..."));
    m_on_stop();
}
