/*
 * Drives a Qt dialog with a drive box and a folder list, and checks which folder it opens on and
 * what OK, Cancel and closing by the frame leave in g_folder_path and in the settings file. init()
 * deletes that file and marks the global before each test, so each one begins as a first opening
 * unless it calls store(). The form reads the settings while open() constructs it, so store() has
 * to come first. Several tests open a second dialog after the first is gone, to see what was
 * remembered. The size rules are checked on bare numbers and then on live controls.
 */
#include "controls/drive_list.h"
#include "controls/folder_list.h"
#include "services/settings_store.h"
#include "services/source_fields.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/list_texts.h"
#include "tests/support/temp_tree.h"
#include "ui/folder_form/folder_form.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

// Needed for the layout column of resize_table(), whose values pass through Qt's meta-type system.
Q_DECLARE_METATYPE(folder_layout)

using temp_tree::make_tree;

namespace {

QString describe(const folder_rect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left).arg(r.top).arg(r.width).arg(r.height);
}

QString describe(const folder_layout& l) {
    // The four texts go into one arg() call, which fills all places at once, so inserted text is
    // not searched again for place marks.
    return QStringLiteral("Drive1 %1 | Dir1 %2 | cbo %3 | cbc %4")
        .arg(describe(l.drive1), describe(l.dir1), describe(l.cbo), describe(l.cbc));
}

// One opened dialog with its controls.
struct opened {
    // Destroying the struct destroys the dialog and the four controls below. The settings store
    // handed to open() must live longer than this.
    std::unique_ptr<folder_form> form;
    drive_list* drive1 = nullptr;
    folder_list* dir1 = nullptr;
    QPushButton* cbo = nullptr;
    QPushButton* cbc = nullptr;
};

} // namespace

class test_folder_form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void first_opening_without_settings_data();
    void first_opening_without_settings();
    void ok_returns_the_highlighted_folder_and_stores_the_open_one();
    void ok_on_the_root_entry();
    void cancel_writes_empty_answer_and_no_settings();
    void frame_writes_nothing();
    void escape_has_no_meaning();
    void remembered_settings_data();
    void remembered_settings();
    void unreadable_drive_disables_the_folder_list();
    void failing_settings_store_never_stops_the_dialog();
    void names_and_focus_order();
    void resize_table_data();
    void resize_table();
    void resize_applies_to_the_controls();
    void opens_at_the_design_size();

private:
    opened open(settings_store& store, bool machine_drives = false);
    // Gives "<missing>" for a key that is not in the file, which keeps an absent key apart from
    // one stored as empty text.
    QString stored(const QString& key) const;
    void store(const QString& drive, const QString& dir);

    QTemporaryDir m_config;
    QTemporaryDir m_tree;
    QString m_root;
    QString m_work;
    QString m_drive_text; // the text of the drive that holds the tree
    qt_settings_store m_store;
};

void test_folder_form::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY(m_tree.isValid());
    // XDG_CONFIG_HOME names the user's settings folder on Linux desktops. It has to be redirected
    // before init() first asks for the settings path, since init() deletes the file there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_root = QDir::cleanPath(m_tree.path());
    m_work = m_root + "/work";
    m_drive_text = m_root + " [Tree]";
    QVERIFY(make_tree(m_root, {"work/sub/", "work/other/", "elsewhere/deep/"}));
    // Without a usable remembered folder the dialog opens on the working folder, so this makes
    // m_work the expected start in many tests.
    QVERIFY(QDir::setCurrent(m_work));
}

void test_folder_form::init() {
    QFile::remove(qt_settings_store::file_path());
    // The result of remove() is no help, as it is also false when there was no file. What matters
    // is that none exists now.
    QVERIFY(!QFile::exists(qt_settings_store::file_path()));
    g_folder_path = QStringLiteral("untouched");
}

