/*
 * Checks the main window as built from its widgets: captions, menus, toolbar, fonts, start-up
 * state, positions on screen and the names read by assistive technology. Each test makes its own
 * main_form_fixture, finds controls by object name and drives them through their actions or by
 * resizing the form. Expected positions are written in twips and turned into pixels by px_x, px_y
 * and px_rect at the window's own resolution. Tests that look at visibility or at the applied
 * layout show the form first. The list, the total and the save path are globals, so they outlive a
 * single window.
 */
#include "tests/support/main_form_fixture.h"

#include "controls/key_filter.h"
#include "ui/main_form/save_list.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The result follows the order of the names here, not the order in which items were triggered, so
// expected lists have to be written in this order too.
QStringList checked_view_items(const main_form_fixture& f) {
    QStringList checked;
    for (const char* name : {"mbold", "m8", "m10", "m12", "m14", "m16", "mt", "ms"}) {
        if (f.child<QAction>(name)->isChecked()) {
            checked << QLatin1String(name);
        }
    }
    return checked;
}

// An inch has 1440 twips, so at 96 dpi a pixel is 15 twips: 420 gives 28, and 445 gives 29.67,
// rounded to 30.
int px_x(const QWidget& w, int twips) {
    return qRound(twips * w.logicalDpiX() / 1440.0);
}

int px_y(const QWidget& w, int twips) {
    return qRound(twips * w.logicalDpiY() / 1440.0);
}

// Position and size are rounded each on their own. The right and bottom edges are therefore sums
// of rounded numbers and can differ by a pixel from an edge that is converted directly.
QRect px_rect(const QWidget& w, int left, int top, int width, int height) {
    return {px_x(w, left), px_y(w, top), px_x(w, width), px_y(w, height)};
}

// An object with no accessible interface yields a marker text, so the comparison fails with a
// readable message in place of a null dereference.
QString accessible_name(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a != nullptr ? a->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

} // namespace

class test_main_window : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so a save path left by one
    // does not reach the next.
    void init() { g_save_path.clear(); }

    void controls_data();
    void controls();
    void start_up_state();
    void menus_data();
    void menus();
    void toolbar_entries();
    void view_options_data();
    void view_options();
    void design_positions_data();
    void design_positions();
    void layout_applied_data();
    void layout_applied();
    void screen_reader_names();
};

// The & in a caption marks the Alt key letter of the button and is part of the text compared. An
// empty parent means that the parent and the font size are not checked.
void test_main_window::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent");
    QTest::newRow("frame f2") << "f2"
                              << "Extraction Source(s):"
                              << "";
    QTest::newRow("frame f1") << "f1"
                              << "Start Extracting:"
                              << "";
    QTest::newRow("folder button") << "cfo"
                                   << "F&older"
                                   << "f2";
    QTest::newRow("files button") << "cf"
                                  << "&Files"
                                  << "f2";
    QTest::newRow("sub-folder check box") << "cs"
                                          << "look in &sub-folders recursively"
                                          << "f2";
    QTest::newRow("clipboard button") << "ce"
                                      << "&Extract From Clipboard"
                                      << "f1";
    QTest::newRow("files run button") << "cex"
                                      << "E&xtract From File(s)"
                                      << "f1";
    QTest::newRow("folder path box") << "tfo"
                                     << ""
                                     << "f2";
    QTest::newRow("file-selection box") << "tf"
                                        << ""
                                        << "f2";
    QTest::newRow("list box") << "te"
                              << ""
                              << "";
}

void test_main_window::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, parent);
    main_form_fixture f;
    QWidget* w = f.child<QWidget>(name.toLatin1().constData());
    // A text box or the list box matches neither cast, so its empty caption in the table is not
    // compared. The check box is a QAbstractButton and takes the second branch.
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        QCOMPARE(frame->title(), caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QCOMPARE(button->text(), caption);
    }
    QVERIFY(w->isEnabled());
    if (!parent.isEmpty()) {
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->font().pointSizeF(), 8.25);
    }
    // QFont::family gives the family that was asked for, not the one the system put in its place,
    // so this holds on machines without the font as well.
    QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
}

