// View > Domains: the window's rows and counts, sorting by a header's click, Copy and Ctrl+C,
// Refresh, and the one window a second View > Domains brings to the front.

#include "core/address_list.h"
#include "tests/support/found_in_files.h"
#include "tests/support/main_form_fixture.h"
#include "ui/domains_form/domains_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// ten.org has ten addresses found once each, nine.org nine, one.org one found 20 times: in the
// order the merges met them, one.org comes first.
void list_domains() {
    // Address, times found, file. The counts are chosen so that number order and text order differ
    // (10 and 9), and so do the orders by addresses and by occurrences.
    std::vector<std::tuple<std::string, std::uint32_t, std::string>> rows{{"only@one.org", 20, "/t/a"}};
    for (int i = 0; i < 9; ++i) {
        rows.emplace_back("n" + std::to_string(i) + "@nine.org", 1, "/t/b");
    }
    for (int i = 0; i < 10; ++i) {
        // The capital T sorts before n by character code but after o with case set aside, which
        // the Domain rows tell apart.
        rows.emplace_back("t" + std::to_string(i) + "@Ten.org", 1, "/t/c");
    }
    found_in_files(rows);
}

// Gives null when no such window hangs below the main window. It belongs to the main window, so it
// must not be used once the fixture is gone.
domains_form* open_domains(main_form_fixture& f) {
    f.command(QStringLiteral("mdomains"))->trigger();
    return f.form->findChild<domains_form*>(QStringLiteral("domains_form"));
}

QTableWidget* table_of(domains_form* w) {
    auto* t = w->findChild<QTableWidget*>(QStringLiteral("domains"));
    QTEST_ASSERT(t != nullptr);
    return t;
}

// The rows as shown, top to bottom: "domain addresses occurrences".
QStringList shown(const QTableWidget& t) {
    // Sorting a QTableWidget moves its items between rows, so row 0 is the top row as shown. Each
    // cell must hold an item, or item() gives null.
    QStringList rows;
    for (int row = 0; row < t.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < t.columnCount(); ++column) {
            cells << t.item(row, column)->text();
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// A mouse click on a column's header, as the user sorts.
void click_header(QTableWidget& t, int column) {
    QHeaderView* header = t.horizontalHeader();
    // The middle is clear of the section's edges, where a press would begin a resize instead of a
    // sort. The position is in the header viewport's coordinates, so the click goes to the
    // viewport.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

} // namespace

class test_domains_form : public QObject {
    Q_OBJECT

private slots:
    // The list is shared by the whole program and outlives each fixture.
    void cleanup() { reset_list(); }
    void names();
    void sorted_by_a_click_data();
    void sorted_by_a_click();
    void copied_data();
    void copied();
    void empty_list_copies_nothing();
    void refresh_and_reopen();
};

void test_domains_form::names() {
    main_form_fixture f;
    domains_form* w = open_domains(f);
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Domains"));
    QVERIFY(!w->isModal());
    QTableWidget* t = table_of(w);
    QCOMPARE(t->accessibleName(), QStringLiteral("Domains"));
    QStringList headers;
    for (int column = 0; column < t->columnCount(); ++column) {
        headers << t->horizontalHeaderItem(column)->text();
    }
    QCOMPARE(headers, (QStringList{"Domain", "Addresses", "Occurrences"}));
    for (const auto& [name, caption] : {std::pair{"crefresh", "Refresh"}, std::pair{"ccopy", "Copy"}}) {
        auto* button = w->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button != nullptr, name);
        QCOMPARE(button->accessibleName(), QLatin1String(caption));
        // The ampersand marks the shortcut letter and is not part of the caption shown.
        QCOMPARE(button->text().remove(QLatin1Char('&')), QLatin1String(caption));
    }
}

void test_domains_form::sorted_by_a_click_data() {
    QTest::addColumn<QList<int>>("clicks"); // columns clicked, in order
    QTest::addColumn<QStringList>("expected");
    const QString ten = QStringLiteral("Ten.org 10 10");
    const QString nine = QStringLiteral("nine.org 9 9");
    const QString one = QStringLiteral("one.org 1 20");
    QTest::newRow("opens with the most addresses first") << QList<int>{} << QStringList{ten, nine, one};
    // The table opens sorted by this column downwards, so one click turns it round. As text, 10
    // would come before 9.
    QTest::newRow("Addresses clicked: fewest first, 10 after 9") << QList<int>{1} << QStringList{one, nine, ten};
    QTest::newRow("Addresses clicked twice: most first again") << QList<int>{1, 1} << QStringList{ten, nine, one};
    QTest::newRow("Occurrences clicked: 20 after 10") << QList<int>{2} << QStringList{nine, ten, one};
    QTest::newRow("Domain clicked: by name, letter case aside") << QList<int>{0} << QStringList{nine, one, ten};
    QTest::newRow("Domain clicked twice: names backwards") << QList<int>{0, 0} << QStringList{ten, one, nine};
}

void test_domains_form::sorted_by_a_click() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expected);
    main_form_fixture f;
    // Filled before the window opens, since the rows are taken at that moment.
    list_domains();
    QTableWidget* t = table_of(open_domains(f));
    for (int column : clicks) {
        click_header(*t, column);
    }
    QCOMPARE(shown(*t), expected);
}

