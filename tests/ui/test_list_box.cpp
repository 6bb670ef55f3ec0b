#include "tests/support/main_form_fixture.h"
#include "ui/main_form/te_list_box.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextDocument>

// The list box joins lines into paragraphs for speed; whatever the grouping, the
// user must see, walk, copy and save exactly one address a line.
class test_list_box : public QObject {
    Q_OBJECT

private slots:
    void lines_survive_grouping_data();
    void lines_survive_grouping();
    void triple_click_selects_one_line_data();
    void triple_click_selects_one_line();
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
    main_form_fixture f;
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

void test_list_box::triple_click_selects_one_line_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("third"); // "in time", "late" or "elsewhere"
    QTest::addColumn<bool>("one_line"); // the third click selects exactly that line
    QTest::newRow("first line") << 0 << "in time" << true;
    QTest::newRow("line inside a paragraph") << 5 << "in time" << true;
    QTest::newRow("last line of a paragraph") << 63 << "in time" << true;
    QTest::newRow("line of the next paragraph") << 70 << "in time" << true;
    QTest::newRow("third click too late is a click") << 5 << "late" << false;
    QTest::newRow("third click elsewhere is a click") << 5 << "elsewhere" << false;
}

void test_list_box::triple_click_selects_one_line() {
    QFETCH(int, line);
    QFETCH(QString, third);
    QFETCH(bool, one_line);
    main_form_fixture f;
    QVERIFY(f.show_active());
    QStringList all;
    for (int i = 0; i < 100; ++i) {
        all << address(i);
    }
    f.harvest(all.join(QLatin1Char(' ')));
    auto* te = f.child<QPlainTextEdit>("te");
    // Every line and every break between them is one character of the document.
    int position = 0;
    for (int i = 0; i < line; ++i) {
        position += int(all[i].size()) + 1;
    }
    QTextCursor at(te->document());
    at.setPosition(position + 2);
    te->setTextCursor(at);
    te->ensureCursorVisible();
    const QPoint point = te->cursorRect(at).center();

    QTest::mouseDClick(te->viewport(), Qt::LeftButton, {}, point);
    QPoint third_point = point;
    if (third == QLatin1String("late")) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    } else if (third == QLatin1String("elsewhere")) {
        third_point += QPoint(0, te->cursorRect(at).height());
    }
    QTest::mouseClick(te->viewport(), Qt::LeftButton, {}, third_point);

    const QTextCursor c = te->textCursor();
    if (one_line) {
        QCOMPARE(c.selectedText(), all[line]);
    } else {
        QVERIFY2(!c.hasSelection(), qPrintable(c.selectedText()));
    }
}

QTEST_MAIN(test_list_box)
#include "test_list_box.moc"