void test_main_window::start_up_state() {
    main_form_fixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Ozra Email Address Extractor"));
    QVERIFY(!f.form->windowIcon().isNull());
    QCOMPARE(f.form->font().pointSizeF(), 9.75);
    QCOMPARE(f.te(), QString());
    QCOMPARE(f.child<QLineEdit>("tf")->text(), QString());
    QCOMPARE(f.child<QLineEdit>("tfo")->text(), QString());
    QCOMPARE(f.status(), QString());
    QVERIFY(!f.child<QCheckBox>("cs")->isChecked());
    QCOMPARE(checked_view_items(f), QStringList({"mbold", "m12", "mt", "ms"}));
    const QFont te_font = f.child<QPlainTextEdit>("te")->font();
    QVERIFY(te_font.bold());
    QCOMPARE(te_font.pointSize(), 12);
    // A list without addresses is held as one empty string, while g_total is 0. Code that takes
    // the size of g_emails as the count would be one too high here.
    QCOMPARE(g_emails, std::vector<std::string>{std::string()});
    QCOMPARE(g_total, 0);
    QCOMPARE(g_save_path, QString());
    QVERIFY(!g_block_key);

    auto* te = f.child<QPlainTextEdit>("te");
    QCOMPARE(te->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(te->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(te->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The list box keeps no undo history, so changes to its text cannot be undone from the box
    // itself.
    QVERIFY(!te->document()->isUndoRedoEnabled());

    // Line1 under the toolbar, Line2 25 twips lower, Line2 in the content area's colour.
    const QWidget& w = *f.form;
    auto* line1 = f.child<QFrame>("Line1");
    auto* line2 = f.child<QFrame>("Line2");
    QCOMPARE(line1->frameShape(), QFrame::HLine);
    QCOMPARE(line1->y(), px_y(w, 420));
    QCOMPARE(line2->y(), px_y(w, 445));
    QCOMPARE(line2->palette().color(QPalette::WindowText), line2->palette().color(QPalette::Base));
}

// Each item is the action's object name, a space and its text, with "-" in place of the text for a
// separator. The lists are compared whole, so a new, renamed or moved menu item needs its row
// changed as well.
void test_main_window::menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "mf"
                          << "File"
                          << QStringList{"mn New Email Address List",
                                         "msa Save Email Address",
                                         "msa2 Save Email Address As...",
                                         "mexport Export...",
                                         "mnone -",
                                         "mexit Exit"};
    QTest::newRow("Edit") << "me"
                          << "Edit"
                          << QStringList{"mc Copy", "me2 Extract From Clipboard", "mso Sort By User",
                                         "mso2 Sort By Server", "mrules Address Rules..."};
    QTest::newRow("View") << "mv"
                          << "View"
                          << QStringList{"mbold Bold", "msize Size", "mt Tool Bar", "ms Status Bar",
                                         "mdomains Domains"};
    QTest::newRow("Size") << "msize"
                          << "Size" << QStringList{"m8 8", "m10 10", "m12 12", "m14 14", "m16 16"};
    QTest::newRow("Help") << "mh"
                          << "Help"
                          << QStringList{"mi Index", "mu Using Help", "mnone2 -", "ma About Ozra Email Extractor"};
}

void test_main_window::menus() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    main_form_fixture f;
    auto* m = f.child<QMenu>(menu.toLatin1().constData());
    QCOMPARE(m->title(), title);
    QStringList shown;
    for (QAction* a : m->actions()) {
        // Menu items are enabled from the start, even with an empty list, and carry no shortcut of
        // their own.
        QVERIFY(a->isEnabled());
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
        shown << a->objectName() + QLatin1Char(' ') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    QCOMPARE(shown, items);
    // Size opens from inside View, where its action is listed as "msize Size", so it is the one
    // menu in the table that must be absent from the menu bar.
    QCOMPARE(f.form->menuBar()->actions().contains(m->menuAction()), menu != QLatin1String("msize"));
}

void test_main_window::toolbar_entries() {
    main_form_fixture f;
    auto* bar = f.child<QToolBar>("bar");
    QStringList entries;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            entries << QStringLiteral("-");
            continue;
        }
        // The buttons show an icon alone. An action's tool tip falls back to its text, so with the
        // text empty the tip compared below must have been set on its own.
        QVERIFY2(!a->icon().isNull(), qPrintable(a->data().toString()));
        QVERIFY(a->text().isEmpty());
        entries << a->data().toString() + QLatin1Char(' ') + a->toolTip();
    }
    QCOMPARE(entries,
             QStringList({"new Create a new Email address list", "save Save Email address to a file", "-",
                          "copy Copy Email list to Clipboard", "extract Extract Email address from Clipboard", "-",
                          "sort Sort Email list by user name", "sort2 Sort Email list by mail server name", "-",
                          "display Display author and version number"}));
}

