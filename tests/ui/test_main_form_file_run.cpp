#include "core/address_list.h"
#include "pipeline/file_listing.h"
#include "tests/support/main_form_fixture.h"
#include "tests/support/temp_tree.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace temp_tree;
using strings = std::vector<std::string>;

namespace {

QString summary(int found, int added, int total) {
    return QString::fromStdString(status_summary(found, added, total));
}

// The te lines of g_emails: the list and its box agree.
QString list_as_te() {
    QString t;
    for (const std::string& e : g_emails) {
        t += QString::fromStdString(e) + QLatin1Char('\n');
    }
    return t;
}

// Ends the run in the middle as how says: Esc, Stop clicked, pressed with Space or by
// assistive technology, closing the window, or File Exit.
void end_the_run(main_form_fixture& w, const QString& how, QPushButton* stop) {
    if (how == QLatin1String("esc")) {
        w.child<QPlainTextEdit>("te")->setFocus();
        QTest::keyClick(w.child<QPlainTextEdit>("te"), Qt::Key_Escape);
    } else if (how == QLatin1String("stop click")) {
        QTest::mouseClick(stop, Qt::LeftButton);
    } else if (how == QLatin1String("stop space")) {
        stop->setFocus();
        QTest::keyClick(stop, Qt::Key_Space);
    } else if (how == QLatin1String("stop press")) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(stop);
        QVERIFY(button != nullptr && button->actionInterface() != nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press clicks a moment later, still within this pump.
        QTRY_VERIFY(!stop->isDown());
    } else if (how == QLatin1String("close")) {
        QVERIFY(!w.form->close());
        QVERIFY(w.form->isVisible());
    } else {
        w.child<QAction>("mexit")->trigger();
    }
}

} // namespace

class test_main_form_file_run : public QObject {
    Q_OBJECT

private slots:
    void run_from_the_button();
    void selection_text_too_short_data();
    void selection_text_too_short();
    void stop_in_the_middle_of_a_run_data();
    void stop_in_the_middle_of_a_run();
    void second_run_in_the_middle_is_ignored();
    void press_during_a_run_clicks_after_it_data();
    void press_during_a_run_clicks_after_it();
    void other_commands_in_the_middle_keep_the_list_whole();
    void ending_in_the_middle_of_a_file_data();
    void ending_in_the_middle_of_a_file();
    void window_closes_normally_without_a_run();
    void listings_of_the_window();
};

void test_main_form_file_run::run_from_the_button() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/sub");
    write_file(f + "/a.txt", "one@a.com two@a.com");
    write_file(f + "/sub/b.txt", "two@a.com three@b.com");
    main_form_fixture w;
    w.set_sources(f, QStringLiteral("*.txt, "), true);

    w.click_cex();
    QCOMPARE(w.te(), QStringLiteral("one@a.com\ntwo@a.com\nthree@b.com\n"));
    QCOMPARE(w.status(), summary(4, 3, 3));
    QCOMPARE(w.caret(), w.te().size());
    QCOMPARE(w.pump.calls(), 2);

    w.click_cex();
    QCOMPARE(w.status(), summary(4, 0, 3));
    QCOMPARE(g_matched_files, (strings{"", f + "/a.txt", f + "/sub/b.txt"}));
}

void test_main_form_file_run::selection_text_too_short_data() {
    QTest::addColumn<QString>("tf");
    QTest::addColumn<bool>("summary_written");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character") << QStringLiteral("*") << false;
    QTest::newRow("two characters") << QStringLiteral(", ") << true;
}

void test_main_form_file_run::selection_text_too_short() {
    QFETCH(QString, tf);
    QFETCH(bool, summary_written);
    QTemporaryDir tmp;
    write_file(temp_path(tmp) + "/a.txt", "x@y.com");
    main_form_fixture w;
    w.clip.hold_text(QStringLiteral("c@d.com"));
    w.child<QAction>("me2")->trigger();
    const QString before = w.status();
    w.set_sources(temp_path(tmp), tf, false);

    w.click_cex();
    QCOMPARE(w.status(), summary_written ? summary(0, 0, 1) : before);
    QCOMPARE(w.te(), QStringLiteral("c@d.com\n"));
}

void test_main_form_file_run::stop_in_the_middle_of_a_run_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("Stop clicked") << QStringLiteral("stop click");
    QTest::newRow("Stop pressed with Space") << QStringLiteral("stop space");
    QTest::newRow("Stop pressed by assistive technology") << QStringLiteral("stop press");
    QTest::newRow("closing the window") << QStringLiteral("close");
    QTest::newRow("File Exit") << QStringLiteral("exit");
}

