/*
 * Builds the main window's controls, lays them out and routes menu, toolbar and key input to the
 * click handlers. Positions are kept in twips in m_layout and turned into pixels in apply_layout,
 * while form_resize goes the other way, from the pixel size of the inner area to a new m_layout.
 * An event filter on the application drives both the layout and the key preview. The check marks
 * of the View menu are the state that the font, the bars and the layout follow, so code that
 * changes one has to keep the other in step.
 */
#include "ui/main_form/main_form.h"

#include "controls/key_filter.h"
#include "core/address_list.h"
#include "core/address_rules.h"
#include "services/rules_settings.h"
#include "ui/main_form/main_form_icons.h"
#include "ui/main_form/run_progress_view.h"
#include "ui/main_form/save_list.h"
#include "ui/main_form/te_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// The order is relied on elsewhere: set_names gives m_sizes[0] to m_sizes[4] the names m8 to m16,
// and form_load ticks index 2 as the 12 point size.
constexpr std::array<int, 5> k_sizes{8, 10, 12, 14, 16};

// The fonts the window was designed with; where "MS Sans Serif" is missing the
// system's sans font stands in.
QFont design_font(qreal points) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    // The design sizes are fractions, 9.75 and 8.25, and setPointSize would take whole points
    // only.
    f.setPointSizeF(points);
    return f;
}

// One toolbar button. The key travels as the action's data and comes back in bar_button_click, so
// a new key needs a branch there too; the picture is only the icon's name and may differ from the
// key.
struct bar_entry {
    const char* key; // "" for a separator
    const char* picture;
    const char* tooltip;
};

constexpr std::array<bar_entry, 10> k_bar{{
    {"new", "new", QT_TRANSLATE_NOOP("main_form", "Create a new Email address list")},
    {"save", "save", QT_TRANSLATE_NOOP("main_form", "Save Email address to a file")},
    {"", "", ""},
    {"copy", "copy", QT_TRANSLATE_NOOP("main_form", "Copy Email list to Clipboard")},
    {"extract", "extract", QT_TRANSLATE_NOOP("main_form", "Extract Email address from Clipboard")},
    {"", "", ""},
    {"sort", "sort", QT_TRANSLATE_NOOP("main_form", "Sort Email list by user name")},
    {"sort2", "sort2", QT_TRANSLATE_NOOP("main_form", "Sort Email list by mail server name")},
    {"", "", ""},
    {"display", "help", QT_TRANSLATE_NOOP("main_form", "Display author and version number")},
}};

// te, the list box: lines unwrapped, both scroll bars always shown, Tab leaving it.
void set_up_list_box(QPlainTextEdit& te) {
    te.setLineWrapMode(QPlainTextEdit::NoWrap);
    te.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te.setTabChangesFocus(true);
    // The program's own writes are not the user's edits: nothing to undo.
    te.setUndoRedoEnabled(false);
}

// Line1 and Line2, the two rules under the toolbar.
void set_up_toolbar_edge(QFrame& line1, QFrame& line2) {
    for (QFrame* line : {&line1, &line2}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
    }
    // Line2 is drawn in the colour of a window's content area (white in most schemes) just
    // under the dark Line1, which gives the toolbar its etched edge; taken from the palette
    // so that it follows the desktop's colour scheme.
    QPalette background = line2.palette();
    // A plain QFrame line is drawn in the WindowText colour, so that role is the one to change.
    background.setColor(QPalette::WindowText, background.color(QPalette::Base));
    line2.setPalette(background);
}

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
}

} // namespace

main_form::main_form(main_form_services services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
    // The order is fixed: naming, wiring and layout all use the pointers made in create_controls.
    // The event filter is in place before lay_out sizes the window, and form_load comes last
    // because it sets the starting state on finished controls.
    create_controls();
    set_names();
    wire();
    lay_out();
    form_load();
}

main_form::~main_form() = default;