// The items are triggered from left to right on a fresh window, which starts bold at size 12 with
// both bars shown. Bold and the two bars switch over at each trigger. The sizes exclude each
// other: one takes the mark from the last, and choosing the marked one again leaves it marked.
void test_main_window::view_options_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("bar_shown");
    QTest::addColumn<bool>("sb_shown");
    const QStringList defaults{"mbold", "m12", "mt", "ms"};
    QTest::newRow("Bold once") << QStringList{"mbold"} << false << 12 << QStringList{"m12", "mt", "ms"} << true << true;
    QTest::newRow("Bold twice") << QStringList{"mbold", "mbold"} << true << 12 << defaults << true << true;
    QTest::newRow("size 8") << QStringList{"m8"} << true << 8 << QStringList{"mbold", "m8", "mt", "ms"} << true << true;
    QTest::newRow("12 while it carries the mark") << QStringList{"m12"} << true << 12 << defaults << true << true;
    QTest::newRow("16 then 10") << QStringList{"m16", "m10"} << true << 10 << QStringList{"mbold", "m10", "mt", "ms"}
                                << true << true;
    // Choosing a size must leave the weight alone: te stays not bold after Bold was turned off.
    QTest::newRow("Bold off then size 14")
        << QStringList{"mbold", "m14"} << false << 14 << QStringList{"m14", "mt", "ms"} << true << true;
    QTest::newRow("Tool Bar once") << QStringList{"mt"} << true << 12 << QStringList{"mbold", "m12", "ms"} << false
                                   << true;
    QTest::newRow("Tool Bar twice") << QStringList{"mt", "mt"} << true << 12 << defaults << true << true;
    QTest::newRow("Status Bar once") << QStringList{"ms"} << true << 12 << QStringList{"mbold", "m12", "mt"} << true
                                     << false;
    QTest::newRow("Status Bar twice") << QStringList{"ms", "ms"} << true << 12 << defaults << true << true;
}

void test_main_window::view_options() {
    QFETCH(QStringList, items);
    QFETCH(bool, bold);
    QFETCH(int, size);
    QFETCH(QStringList, checked);
    QFETCH(bool, bar_shown);
    QFETCH(bool, sb_shown);
    main_form_fixture f;
    f.form->show();
    // Taken before the commands run, to show that Bold and Size reach the list box and not the
    // other text boxes.
    const QFont tf_font = f.child<QLineEdit>("tf")->font();
    for (const QString& item : items) {
        f.command(item)->trigger();
    }
    QCOMPARE(checked_view_items(f), checked);
    const QFont te_font = f.child<QPlainTextEdit>("te")->font();
    QCOMPARE(te_font.bold(), bold);
    QCOMPARE(te_font.pointSize(), size);
    QCOMPARE(f.child<QLineEdit>("tf")->font(), tf_font);
    // isVisible is true only while the window itself is shown, hence the show() above.
    QCOMPARE(f.child<QToolBar>("bar")->isVisible(), bar_shown);
    QCOMPARE(f.child<QFrame>("Line1")->isVisible(), bar_shown);
    QCOMPARE(f.child<QFrame>("Line2")->isVisible(), bar_shown);
    QCOMPARE(f.child<QStatusBar>("sb")->isVisible(), sb_shown);

    // The frames follow the toolbar, te's bottom edge follows the status bar; fonts move nothing.
    const QWidget& w = *f.form;
    const QWidget* inner = f.form->centralWidget();
    const int f1_top = bar_shown ? px_y(w, 540) : 0;
    QCOMPARE(f.child<QGroupBox>("f1")->y(), f1_top);
    QCOMPARE(f.child<QGroupBox>("f2")->y(), f1_top);
    // With both bars shown the top is 540 + 1335 + 120 = 1995 and the height 7515 - 540 - 1335 -
    // 375 - 120 = 5145. Hiding the toolbar moves the top up to 1455 and the height grows by the
    // same 540, to 5685; hiding the status bar adds 375 at the bottom.
    const int te_top_twips = (bar_shown ? 540 : 0) + 1335 + 120;
    const int te_height_twips = 7515 - (bar_shown ? 540 : 0) - 1335 - (sb_shown ? 375 : 0) - 120;
    // Both bars lie inside the central widget, so hiding one gives its room to te and leaves the
    // inner height as it was.
    QCOMPARE(inner->height(), px_y(w, 7515));
    QCOMPARE(f.child<QPlainTextEdit>("te")->geometry(), px_rect(w, 120, te_top_twips, 10215 - 240, te_height_twips));
}