// Two entries with sub-folders on: the walk of the first pumps once, the walk of the
// second pumps when the user stops; the first entry's file has been merged by then. Stop
// is Esc by the button; the run's bar and Stop are there at each pump and gone after the
// run, however it ended.
void test_main_form_file_run::stop_in_the_middle_of_a_run() {
    QFETCH(QString, how);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "a@x.com a@x.com");
    write_file(f + "/b.txt", "b@x.com");
    write_file(f + "/c.txt", "c@x.com");
    main_form_fixture w;
    w.form->show();
    w.set_sources(f, QStringLiteral("a.txt, *.*, "), true);
    if (how == QLatin1String("exit")) {
        w.ui.answer_message(message_answer::ok);
    }
    const bool only_stops = how == QLatin1String("esc") || how.startsWith(QLatin1String("stop"));
    w.pump.on_pump = [&](int call) {
        QVERIFY(w.form->findChild<QProgressBar*>(QStringLiteral("run_progress")) != nullptr);
        auto* stop = w.form->findChild<QPushButton*>(QStringLiteral("run_stop"));
        QVERIFY(stop != nullptr);
        if (call != 2) {
            return;
        }
        end_the_run(w, how, stop);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (only_stops) {
            // The press shows before the run has ended, under the button's own name.
            QVERIFY(!stop->isEnabled());
            QCOMPARE(stop->text(), QStringLiteral("Stopping..."));
            QCOMPARE(stop->accessibleName(), QStringLiteral("Stop"));
        }
    };

    w.click_cex();
    QCOMPARE(w.pump.calls(), 2);
    QCOMPARE(w.status(), summary(2, 1, 1));
    QCOMPARE(w.te(), QStringLiteral("a@x.com\n"));
    QCOMPARE(w.form->isVisible(), only_stops);
    QCOMPARE(w.end_calls, how == QLatin1String("exit") ? 1 : 0);
    QVERIFY(w.ui.all_answers_used());
    QVERIFY(w.form->findChild<QProgressBar*>() == nullptr);
    QVERIFY(w.form->findChild<QPushButton*>(QStringLiteral("run_stop")) == nullptr);

    if (only_stops) {
        w.pump.on_pump = nullptr;
        w.click_cex();
        QCOMPARE(w.status(), summary(4, 2, 3));
    }
}

void test_main_form_file_run::second_run_in_the_middle_is_ignored() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/s/b.txt", "b@x.com");
    main_form_fixture w;
    w.set_sources(f, QStringLiteral("*.txt, "), true);
    w.pump.on_pump = [&](int) { w.click_cex(); };

    w.click_cex();
    QCOMPARE(w.pump.calls(), 2);
    QCOMPARE(w.pump.max_depth(), 1);
    QCOMPARE(w.status(), summary(2, 2, 2));
    QCOMPARE(w.te(), QStringLiteral("a@x.com\nb@x.com\n"));
}

void test_main_form_file_run::press_during_a_run_clicks_after_it_data() {
    QTest::addColumn<QString>("press"); // how the user presses Extract From File(s)
    QTest::addColumn<bool>("esc");      // the user then stops the run with Esc
    for (const char* press : {"Alt+X", "accessibility press"}) {
        QTest::addRow("%s, then Esc", press) << QString::fromLatin1(press) << true;
        QTest::addRow("%s just before the run ends", press) << QString::fromLatin1(press) << false;
    }
}

// These presses click the button a moment later, by then after the run: the run the user
// stopped stays stopped, and a finished run does not start over.
void test_main_form_file_run::press_during_a_run_clicks_after_it() {
    QFETCH(QString, press);
    QFETCH(bool, esc);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/s/b.txt", "b@x.com");
    main_form_fixture w;
    w.form->show();
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.set_sources(f, QStringLiteral("*.txt, "), true);
    auto* cex = w.child<QPushButton>("cex");
    auto* te = w.child<QPlainTextEdit>("te");
    w.pump.on_pump = [&](int call) {
        if (call != (esc ? 1 : 2)) {
            return;
        }
        // The user watches the list during the run, then presses the button.
        te->setFocus();
        if (press == QLatin1String("Alt+X")) {
            QTest::keyClick(te, Qt::Key_X, Qt::AltModifier);
        } else {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(cex);
            QVERIFY(button != nullptr && button->actionInterface() != nullptr);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QVERIFY2(cex->isDown(), "the press did not reach the button");
        if (esc) {
            te->setFocus();
            QTest::keyClick(te, Qt::Key_Escape);
        }
    };

    w.click_cex();
    const QString after_run = w.status();
    QCOMPARE(after_run, esc ? summary(0, 0, 0) : summary(2, 2, 2));
    QTRY_VERIFY(!cex->isDown());
    QTest::qWait(50);
    QCOMPARE(w.pump.calls(), esc ? 1 : 2);
    QCOMPARE(w.status(), after_run);

    // The next press is the user's own again.
    w.pump.on_pump = nullptr;
    w.click_cex();
    QCOMPARE(w.status(), esc ? summary(2, 2, 2) : summary(2, 0, 2));
}

// New, a clipboard run and a sort between two files: the run goes on, its counters count
// its own merges, and the list, its box and the total stay in step.
void test_main_form_file_run::other_commands_in_the_middle_keep_the_list_whole() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    make_dir(f + "/t");
    write_file(f + "/s/b.txt", "b@x.com z@x.com");
    write_file(f + "/t/c.txt", "c@x.com");
    main_form_fixture w;
    w.set_sources(f, QStringLiteral("b.txt, c.txt, "), true);
    w.pump.on_pump = [&](int call) {
        if (call == 2) {
            w.child<QAction>("mn")->trigger();
            w.clip.hold_text(QStringLiteral("y@clip.com b@x.com"));
            w.child<QAction>("me2")->trigger();
            w.child<QAction>("mso2")->trigger();
        }
    };

    w.click_cex();
    QCOMPARE(w.status(), summary(3, 3, 3));
    QCOMPARE(g_emails, (strings{"y@clip.com", "b@x.com", "c@x.com"}));
    QCOMPARE(g_total, static_cast<std::int32_t>(g_emails.size()));
    QCOMPARE(w.te(), list_as_te());
}

