#include "core/address_list.h"
#include "core/module1.h"
#include "pipeline/file_run.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"
#include "ui/main_form/run_progress_view.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <climits>
#include <memory>

using namespace temp_tree;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(run_progress)

namespace {

QString summary(int found, int added, int total) {
    return QString::fromStdString(status_summary(found, added, total));
}

// The bar as the user sees it: busy, or its value of its maximum and its text.
QString bar_seen(const QProgressBar& bar) {
    if (bar.minimum() == 0 && bar.maximum() == 0) {
        return QStringLiteral("busy");
    }
    return QStringLiteral("%1 of %2, \"%3\"").arg(bar.value()).arg(bar.maximum()).arg(bar.text());
}

// A window whose file run reads a clock that is a second further on at each reading, so
// that the run shows its progress and pumps at every chance it has.
struct stepped_window : main_form_fixture {
    stepped_window() {
        form = std::make_unique<main_form>(
            main_form_services{ui, clip, pump, settings, [this] { ++end_calls; }, [this] { return now += 1s; }});
    }
    std::chrono::steady_clock::time_point now;
};

// The widgets of the status bar, which a run may add to only while it lasts.
QList<QWidget*> status_widgets(const main_form_fixture& w) {
    return w.child<QStatusBar>("sb")->findChildren<QWidget*>();
}

} // namespace

class test_run_progress : public QObject {
    Q_OBJECT

private slots:
    void bar_shows_data();
    void bar_shows();
    void bar_follows_a_run_data();
    void bar_follows_a_run();
    void bar_follows_workers_data();
    void bar_follows_workers();
    void status_bar_as_before_after_a_run_data();
    void status_bar_as_before_after_a_run();
    void stop_from_the_keyboard_data();
    void stop_from_the_keyboard();
    void stop_inside_a_file_data();
    void stop_inside_a_file();
};

void test_run_progress::bar_shows_data() {
    QTest::addColumn<run_progress>("p");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a walk listing: busy") << run_progress{0, 0, 0, 0, true} << 0 << 0 << QString();
    QTest::newRow("bytes read of bytes listed")
        << run_progress{1, 3, 100, 400, false} << 400 << 100 << QStringLiteral("1 of 3 files");
    QTest::newRow("the entry read whole")
        << run_progress{3, 3, 400, 400, false} << 400 << 400 << QStringLiteral("3 of 3 files");
    QTest::newRow("nothing to read is done, not busy")
        << run_progress{0, 0, 0, 0, false} << 1 << 1 << QStringLiteral("0 of 0 files");
    QTest::newRow("empty files, one of two done")
        << run_progress{1, 2, 0, 0, false} << 1 << 0 << QStringLiteral("1 of 2 files");
    QTest::newRow("6 GiB scaled by a quarter to fit an int")
        << run_progress{1, 2, std::int64_t{3} << 30, std::int64_t{6} << 30, false} << (3 << 29) << (3 << 28)
        << QStringLiteral("1 of 2 files");
    QTest::newRow("the largest int of bytes, as it is")
        << run_progress{0, 1, 7, INT_MAX, false} << INT_MAX << 7 << QStringLiteral("0 of 1 files");
}

// From busy, as a walk begins, to what p says.
void test_run_progress::bar_shows() {
    QFETCH(run_progress, p);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);
    QStatusBar sb;
    run_progress_view view(sb, [] {});
    view.show(run_progress{0, 0, 0, 0, true});
    view.show(p);
    const auto* bar = sb.findChild<QProgressBar*>(QStringLiteral("run_progress"));
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), value);
    QCOMPARE(bar->text(), text);
}

void test_run_progress::bar_follows_a_run_data() {
    QTest::addColumn<bool>("cs");
    QTest::addColumn<QStringList>("seen"); // the bar at each pump
    // a.txt is read in a chunk of 1 MiB and one of 100 bytes, s/b.txt in one of 300.
    QTest::newRow("flat entry: bytes of the listed files")
        << false
        << QStringList{R"(1048576 of 1048676, "0 of 1 files")", R"(1048676 of 1048676, "0 of 1 files")",
                       R"(1048676 of 1048676, "1 of 1 files")"};
    // The walk pumps after reading each of its two folders and before each of its two files.
    QTest::newRow("walk: busy while it lists, then the totals of the tree")
        << true
        << QStringList{"busy",
                       "busy",
                       "busy",
                       "busy",
                       R"(1048576 of 1048976, "0 of 2 files")",
                       R"(1048676 of 1048976, "0 of 2 files")",
                       R"(1048676 of 1048976, "1 of 2 files")",
                       R"(1048976 of 1048976, "1 of 2 files")",
                       R"(1048976 of 1048976, "2 of 2 files")"};
}