opened test_folder_form::open(settings_store& settings, bool machine_drives) {
    std::optional<std::vector<drive_entry>> drives;
    if (!machine_drives) {
        // Tests pick these by index: 0 is the root without a label, 1 is the tree with the text
        // m_drive_text, and 2 is a path that does not exist and so cannot be read. With
        // machine_drives set the optional stays empty and the form finds the drives itself.
        drives = std::vector<drive_entry>{{"/", "", ""}, {m_root, "", "Tree"}, {m_root + "/nodrive", "", "Gone"}};
    }
    opened o;
    o.form = std::make_unique<folder_form>(settings, nullptr, drives);
    o.drive1 = o.form->findChild<drive_list*>("Drive1");
    o.dir1 = o.form->findChild<folder_list*>("Dir1");
    o.cbo = o.form->findChild<QPushButton*>("cbo");
    o.cbc = o.form->findChild<QPushButton*>("cbc");
    return o;
}

QString test_folder_form::stored(const QString& key) const {
    // Reads the file directly instead of asking m_store, so the tests see what was really written.
    const QSettings file(qt_settings_store::file_path(), QSettings::IniFormat);
    return file.value("folder/" + key, "<missing>").toString();
}

// Writes both keys even when a text is empty, so "stored as empty" is a case of its own. Call it
// before open().
void test_folder_form::store(const QString& drive, const QString& dir) {
    QVERIFY(m_store.set("folder", "drive", drive));
    QVERIFY(m_store.set("folder", "dir", dir));
}

void test_folder_form::first_opening_without_settings_data() {
    QTest::addColumn<bool>("machine_drives");
    QTest::newRow("given drives") << false;
    QTest::newRow("the machine's drives") << true;
}

void test_folder_form::first_opening_without_settings() {
    QFETCH(bool, machine_drives);
    const opened o = open(m_store, machine_drives);
    QVERIFY(o.drive1 && o.dir1 && o.cbo && o.cbc);
    if (!machine_drives) {
        // Both "/" and the tree's root contain the working folder; the closer one has to be
        // chosen. This is checked for the given drives alone, because the texts of the machine's
        // drives differ from one computer to the next.
        QCOMPARE(o.drive1->drive(), m_drive_text);
    }
    QCOMPARE(o.dir1->path(), m_work);
    QCOMPARE(o.dir1->current_path(), m_work);
    QVERIFY(o.dir1->isEnabled());
    QVERIFY(o.dir1->entry_paths().contains(m_work + "/sub"));
    // Opening by itself must not create the settings file.
    QVERIFY(!QFile::exists(qt_settings_store::file_path()));
}

void test_folder_form::ok_returns_the_highlighted_folder_and_stores_the_open_one() {
    {
        const opened o = open(m_store);
        // Highlights the sub-folder without opening it. OK then returns the highlighted folder to
        // the caller but stores the open one, m_work, and the next dialog starts there with m_work
        // highlighted.
        QVERIFY(o.dir1->set_current_path(m_work + "/sub"));
        o.cbo->click();
        QCOMPARE(o.form->result(), int(QDialog::Accepted));
        QCOMPARE(g_folder_path, m_work + "/sub");
        QCOMPARE(stored("drive"), m_drive_text);
        QCOMPARE(stored("dir"), m_work);
    }
    const opened again = open(m_store);
    QCOMPARE(again.drive1->drive(), m_drive_text);
    QCOMPARE(again.dir1->path(), m_work);
    QCOMPARE(again.dir1->current_path(), m_work);
}

void test_folder_form::ok_on_the_root_entry() {
    {
        const opened o = open(m_store);
        // Changing the drive makes the folder list follow, here to "/".
        o.drive1->setCurrentIndex(0);
        QCOMPARE(o.drive1->drive(), QStringLiteral("/"));
        QCOMPARE(o.dir1->path(), QStringLiteral("/"));
        o.cbo->click();
        QCOMPARE(g_folder_path, QStringLiteral("/"));
        QCOMPARE(stored("drive"), QStringLiteral("/"));
        QCOMPARE(stored("dir"), QStringLiteral("/"));
    }
    const opened again = open(m_store);
    // A first opening would choose the tree's drive, so seeing "/" proves that the stored values
    // were used.
    QCOMPARE(again.drive1->drive(), QStringLiteral("/"));
    QCOMPARE(again.dir1->path(), QStringLiteral("/"));
}