void test_domains_form::copied_data() {
    QTest::addColumn<int>("sort_by"); // a column clicked first, or -1
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("keys"); // Ctrl+C in the table rather than the Copy button
    QTest::addColumn<QString>("expected");
    const QString ten = QStringLiteral("Ten.org\t10\t10\r\n");
    const QString nine = QStringLiteral("nine.org\t9\t9\r\n");
    const QString one = QStringLiteral("one.org\t1\t20\r\n");
    QTest::newRow("none selected: every row") << -1 << QList<int>{} << false << ten + nine + one;
    QTest::newRow("none selected, Ctrl+C: every row") << -1 << QList<int>{} << true << ten + nine + one;
    QTest::newRow("one row") << -1 << QList<int>{1} << false << nine;
    QTest::newRow("one row, Ctrl+C") << -1 << QList<int>{1} << true << nine;
    // Selected from the bottom up, yet copied from the top down: row 0 is Ten.org and row 2
    // one.org.
    QTest::newRow("two rows apart, in the order shown") << -1 << QList<int>{2, 0} << false << ten + one;
    QTest::newRow("every row after a sort by Domain: that order") << 0 << QList<int>{} << true << nine + one + ten;
    // After the sort by Occurrences the counts run 9, 10, 20, so row 0 is nine.org.
    QTest::newRow("a row after a sort by Occurrences") << 2 << QList<int>{0} << false << nine;
}

void test_domains_form::copied() {
    QFETCH(int, sort_by);
    QFETCH(QList<int>, selected);
    QFETCH(bool, keys);
    QFETCH(QString, expected);
    main_form_fixture f;
    list_domains();
    // Text already held shows whether a copy replaced it. It is not counted as a write, hence the
    // single write at the end.
    f.clip.hold_text(QStringLiteral("before"));
    domains_form* w = open_domains(f);
    QTableWidget* t = table_of(w);
    if (sort_by >= 0) {
        click_header(*t, sort_by);
    }
    for (int row : selected) {
        // Select without Clear adds to the rows already selected, and Rows widens the one index to
        // its whole row. It comes after the sort, so the numbers mean rows as shown.
        t->selectionModel()->select(t->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    if (keys) {
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    } else {
        w->findChild<QPushButton*>(QStringLiteral("ccopy"))->click();
    }

    QCOMPARE(f.clip.held(), std::optional<QString>(expected));
    QCOMPARE(f.clip.writes(), 1);
}

void test_domains_form::empty_list_copies_nothing() {
    main_form_fixture f;
    f.clip.hold_text(QStringLiteral("before"));
    domains_form* w = open_domains(f);
    QCOMPARE(table_of(w)->rowCount(), 0);
    w->findChild<QPushButton*>(QStringLiteral("ccopy"))->click();
    // No change at all is recorded, so the clipboard is not even cleared.
    QCOMPARE(f.clip.changes(), QStringList());
    QCOMPARE(f.clip.held(), std::optional<QString>(QStringLiteral("before")));
}

// The rows are the list's when the window opens or Refresh is clicked, not at every change of
// it; a second View > Domains brings back the same window, closed or not, over the list as it is.
void test_domains_form::refresh_and_reopen() {
    main_form_fixture f;
    found_in_files({{"a@one.org", 1, "/t/a"}});
    domains_form* w = open_domains(f);
    QVERIFY(w->isVisible());
    QTableWidget* t = table_of(w);
    QCOMPARE(shown(*t), QStringList{"one.org 1 1"});
    // First click on Domain: names upwards, an order that the refresh and the reopening below must
    // keep.
    click_header(*t, 0);

    f.harvest(QStringLiteral("b@two.org c@two.org"));
    QCOMPARE(shown(*t), QStringList{"one.org 1 1"});
    w->findChild<QPushButton*>(QStringLiteral("crefresh"))->click();
    // Refresh keeps the order the user chose.
    QCOMPARE(shown(*t), (QStringList{"one.org 1 1", "two.org 2 2"}));

    // The window is still open here; asking for it again reads the list afresh, so three.org
    // appears between one.org and two.org by name.
    f.harvest(QStringLiteral("d@three.org"));
    QCOMPARE(open_domains(f), w);
    QVERIFY(w->isVisible());
    QCOMPARE(shown(*t), (QStringList{"one.org 1 1", "three.org 1 1", "two.org 2 2"}));

    // Closing must only hide the window: w and t are used again below, which would fail if it were
    // deleted on closing.
    w->close();
    f.command(QStringLiteral("mn"))->trigger();
    QCOMPARE(open_domains(f), w);
    QVERIFY(w->isVisible());
    QCOMPARE(t->rowCount(), 0);
    // A second window made beside the first would be counted here.
    QCOMPARE(f.form->findChildren<domains_form*>().size(), 1);
}

// The moc output included below belongs to the class above, which is declared in this .cpp file.
QTEST_MAIN(test_domains_form)
#include "test_domains_form.moc"