void main_form::create_controls() {
    setWindowTitle(tr("Ozra Email Address Extractor"));
    setWindowIcon(application_icon());
    setFont(design_font(9.75));

    m_inner = new QWidget(this);
    setCentralWidget(m_inner);
    create_menus();
    create_toolbar();

    // The status bar and the toolbar are children of the inner area, not docked in QMainWindow, so
    // apply_layout must place them itself.
    m_sb = new QStatusBar(m_inner);
    m_te = new te_edit(m_inner);
    set_up_list_box(*m_te);
    m_te_box.attach(m_te);

    create_frames();
    for (QWidget* box : std::initializer_list<QWidget*>{m_te, m_tf, m_tfo}) {
        install_key_filter(box);
    }
    // A box would take dropped text into itself, past its key filter; every drop goes to the
    // window instead, which reads it as a source or harvests it.
    for (QWidget* box : std::initializer_list<QWidget*>{m_te, m_te->viewport(), m_tf, m_tfo}) {
        box->setAcceptDrops(false);
    }
    setAcceptDrops(true);

    m_line1 = new QFrame(m_inner);
    m_line2 = new QFrame(m_inner);
    set_up_toolbar_edge(*m_line1, *m_line2);
}

void main_form::create_frames() {
    const QFont frame_font = design_font(8.25);
    m_f2 = new QGroupBox(tr("Extraction Source(s):"), m_inner);
    m_f2->setFont(frame_font);
    m_cfo = new QPushButton(tr("F&older"), m_f2);
    m_tfo = new QLineEdit(m_f2);
    m_cf = new QPushButton(tr("&Files"), m_f2);
    m_tf = new QLineEdit(m_f2);
    m_cs = new QCheckBox(tr("look in &sub-folders recursively"), m_f2);
    // Beside the sub-folders box, of which it is the sibling: both say how the files are read.
    m_cd = new QCheckBox(tr("read inside &documents"), m_f2);
    m_f1 = new QGroupBox(tr("Start Extracting:"), m_inner);
    m_f1->setFont(frame_font);
    m_ce = new QPushButton(tr("&Extract From Clipboard"), m_f1);
    m_cex = new QPushButton(tr("E&xtract From File(s)"), m_f1);
    for (QPushButton* b : {m_cfo, m_cf, m_ce, m_cex}) {
        b->setAutoDefault(false);
    }
}

void main_form::create_menus() {
    QMenuBar* bar = menuBar();
    m_mf = bar->addMenu(tr("File"));
    m_mn = m_mf->addAction(tr("New Email Address List"));
    m_msa = m_mf->addAction(tr("Save Email Address"));
    m_msa2 = m_mf->addAction(tr("Save Email Address As..."));
    m_mexport = m_mf->addAction(tr("Export..."));
    m_mnone = m_mf->addSeparator();
    m_mexit = m_mf->addAction(tr("Exit"));

    m_me = bar->addMenu(tr("Edit"));
    m_mc = m_me->addAction(tr("Copy"));
    m_me2 = m_me->addAction(tr("Extract From Clipboard"));
    m_mso = m_me->addAction(tr("Sort By User"));
    m_mso2 = m_me->addAction(tr("Sort By Server"));
    m_mrules = m_me->addAction(tr("Address Rules..."));

    m_mv = bar->addMenu(tr("View"));
    m_mbold = m_mv->addAction(tr("Bold"));
    m_mbold->setCheckable(true);
    m_msize = m_mv->addMenu(tr("Size"));
    for (std::size_t i = 0; i < k_sizes.size(); ++i) {
        m_sizes[i] = m_msize->addAction(QString::number(k_sizes[i]));
        m_sizes[i]->setCheckable(true);
        m_sizes[i]->setData(k_sizes[i]);
    }
    m_mt = m_mv->addAction(tr("Tool Bar"));
    m_mt->setCheckable(true);
    m_ms = m_mv->addAction(tr("Status Bar"));
    m_ms->setCheckable(true);
    m_mdomains = m_mv->addAction(tr("Domains"));

    m_mh = bar->addMenu(tr("Help"));
    m_mi = m_mh->addAction(tr("Index"));
    m_mu = m_mh->addAction(tr("Using Help"));
    m_mnone2 = m_mh->addSeparator();
    m_ma = m_mh->addAction(tr("About Ozra Email Extractor"));
}

void main_form::create_toolbar() {
    m_bar = new QToolBar(m_inner);
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_bar->setIconSize(QSize(16, 16));
    for (const bar_entry& e : k_bar) {
        if (*e.key == '\0') {
            m_bar->addSeparator();
            continue;
        }
        QAction* button = m_bar->addAction(toolbar_icon(QLatin1String(e.picture)), QString());
        button->setData(QLatin1String(e.key));
        button->setToolTip(tr(e.tooltip));
        button->setObjectName(QStringLiteral("bar_") + QLatin1String(e.key));
    }
}