void test_main_form_file_run::ending_in_the_middle_of_a_file_data() {
    QTest::addColumn<bool>("exit");
    QTest::addColumn<QByteArray>("threads");
    QTest::newRow("closing the window") << false << QByteArray("1");
    QTest::newRow("File Exit") << true << QByteArray("1");
    QTest::newRow("closing the window, workers reading ranges") << false << QByteArray("4");
    QTest::newRow("File Exit, workers reading ranges") << true << QByteArray("4");
}

// A file far too large to read in the test's time, full of nothing (a sparse file): the
// window pumps while it is read and shows the progress; closing the window or Exit there
// ends the run before any further pump, with the rest of the file left unread. With workers
// the file is read in ranges by all of them at once, and they are ended in flight.
void test_main_form_file_run::ending_in_the_middle_of_a_file() {
    QFETCH(bool, exit);
    QFETCH(QByteArray, threads);
    qputenv("OZRA_THREADS", threads);
    const auto restore = qScopeGuard([] { qputenv("OZRA_THREADS", "1"); });
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    const std::string big = f + "/big.bin";
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const bool sized = ::ftruncate(fd, off_t{16} << 30) == 0;
    ::close(fd);
    if (!sized) {
        QSKIP("the temporary folder cannot hold a sparse file of 16 GiB");
    }
    main_form_fixture w(main_form_fixture::run_time::real);
    w.form->show();
    w.set_sources(f, QStringLiteral("*.*, "), false);
    if (exit) {
        w.ui.answer_message(message_answer::ok);
    }
    const QString reading =
        QStringLiteral("0 files read. Reading ") + QFile::decodeName(QByteArray::fromStdString(big));
    int ended_at = 0;
    w.pump.on_pump = [&](int call) {
        if (ended_at != 0 || w.status() != reading) {
            return;
        }
        ended_at = call;
        if (exit) {
            w.child<QAction>("mexit")->trigger();
        } else {
            QVERIFY(!w.form->close());
        }
    };

    w.click_cex();
    QVERIFY2(ended_at != 0, "the progress never showed while the file was read");
    QCOMPARE(w.pump.calls(), ended_at);
    QCOMPARE(w.status(), summary(0, 0, 0));
    QVERIFY(!w.form->isVisible());
    QCOMPARE(w.end_calls, exit ? 1 : 0);
    QVERIFY(w.ui.all_answers_used());
}

void test_main_form_file_run::window_closes_normally_without_a_run() {
    main_form_fixture w;
    w.form->show();
    QVERIFY(w.form->close());
    QVERIFY(!w.form->isVisible());
}

// The window's two listings are the listings of the run, the walk pumping through the window.
void test_main_form_file_run::listings_of_the_window() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/sub");
    write_file(f + "/a.txt", "");
    write_file(f + "/b.dat", "");
    write_file(f + "/sub/c.txt", "");
    write_file(f + "/sub/d.txt", "");
    main_form_fixture w;

    const strings flat = w.form->get_matched_files(f + "/", "*.txt");
    QCOMPARE(g_matched_files, flat);
    QCOMPARE(flat, (strings{"", f + "/a.txt"}));
    QCOMPARE(get_matched_files(f + "/", "*.txt"), flat);

    g_matched_files.assign(1, std::string());
    w.form->get_matched_files_r(f, "*.txt");
    const strings walked = g_matched_files;
    QCOMPARE(walked.size(), std::size_t{4});
    QCOMPARE(w.pump.calls(), 3);
    g_matched_files.assign(1, std::string());
    fake_event_pump pump;
    get_matched_files_r(f, "*.txt", pump);
    QCOMPARE(g_matched_files, walked);
}

QTEST_MAIN(test_main_form_file_run)
#include "test_main_form_file_run.moc"