void test_main_window::design_positions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // in its frame
    QTest::addColumn<bool>("wider_allowed");
    QTest::addColumn<bool>("left_alone"); // by the layout, at every size
    QTest::newRow("folder button cfo") << "cfo" << QRect(120, 240, 735, 255) << false << true;
    QTest::newRow("files button cf") << "cf" << QRect(120, 600, 735, 255) << false << true;
    // Where the design font is missing, a wider stand-in may need more room for the caption.
    QTest::newRow("sub-folder check box cs") << "cs" << QRect(960, 960, 2415, 255) << true << true;
    QTest::newRow("clipboard button ce") << "ce" << QRect(240, 240, 1935, 375) << false << true;
    QTest::newRow("files run button cex") << "cex" << QRect(240, 840, 1935, 375) << false << true;
    // The layout gives tf a new width whenever f2 changes, so only its place and size before the
    // form is shown are checked, 3615 wide. Once laid out at the design size it is 6345.
    QTest::newRow("file-selection box tf") << "tf" << QRect(960, 600, 3615, 285) << false << false;
}

void test_main_window::design_positions() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, wider_allowed);
    QFETCH(bool, left_alone);
    main_form_fixture f;
    const QWidget& w = *f.form;
    auto* control = f.child<QWidget>(name.toLatin1().constData());
    const QRect expected = px_rect(w, twips.x(), twips.y(), twips.width(), twips.height());
    // A failed QCOMPARE returns from the function it stands in, here only the lambda. The caller
    // has to ask currentTestFailed to stop as well.
    const auto check = [&] {
        const QRect g = control->geometry();
        QCOMPARE(g.topLeft(), expected.topLeft());
        QCOMPARE(g.height(), expected.height());
        QCOMPARE(g.width(), wider_allowed ? std::max(expected.width(), control->sizeHint().width()) : expected.width());
    };
    check();
    if (QTest::currentTestFailed() || !left_alone) {
        return;
    }
    // The layout moves the frames around these controls, not the controls in them.
    f.form->show();
    QWidget* inner = f.form->centralWidget();
    // This makes the inner area 10215 + 4785 = 15000 by 7515 + 1485 = 9000 twips, the "wider and
    // taller" size of layout_applied_data. At 96 dpi the width goes from 681 to 1000 pixels.
    f.form->resize(f.form->width() + px_x(w, 4785), f.form->height() + px_y(w, 1485));
    // The new size can reach the central widget through later events, so this waits for it.
    // Checking at once could pass on the old geometry.
    QTRY_COMPARE(inner->width(), px_x(w, 10215 + 4785));
    check();
}

void test_main_window::layout_applied_data() {
    QTest::addColumn<int>("inner_width"); // twips
    QTest::addColumn<int>("inner_height");
    QTest::addColumn<QRect>("f1"); // twips
    QTest::addColumn<QRect>("f2");
    QTest::addColumn<QRect>("te");
    QTest::addColumn<int>("tf_width");
    // f1 and f2 are relative to the inner area, as is te, and tf_width also holds for tfo. These
    // rows repeat sizes from the layout arithmetic, here read back from real widgets after
    // conversion to pixels.
    QTest::newRow("design size") << 10215 << 7515 << QRect(7560, 540, 2415, 1335) << QRect(0, 540, 7440, 1335)
                                 << QRect(120, 1995, 9975, 5145) << 6345;
    QTest::newRow("wider and taller") << 15000 << 9000 << QRect(12345, 540, 2415, 1335) << QRect(0, 540, 12225, 1335)
                                      << QRect(120, 1995, 14760, 6630) << 11130;
    // Narrower than f1 + 360: f2 keeps the width of the size before.
    QTest::newRow("narrower than f1 + 360") << 2700 << 7515 << QRect(7560, 540, 2415, 1335) << QRect(0, 540, 7440, 1335)
                                            << QRect(120, 1995, 2460, 5145) << 6345;
}