void main_form::set_names() {
    // The objects are used without a null check, so each one listed must exist by now. A control
    // added to the window needs its own entry here to get a name.
    const std::initializer_list<std::pair<QObject*, const char*>> names{
        {m_bar, "bar"},      {m_sb, "sb"},        {m_te, "te"},         {m_f2, "f2"},
        {m_cfo, "cfo"},      {m_tfo, "tfo"},      {m_cf, "cf"},         {m_tf, "tf"},
        {m_cs, "cs"},        {m_cd, "cd"},        {m_f1, "f1"},         {m_ce, "ce"},
        {m_cex, "cex"},      {m_line1, "Line1"},  {m_line2, "Line2"},   {m_mf, "mf"},
        {m_me, "me"},        {m_mv, "mv"},        {m_mh, "mh"},         {m_msize, "msize"},
        {m_mn, "mn"},        {m_msa, "msa"},      {m_msa2, "msa2"},     {m_mexport, "mexport"},
        {m_mnone, "mnone"},  {m_mexit, "mexit"},  {m_mc, "mc"},         {m_me2, "me2"},
        {m_mso, "mso"},      {m_mso2, "mso2"},    {m_mrules, "mrules"}, {m_mbold, "mbold"},
        {m_sizes[0], "m8"},  {m_sizes[1], "m10"}, {m_sizes[2], "m12"},  {m_sizes[3], "m14"},
        {m_sizes[4], "m16"}, {m_mt, "mt"},        {m_ms, "ms"},         {m_mdomains, "mdomains"},
        {m_mi, "mi"},        {m_mu, "mu"},        {m_mnone2, "mnone2"}, {m_ma, "ma"},
    };
    for (const auto& [object, name] : names) {
        object->setObjectName(QLatin1String(name));
    }
    setObjectName(QStringLiteral("main_form"));
    for (QMenu* menu : {m_mf, m_me, m_mv, m_mh, m_msize}) {
        menu->menuAction()->setObjectName(menu->objectName());
    }
    m_te->setAccessibleName(tr("Email address list"));
    m_tfo->setAccessibleName(tr("Folder path"));
    m_tf->setAccessibleName(tr("Files and file types"));
    m_cd->setAccessibleName(tr("Read inside documents"));
    for (QAction* button : m_bar->actions()) {
        // The buttons show icons only, so the tooltip serves as the spoken name. Separators have
        // no tooltip of their own to give and are passed over.
        if (QWidget* w = m_bar->widgetForAction(button); w != nullptr && !button->isSeparator()) {
            w->setAccessibleName(button->toolTip());
        }
    }
}

void main_form::wire() {
    // On the application the filter sees the events of every window in the program, dialogs
    // included, so eventFilter and form_key_down have to pick out their own. Qt drops the filter
    // when this object is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
    // Assistive technology reads the status bar by its name.
    connect(m_sb, &QStatusBar::messageChanged, m_sb, &QWidget::setAccessibleName);
    connect(m_ce, &QPushButton::clicked, this, &main_form::ce_click);
    connect(m_cex, &QPushButton::clicked, this, &main_form::cex_click);
    // A click can land well after its press (Alt+X, an accessibility press).
    connect(m_cex, &QPushButton::pressed, this, [this] { m_run.press(); });
    connect(m_cfo, &QPushButton::clicked, this, &main_form::cfo_click);
    connect(m_cf, &QPushButton::clicked, this, &main_form::cf_click);
    connect(m_mn, &QAction::triggered, this, &main_form::mn_click);
    connect(m_msa, &QAction::triggered, this, &main_form::msa_click);
    connect(m_msa2, &QAction::triggered, this, &main_form::msa2_click);
    connect(m_mexport, &QAction::triggered, this, &main_form::mexport_click);
    connect(m_mexit, &QAction::triggered, this, &main_form::mexit_click);
    connect(m_mc, &QAction::triggered, this, &main_form::mc_click);
    connect(m_me2, &QAction::triggered, this, &main_form::me2_click);
    connect(m_mso, &QAction::triggered, this, &main_form::mso_click);
    connect(m_mso2, &QAction::triggered, this, &main_form::mso2_click);
    connect(m_mrules, &QAction::triggered, this, &main_form::mrules_click);
    // The menu items report through triggered, which setChecked does not emit. Ticking items from
    // code, as form_load and uncheck_all_size do, therefore runs no handler; toggled would.
    connect(m_mbold, &QAction::triggered, this, &main_form::mbold_click);
    connect(m_msize, &QMenu::triggered, this, &main_form::size_click);
    connect(m_mt, &QAction::triggered, this, &main_form::mt_click);
    connect(m_ms, &QAction::triggered, this, &main_form::ms_click);
    connect(m_mdomains, &QAction::triggered, this, &main_form::mdomains_click);
    connect(m_ma, &QAction::triggered, this, &main_form::ma_click);
    connect(m_bar, &QToolBar::actionTriggered, this, &main_form::bar_action_triggered);
}