void test_folder_form::cancel_writes_empty_answer_and_no_settings() {
    const opened o = open(m_store);
    o.drive1->setCurrentIndex(0);
    // Drive and folder are both changed before Cancel, so there is something it could wrongly
    // store.
    QVERIFY(o.dir1->set_path(m_root + "/elsewhere"));
    o.cbc->click();
    QCOMPARE(o.form->result(), int(QDialog::Rejected));
    QCOMPARE(g_folder_path, QString());
    QVERIFY(!QFile::exists(qt_settings_store::file_path()));
}

void test_folder_form::frame_writes_nothing() {
    // Gives the file known values to compare with. The drive is then changed without OK, and
    // closing by the frame must leave the file and the global as they were, whereas Cancel empties
    // the global.
    store(m_drive_text, m_work);
    const opened o = open(m_store);
    o.drive1->setCurrentIndex(0);
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    QVERIFY(o.form->close());
    QCOMPARE(o.form->result(), int(QDialog::Rejected));
    QCOMPARE(g_folder_path, QStringLiteral("untouched"));
    QCOMPARE(stored("drive"), m_drive_text);
    QCOMPARE(stored("dir"), m_work);
}

void test_folder_form::escape_has_no_meaning() {
    const opened o = open(m_store);
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    // QDialog closes on Escape by default; here the window must stay open and the global keep its
    // marker.
    QTest::keyClick(o.form.get(), Qt::Key_Escape);
    QVERIFY(o.form->isVisible());
    QCOMPARE(g_folder_path, QStringLiteral("untouched"));
}

void test_folder_form::remembered_settings_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("shown_drive");
    QTest::addColumn<QString>("shown_dir");
    const QString tree = QDir::cleanPath(m_tree.path());
    const QString tree_drive = tree + " [Tree]";
    // "C:" matches none of the given drives and no folder is stored, so the working folder and the
    // drive that holds it are shown.
    QTest::newRow("default drive text names no drive") << "C:"
                                                       << "" << tree_drive << tree + "/work";
    QTest::newRow("drive without folder opens the working folder") << tree_drive << "" << tree_drive << tree + "/work";
    // The drive is remembered by its full text, label included. The bare path gives the same view
    // as no remembered drive.
    QTest::newRow("drive text without its label") << tree << "" << tree_drive << tree + "/work";
    QTest::newRow("remembered folder deleted") << tree_drive << tree + "/deleted" << tree_drive << tree + "/work";
    // Neither the drive nor the folder exists any more. Since a folder was stored, the dialog
    // opens on "/" and not on the working folder as in the first row.
    QTest::newRow("remembered drive removed") << "/media/gone [Stick]"
                                              << "/media/gone/docs"
                                              << "/"
                                              << "/";
    // The folder also lies in the tree, yet the stored drive "/" stays selected. A drive change
    // moves the folder list, so setting the folder first would lose it.
    QTest::newRow("drive other than the working folder's, folder set after its change")
        << "/" << tree + "/elsewhere/deep"
        << "/" << tree + "/elsewhere/deep";
    QTest::newRow("folder path with a final separator")
        << tree_drive << tree + "/work/sub/" << tree_drive << tree + "/work/sub";
}

void test_folder_form::remembered_settings() {
    QFETCH(QString, drive);
    QFETCH(QString, dir);
    QFETCH(QString, shown_drive);
    QFETCH(QString, shown_dir);
    store(drive, dir);
    const opened o = open(m_store);
    QCOMPARE(o.drive1->drive(), shown_drive);
    QCOMPARE(o.dir1->path(), shown_dir);
    QCOMPARE(o.dir1->current_path(), shown_dir);
    QVERIFY(o.dir1->isEnabled());
    // Opening never writes the settings.
    QCOMPARE(stored("drive"), drive);
    QCOMPARE(stored("dir"), dir);
}