// The bar pump by pump as one thread reads, chunk after chunk (the tests pin one thread).
void test_run_progress::bar_follows_a_run() {
    QFETCH(bool, cs);
    QFETCH(QStringList, seen);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", std::string(1 << 20, ' ') + std::string(92, ' ') + "a@x.com ");
    write_file(f + "/s/b.txt", std::string(293, ' ') + "b@x.com");
    stepped_window w;
    w.form->show();
    w.set_sources(f, QStringLiteral("*.txt, "), cs);
    QStringList bar_at_pumps;
    w.pump.on_pump = [&](int) {
        const auto* bar = w.form->findChild<QProgressBar*>(QStringLiteral("run_progress"));
        auto* stop = w.form->findChild<QPushButton*>(QStringLiteral("run_stop"));
        QVERIFY(bar != nullptr && stop != nullptr);
        QVERIFY(bar->isVisible() && stop->isVisible());
        QCOMPARE(bar->accessibleName(), QStringLiteral("Progress"));
        QCOMPARE(stop->accessibleName(), QStringLiteral("Stop"));
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(stop);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Stop"));
        bar_at_pumps.append(bar_seen(*bar));
    };

    w.click_cex();
    QCOMPARE(bar_at_pumps, seen);
    QCOMPARE(w.status(), cs ? summary(2, 2, 2) : summary(1, 1, 1));
    QVERIFY(w.form->findChild<QProgressBar*>() == nullptr);
    QVERIFY(w.form->findChild<QPushButton*>(QStringLiteral("run_stop")) == nullptr);
}

void test_run_progress::bar_follows_workers_data() {
    QTest::addColumn<bool>("cs");
    QTest::newRow("flat entry") << false;
    QTest::newRow("walk") << true;
}

// With workers the pumps fall wherever the merge waits for them; what the bar shows only
// ever moves on, never past the totals, and it goes with the run.
void test_run_progress::bar_follows_workers() {
    QFETCH(bool, cs);
    qputenv("OZRA_THREADS", "4");
    const auto restore = qScopeGuard([] { qputenv("OZRA_THREADS", "1"); });
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    for (int i = 0; i < 6; ++i) {
        write_file(f + "/a" + std::to_string(i) + ".txt",
                   std::string(3 << 20, ' ') + "a" + std::to_string(i) + "@x.com ");
    }
    write_file(f + "/s/b.txt", std::string(293, ' ') + "b@x.com");
    stepped_window w;
    w.form->show();
    w.set_sources(f, QStringLiteral("*.txt, "), cs);
    QStringList bar_at_pumps;
    int last_value = -1;
    int last_files = -1;
    w.pump.on_pump = [&](int) {
        const auto* bar = w.form->findChild<QProgressBar*>(QStringLiteral("run_progress"));
        QVERIFY(bar != nullptr && bar->isVisible());
        QVERIFY(w.form->findChild<QPushButton*>(QStringLiteral("run_stop")) != nullptr);
        bar_at_pumps.append(bar_seen(*bar));
        if (bar->maximum() == 0) {
            QVERIFY2(last_value < 0, "busy again after the totals were known");
            return;
        }
        QVERIFY(bar->value() >= last_value);
        QVERIFY(bar->value() <= bar->maximum());
        const int files = bar->text().section(' ', 0, 0).toInt();
        QVERIFY(files >= last_files);
        last_value = bar->value();
        last_files = files;
    };

    w.click_cex();
    QVERIFY(!bar_at_pumps.isEmpty());
    if (cs) {
        QCOMPARE(bar_at_pumps.first(), QStringLiteral("busy"));
    }
    QCOMPARE(w.status(), cs ? summary(7, 7, 7) : summary(6, 6, 6));
    QVERIFY(w.form->findChild<QProgressBar*>() == nullptr);
    QVERIFY(w.form->findChild<QPushButton*>(QStringLiteral("run_stop")) == nullptr);
}

void test_run_progress::status_bar_as_before_after_a_run_data() {
    QTest::addColumn<QString>("tf");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("status");
    QTest::newRow("a run to its end") << QStringLiteral("*.txt, ") << false << summary(2, 2, 2);
    QTest::newRow("a run stopped with Stop") << QStringLiteral("*.txt, ") << true << summary(0, 0, 0);
    QTest::newRow("a run that lists nothing") << QStringLiteral("*.none, ") << false << summary(0, 0, 0);
}