// The design positions of everything that the layout leaves alone, then the
// window at its design size; the first Resize places the rest.
void main_form::lay_out() {
    place(m_cfo, to_px_x(120), to_px_y(240), to_px_x(735), to_px_y(255));
    place(m_cf, to_px_x(120), to_px_y(600), to_px_x(k_cf_width), to_px_y(255));
    // Where the design font is missing a wider one stands in; the caption must still show whole.
    place(m_cs, to_px_x(960), to_px_y(960), std::max(to_px_x(2415), m_cs->sizeHint().width()), to_px_y(255));
    // Placed after m_cs, whose final position and width it reads, so a wider caption there pushes
    // this box to the right.
    place(m_cd, m_cs->x() + m_cs->width() + to_px_x(240), to_px_y(960), m_cd->sizeHint().width(), to_px_y(255));
    place(m_ce, to_px_x(240), to_px_y(240), to_px_x(1935), to_px_y(375));
    place(m_cex, to_px_x(240), to_px_y(840), to_px_x(1935), to_px_y(375));
    apply_layout();
    // The design height covers the inner area only, so the menu bar's height is added on top.
    resize(to_px_x(k_design_inner_width), to_px_y(k_design_inner_height) + menuBar()->sizeHint().height());
}

void main_form::apply_layout() {
    const main_layout& l = m_layout;
    const int inner_width = m_inner->width();
    place(m_bar, 0, 0, inner_width, to_px_y(k_bar_height));
    place(m_sb, 0, m_inner->height() - to_px_y(k_sb_height), inner_width, to_px_y(k_sb_height));
    for (const auto& [line, l_twips] : {std::pair{m_line1, l.line1}, std::pair{m_line2, l.line2}}) {
        // The length is the difference of the two converted ends, so the right end falls where x2
        // itself converts to; converting x2 - x1 could round differently. 15 twips are one pixel
        // at 96 DPI (1440 / 96), and max keeps the line from vanishing at a lower one.
        place(line, to_px_x(l_twips.x1), to_px_y(l_twips.y1), to_px_x(l_twips.x2) - to_px_x(l_twips.x1),
              std::max(1, to_px_y(15)));
        line->setVisible(l_twips.visible);
    }
    const auto place_rect = [this](QWidget* w, const twips_rect& r) {
        place(w, to_px_x(r.left), to_px_y(r.top), to_px_x(r.width), to_px_y(r.height));
    };
    place_rect(m_f1, l.f1);
    place_rect(m_f2, l.f2);
    place_rect(m_te, l.te);
    place(m_tfo, to_px_x(960), to_px_y(240), to_px_x(l.tfo_width), to_px_y(285));
    place(m_tf, to_px_x(960), to_px_y(600), to_px_x(l.tf_width), to_px_y(285));
}

int main_form::to_px_x(int twips) const {
    return twips_to_px(static_cast<double>(twips), logicalDpiX());
}

int main_form::to_px_y(int twips) const {
    return twips_to_px(static_cast<double>(twips), logicalDpiY());
}

void main_form::form_load() {
    set_address_rules(load_address_rules(m_services.settings));
    m_layout = place_lines(m_layout, k_design_inner_width, 0, k_bar_height);
    apply_layout();
    m_tf->clear();
    m_tfo->clear();
    m_te->clear();
    // The list starts from the window's font, made bold and 12 point. These must match the items
    // ticked just below, since ticking them does not change the font.
    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
    m_te->setFont(f);
    for (QAction* item : {m_sizes[2], m_mbold, m_ms, m_mt}) {
        item->setChecked(true);
    }
    reset_list();
    set_status(QString());
    g_save_path.clear();
}