void test_main_window::layout_applied() {
    QFETCH(int, inner_width);
    QFETCH(int, inner_height);
    QFETCH(QRect, f1);
    QFETCH(QRect, f2);
    QFETCH(QRect, te);
    QFETCH(int, tf_width);
    main_form_fixture f;
    f.form->show();
    const QWidget& w = *f.form;
    QWidget* inner = f.form->centralWidget();
    // resize sets the form with its menu bar, while the table gives the inner area, so the
    // difference is added back. It is measured after show(), when the menu bar has its height.
    const int menu_height = f.form->height() - inner->height();
    f.form->resize(px_x(w, inner_width), px_y(w, inner_height) + menu_height);
    // This also fails if a minimum width keeps the window from getting as narrow as the row asks.
    QTRY_COMPARE(inner->width(), px_x(w, inner_width));
    const auto px = [&w](const QRect& r) { return px_rect(w, r.x(), r.y(), r.width(), r.height()); };
    QCOMPARE(f.child<QGroupBox>("f1")->geometry(), px(f1));
    QCOMPARE(f.child<QGroupBox>("f2")->geometry(), px(f2));
    QCOMPARE(f.child<QPlainTextEdit>("te")->geometry(), px(te));
    QCOMPARE(f.child<QLineEdit>("tf")->width(), px_x(w, tf_width));
    QCOMPARE(f.child<QLineEdit>("tfo")->width(), px_x(w, tf_width));
    // tfo has no row in design_positions_data; its place inside f2 is checked here, at each size.
    QCOMPARE(f.child<QLineEdit>("tfo")->geometry().topLeft(), QPoint(px_x(w, 960), px_y(w, 240)));
    // The toolbar and the status bar lie inside the inner area, across its width.
    QCOMPARE(f.child<QToolBar>("bar")->geometry(), QRect(0, 0, inner->width(), px_y(w, 420)));
    // The bar hangs from the bottom edge: at 96 dpi and 7515 twips the inner height is 501 pixels,
    // the bar 25, and its top is at 476.
    QCOMPARE(f.child<QStatusBar>("sb")->geometry(),
             QRect(0, inner->height() - px_y(w, 375), inner->width(), px_y(w, 375)));
    QCOMPARE(f.child<QFrame>("Line1")->width(), inner->width());
    QCOMPARE(f.child<QFrame>("Line2")->width(), inner->width());
}

void test_main_window::screen_reader_names() {
    main_form_fixture f;
    f.form->show();
    QCOMPARE(accessible_name(f.child<QPlainTextEdit>("te")), QStringLiteral("Email address list"));
    QCOMPARE(accessible_name(f.child<QLineEdit>("tfo")), QStringLiteral("Folder path"));
    QCOMPARE(accessible_name(f.child<QLineEdit>("tf")), QStringLiteral("Files and file types"));
    // The spoken name leaves out the & that the button's caption holds.
    QCOMPARE(accessible_name(f.child<QPushButton>("ce")), QStringLiteral("Extract From Clipboard"));
    auto* bar = f.child<QToolBar>("bar");
    QStringList buttons;
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator()) {
            // The toolbar makes a widget for each action, and that widget is what a screen reader
            // meets. The names expected are the tool tips, as the buttons have no text.
            buttons << accessible_name(bar->widgetForAction(a));
        }
    }
    QCOMPARE(buttons, QStringList({"Create a new Email address list", "Save Email address to a file",
                                   "Copy Email list to Clipboard", "Extract Email address from Clipboard",
                                   "Sort Email list by user name", "Sort Email list by mail server name",
                                   "Display author and version number"}));
    f.harvest(QStringLiteral("read@aloud.ex"));
    // The status bar's name is its current message, so a screen reader gets the result of a run
    // and not a fixed label. One new address gives 1 found, 1 added and a total of 1.
    QCOMPARE(accessible_name(f.child<QStatusBar>("sb")),
             QStringLiteral("1 Email Address found, 1 added, 0 duplicated.        Total: 1"));
    QAccessibleInterface* sb = QAccessible::queryAccessibleInterface(f.child<QStatusBar>("sb"));
    // The name comparison above has already ended the test if there is no interface, so the
    // pointer is not null here.
    QCOMPARE(sb->role(), QAccessible::StatusBar);
}

// Widgets and their accessible interfaces need the QApplication that QTEST_MAIN creates.
QTEST_MAIN(test_main_window)
#include "test_main_window.moc"
