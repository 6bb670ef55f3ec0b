#include "tests/main_form/form_fixture.h"
#include "ui/main_form/te_list_box.h"

#include <QApplication>
#include <QClipboard>

// The list box joins lines into paragraphs for speed; whatever the grouping, the
// user must see, walk, copy and save exactly one address a line.
class test_list_box : public QObject {
    Q_OBJECT

private slots:
    void lines_survive_grouping_data();
    void lines_survive_grouping();
};

namespace {

QString address(int i) {
    return QStringLiteral("user%1@host.example").arg(i);
}

} // namespace

void test_list_box::lines_survive_grouping_data() {
    QTest::addColumn<QList<int>>("merges"); // addresses per clipboard run, in order
    QTest::newRow("one address") << QList<int>{1};
    QTest::newRow("one paragraph exactly") << QList<int>{64};
    QTest::newRow("one past a paragraph") << QList<int>{65};
    QTest::newRow("runs across paragraph edges") << QList<int>{63, 2, 130, 1};
    QTest::newRow("many paragraphs in one run") << QList<int>{1000};
}

void test_list_box::lines_survive_grouping() {
    QFETCH(QList<int>, merges);
    form_fixture f;
    QVERIFY(f.show_active());
    QStringList expected;
    for (int n : merges) {
        QStringList run;
        for (int i = 0; i < n; ++i) {
            run << address(expected.size() + run.size());
        }
        expected += run;
        f.harvest(run.join(QLatin1Char(' ')));
    }
    auto* te = f.child<QPlainTextEdit>("te");
    QCOMPARE(te_text(*te), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // Walking down with the arrow key reaches each address in turn, across paragraph edges.
    te->setFocus();
    te->moveCursor(QTextCursor::Start);
    for (int line = 0; line < expected.size(); ++line) {
        QTest::keyClick(te, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(te->textCursor().selectedText(), expected[line]);
        QTest::keyClick(te, Qt::Key_Home);
        QTest::keyClick(te, Qt::Key_Down);
    }

    // A copy of the whole box carries plain line breaks, nothing a mail program would choke on.
    te->selectAll();
    te->copy();
    QCOMPARE(QApplication::clipboard()->text(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QTEST_MAIN(test_list_box)
#include "test_list_box.moc"