// The bar and Stop are made for the run and are gone with it, whether anything was read or
// not: the status bar holds the same widgets and asks the same size as before.
void test_run_progress::status_bar_as_before_after_a_run() {
    QFETCH(QString, tf);
    QFETCH(bool, stop);
    QFETCH(QString, status);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/s/b.txt", "b@x.com");
    main_form_fixture w;
    w.form->show();
    w.set_sources(f, tf, true);
    auto* sb = w.child<QStatusBar>("sb");
    const QList<QWidget*> before = status_widgets(w);
    const QSize hint = sb->sizeHint();
    const QRect place = sb->geometry();
    QVERIFY(w.form->findChild<QProgressBar*>() == nullptr);
    QVERIFY(w.form->findChild<QPushButton*>(QStringLiteral("run_stop")) == nullptr);
    bool during = false;
    w.pump.on_pump = [&](int) {
        during = status_widgets(w).size() == before.size() + 2;
        if (stop) {
            QTest::mouseClick(w.child<QPushButton>("run_stop"), Qt::LeftButton);
        }
    };

    w.click_cex();
    QVERIFY(during || w.pump.calls() == 0);
    QCOMPARE(w.status(), status);
    QCOMPARE(status_widgets(w), before);
    QCOMPARE(sb->sizeHint(), hint);
    QCOMPARE(sb->geometry(), place);
}

void test_run_progress::stop_from_the_keyboard_data() {
    QTest::addColumn<bool>("held"); // Space is released only after the run
    QTest::addColumn<QString>("status");
    QTest::newRow("Space on Stop: the run stops") << false << summary(0, 0, 0);
    QTest::newRow("Space held on Stop past the end: no click, nothing starts") << true << summary(2, 2, 2);
}

// The user tabs to Stop at the walk's second pump. Stop goes with the run, and the focus
// goes back to Extract From File(s), which the mouse gave it to.
void test_run_progress::stop_from_the_keyboard() {
    QFETCH(bool, held);
    QFETCH(QString, status);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/s/b.txt", "b@x.com");
    main_form_fixture w;
    QVERIFY(w.show_active());
    w.set_sources(f, QStringLiteral("*.txt, "), true);
    auto* cex = w.child<QPushButton>("cex");
    w.pump.on_pump = [&](int call) {
        if (call != 2) {
            return;
        }
        auto* stop = w.child<QPushButton>("run_stop");
        stop->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), stop);
        QTest::keyPress(stop, Qt::Key_Space);
        QVERIFY(stop->isDown());
        if (!held) {
            QTest::keyRelease(stop, Qt::Key_Space);
        }
    };

    w.click_cex();
    QCOMPARE(w.status(), status);
    QCOMPARE(QApplication::focusWidget(), cex);
    if (held) {
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    }
    QVERIFY(!cex->isDown());
    QCOMPARE(w.pump.calls(), 2);
    QCOMPARE(w.status(), status);
}

void test_run_progress::stop_inside_a_file_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop clicked") << QStringLiteral("click");
    QTest::newRow("Space on Stop") << QStringLiteral("space");
    QTest::newRow("Esc in the list") << QStringLiteral("esc");
}

// A file of three chunks with an address every 100,000 bytes; the press comes at the pump
// after the first chunk. Stop shows it at once, greyed with its name kept, and the run ends
// there with the addresses of that chunk, the focus back where it was.
void test_run_progress::stop_inside_a_file() {
    QFETCH(QString, how);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    std::string text(3 << 20, ' ');
    for (std::size_t i = 0; i * 100000 + 20 < text.size(); ++i) {
        const std::string a = "a" + std::to_string(i) + "@x.com";
        text.replace(i * 100000 + 1, a.size(), a);
    }
    write_file(f + "/a.txt", text);
    const int first_chunk = static_cast<int>(module1::extract_emails(std::string_view(text).substr(0, 1 << 20)).size());
    stepped_window w;
    QVERIFY(w.show_active());
    w.set_sources(f, QStringLiteral("*.txt, "), false);
    auto* cex = w.child<QPushButton>("cex");
    w.pump.on_pump = [&](int call) {
        auto* stop = w.child<QPushButton>("run_stop");
        if (call != 1) {
            QVERIFY(!stop->isEnabled());
            return;
        }
        QVERIFY(stop->isEnabled());
        if (how == QLatin1String("click")) {
            QTest::mouseClick(stop, Qt::LeftButton);
        } else if (how == QLatin1String("space")) {
            stop->setFocus(Qt::TabFocusReason);
            QTest::keyClick(stop, Qt::Key_Space);
        } else {
            w.child<QPlainTextEdit>("te")->setFocus();
            QTest::keyClick(w.child<QPlainTextEdit>("te"), Qt::Key_Escape);
        }
        QVERIFY(!stop->isEnabled());
        QCOMPARE(stop->text(), QStringLiteral("Stopping..."));
        QCOMPARE(stop->accessibleName(), QStringLiteral("Stop"));
        QVERIFY(QApplication::focusWidget() != stop);
    };

    w.click_cex();
    QCOMPARE(w.pump.calls(), 1);
    QCOMPARE(w.status(), summary(first_chunk, first_chunk, first_chunk));
    QCOMPARE(QApplication::focusWidget(),
             how == QLatin1String("esc") ? static_cast<QWidget*>(w.child<QPlainTextEdit>("te")) : cex);
}

QTEST_MAIN(test_run_progress)
#include "test_run_progress.moc"