void test_folder_form::unreadable_drive_disables_the_folder_list() {
    {
        const opened o = open(m_store);
        QVERIFY(o.dir1->set_current_path(m_work + "/other"));
        const QStringList before = o.dir1->entry_paths();
        // Index 2 cannot be read: the list is disabled but keeps its entries and its highlight, so
        // the user still sees the last good state.
        o.drive1->setCurrentIndex(2);
        QVERIFY(!o.dir1->isEnabled());
        QCOMPARE(o.dir1->entry_paths(), before);
        QCOMPARE(o.dir1->current_path(), m_work + "/other");
        // A readable drive enables it again.
        o.drive1->setCurrentIndex(1);
        QVERIFY(o.dir1->isEnabled());
        // Going back to the tree's drive opens m_work again, not the drive's root.
        QCOMPARE(o.dir1->path(), m_work);
        o.drive1->setCurrentIndex(2);
        QVERIFY(!o.dir1->isEnabled());
        o.cbo->click();
        // The highlight was on "other" earlier, but the return to drive 1 put it back on the open
        // folder. OK works with the list disabled and stores the unreadable drive beside a folder
        // that is not on it.
        QCOMPARE(g_folder_path, m_work);
        QCOMPARE(stored("drive"), m_root + "/nodrive [Gone]");
        QCOMPARE(stored("dir"), m_work);
    }
    // The stored unreadable drive still lets the dialog open, on the stored folder.
    const opened again = open(m_store);
    QCOMPARE(again.drive1->drive(), m_root + "/nodrive [Gone]");
    QVERIFY(!again.dir1->isEnabled());
    QCOMPARE(again.dir1->path(), m_work);
}

void test_folder_form::failing_settings_store_never_stops_the_dialog() {
    // Declared before the dialog, so it is destroyed after it.
    fake_settings_store broken;
    broken.fail_reads(true);
    broken.fail_writes(true);
    const opened o = open(broken);
    QCOMPARE(o.dir1->path(), m_work);
    o.cbo->click();
    QCOMPARE(o.form->result(), int(QDialog::Accepted));
    QCOMPARE(g_folder_path, m_work);
    // Both keys are attempted: the failure of the first write does not stop the second, and OK
    // still accepts and returns the folder.
    QCOMPARE(broken.writes(), 2);
}

void test_folder_form::names_and_focus_order() {
    const opened o = open(m_store);
    QCOMPARE(o.form->windowTitle(), QStringLiteral("Choose Folder"));
    QCOMPARE(o.drive1->accessibleName(), QStringLiteral("Drive"));
    QCOMPARE(o.dir1->accessibleName(), QStringLiteral("Folder"));
    QCOMPARE(o.cbo->text(), QStringLiteral("&OK"));
    QCOMPARE(o.cbc->text(), QStringLiteral("&Cancel"));
    // QDialog makes its push buttons auto-default unless told otherwise, and Enter in the lists
    // could then press one of them.
    QVERIFY(!o.cbo->isDefault() && !o.cbo->autoDefault() && !o.cbc->isDefault() && !o.cbc->autoDefault());
    o.form->show();
    o.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(o.form.get()));
    QStringList order{QApplication::focusWidget()->objectName()};
    // Four controls take the focus, so the fourth Tab leads back to Drive1.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, (QStringList{"Drive1", "Dir1", "cbo", "cbc", "Drive1"}));
}