void main_form::form_resize() {
    layout_inputs in;
    // Back from pixels to twips: at 96 DPI a width of 600 pixels is 600 * 1440 / 96 = 9000. The
    // layout works on whole twips, hence the rounding.
    in.inner_width = static_cast<int>(std::lround(px_to_twips<double>(m_inner->width(), logicalDpiX())));
    in.inner_height = static_cast<int>(std::lround(px_to_twips<double>(m_inner->height(), logicalDpiY())));
    in.bar_top = 0;
    in.bar_height = k_bar_height;
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // window has not been shown yet, and the layout would then leave out a bar that is due to
    // appear.
    in.bar_visible = !m_bar->isHidden();
    in.sb_height = k_sb_height;
    in.ms_checked = m_ms->isChecked();
    in.cf_width = k_cf_width;
    m_layout = lay_out_main(in, m_layout);
    apply_layout();
}

bool main_form::eventFilter(QObject* watched, QEvent* event) {
    // The inner area's own resize is watched because the controls are placed by hand inside it.
    // The event is not consumed, and form_key_down answers false on each path, so both kinds go on
    // to their receivers.
    if (watched == m_inner && event->type() == QEvent::Resize) {
        form_resize();
    } else if (event->type() == QEvent::KeyPress && form_key_down(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Key preview: every key-down in this window passes here before the control
// with the focus sees it. The filter sees the event again at every parent it
// propagates to; only its first stop, the focus widget, counts.
bool main_form::form_key_down(QObject* watched, const QKeyEvent& key) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The application filter also meets key events sent to objects that are not widgets, and those
    // of dialogs, which are windows of their own.
    if (w == nullptr || w->window() != this) {
        return false;
    }
    QWidget* first = focusWidget() != nullptr ? focusWidget() : this;
    if (w != first) {
        return false;
    }
    // Only the modifiers in k_state_keys are compared, so others do not spoil the match. The
    // extraction runs before the focused control gets the key.
    if (key.key() == Qt::Key_V && (key.modifiers() & k_state_keys) == Qt::ControlModifier) {
        ce_click();
    }
    if (key.key() == Qt::Key_Escape) {
        // During a run Esc is a press of Stop, which shows it; with none it asks nothing.
        if (m_progress != nullptr) {
            m_progress->press();
        } else {
            m_run.ask_stop();
        }
    }
    return false;
}

void main_form::uncheck_all_size() {
    for (QAction* item : m_sizes) {
        item->setChecked(false);
    }
}

// A checkable item has already inverted its own check mark when it reports the click.
void main_form::mbold_click() {
    QFont f = m_te->font();
    f.setBold(m_mbold->isChecked());
    m_te->setFont(f);
}

void main_form::size_click(QAction* item) {
    // Clearing all five and then ticking the clicked one leaves exactly one mark. Clicking 12
    // while it is ticked shows why: Qt has just unticked it, and without setChecked(true) no size
    // would be marked.
    uncheck_all_size();
    item->setChecked(true);
    QFont f = m_te->font();
    f.setPointSize(item->data().toInt());
    m_te->setFont(f);
}

void main_form::mt_click() {
    m_bar->setVisible(m_mt->isChecked());
    // Hiding the bar does not resize the inner area, so no Resize event follows and the layout
    // must be run by hand to use or give back the space.
    form_resize();
}

void main_form::ms_click() {
    m_sb->setVisible(m_ms->isChecked());
    form_resize();
}

void main_form::bar_action_triggered(QAction* button) {
    bar_button_click(button->data().toString());
}

void main_form::bar_button_click(const QString& key) {
    // The buttons share the menu's handlers, except that "extract" calls ce_click directly where
    // the Edit item goes through me2_click. An unknown key does nothing.
    if (key == QLatin1String("new")) {
        mn_click();
    } else if (key == QLatin1String("save")) {
        msa_click();
    } else if (key == QLatin1String("copy")) {
        mc_click();
    } else if (key == QLatin1String("extract")) {
        ce_click();
    } else if (key == QLatin1String("sort")) {
        mso_click();
    } else if (key == QLatin1String("sort2")) {
        mso2_click();
    } else if (key == QLatin1String("display")) {
        ma_click();
    }
}

void main_form::move_caret_to_end() {
    // textCursor returns a copy, so the move shows only once it is set back. It also drops any
    // selection.
    QTextCursor end = m_te->textCursor();
    end.movePosition(QTextCursor::End);
    m_te->setTextCursor(end);
}

void main_form::set_status(const QString& text) {
    // Without a timeout the message stays until the next one replaces it. A changed text also
    // becomes the bar's accessible name, through the connection made in wire.
    m_sb->showMessage(text);
}