void test_folder_form::resize_table_data() {
    QTest::addColumn<float>("inner_width");
    QTest::addColumn<float>("inner_height");
    QTest::addColumn<folder_layout>("expected");
    // The margin and the gaps are 120. The width is 3750 - 240 = 3510, and the buttons start at
    // 3750 - 120 - 1335 = 2295. The folder list gets 4875 - 555 - 3 * 120 - 2 * 375 = 3210 of
    // height, which puts the buttons at 3885 and 4380.
    QTest::newRow("design size") << 3750.0f << 4875.0f
                                 << folder_layout{{120, 120, 3510, 315},
                                                  {120, 555, 3510, 3210},
                                                  {2295, 3885, 1335, 375},
                                                  {2295, 4380, 1335, 375}};
    // Both sizes would be negative: the sizes it opens with stay, the buttons still move.
    QTest::newRow("tiny size") << 200.0f << 300.0f
                               << folder_layout{{120, 120, 3495, 315},
                                                {120, 555, 3495, 3015},
                                                {-1255, 3690, 1335, 375},
                                                {-1255, 4185, 1335, 375}};
    // Width and height are judged separately: 3000 - 240 = 2760 is taken, while 1500 - 1665 is
    // negative and leaves the height at 3015.
    QTest::newRow("too low for the folder list only")
        << 3000.0f << 1500.0f
        << folder_layout{
               {120, 120, 2760, 315}, {120, 555, 2760, 3015}, {1545, 3690, 1335, 375}, {1545, 4185, 1335, 375}};
    // 1665 is exactly what the rest needs, so the list gets 0. Zero is accepted and only a
    // negative size is refused; the buttons move up to 675 and 1170.
    QTest::newRow("height leaving the folder list nothing")
        << 3750.0f << 1665.0f
        << folder_layout{{120, 120, 3510, 315}, {120, 555, 3510, 0}, {2295, 675, 1335, 375}, {2295, 1170, 1335, 375}};
}

void test_folder_form::resize_table() {
    QFETCH(float, inner_width);
    QFETCH(float, inner_height);
    QFETCH(folder_layout, expected);
    QCOMPARE(describe(resize_folder(folder_design_layout(), inner_width, inner_height)), describe(expected));
}

void test_folder_form::resize_applies_to_the_controls() {
    const opened o = open(m_store);
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    // At 96 dots per inch the margin is 8 pixels and the list becomes 389 high. QRect's right()
    // and bottom() name the last pixel inside, hence the + 1 in the checks below.
    o.form->resize(400, 500);
    const int margin = qRound(120.0 * o.form->logicalDpiY() / 1440.0);
    QVERIFY(qAbs(o.dir1->geometry().right() + 1 - (400 - margin)) <= 1);
    QVERIFY(qAbs(o.cbc->geometry().bottom() + 1 - (500 - margin)) <= 1);
    QVERIFY(qAbs(o.cbc->geometry().right() + 1 - (400 - margin)) <= 1);
    QCOMPARE(o.cbo->x(), o.cbc->x());
    QVERIFY(o.cbo->geometry().bottom() < o.cbc->y());
    // Made tiny, the folder list keeps its height and the buttons still follow it.
    const int dir1_height = o.dir1->height();
    o.form->resize(20, 20);
    QCOMPARE(o.dir1->height(), dir1_height);
    QVERIFY(qAbs(o.cbo->y() - (o.dir1->geometry().bottom() + 1 + margin)) <= 1);
}

void test_folder_form::opens_at_the_design_size() {
    const opened o = open(m_store);
    // Converts twips, 1440 to the inch, to pixels: at 96 dots per inch the dialog opens at 250 by
    // 325.
    const auto px = [&](double twips) { return qRound(twips * o.form->logicalDpiY() / 1440.0); };
    QCOMPARE(o.form->size(), QSize(px(3750), px(4875)));
    QCOMPARE(o.dir1->x(), px(120));
    QCOMPARE(o.cbc->x() + o.cbc->width(), px(3750 - 120));
}

// Expands to a main() of its own, so these tests form a separate program and their
// unnamed-namespace helpers cannot clash with equally named ones elsewhere.
QTEST_MAIN(test_folder_form)
#include "test_folder_form.moc"
