/*
 * Builds a main_form on fake services and drives it as a user would, finding its widgets and
 * actions by name. Input goes in through the fake clipboard or the source fields, and the text,
 * caret and status are read back from the widgets themselves.
 */
#include "tests/support/main_form_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <utility>

main_form_fixture::main_form_fixture(run_time time) : main_form_fixture(save_folders_now(), {}, time) {}

main_form_fixture::main_form_fixture(save_folders folders, std::function<bool(const QString&)> may_write,
                                     run_time time) {
    std::function<std::chrono::steady_clock::time_point()> clock;
    // Still time is one fixed point, so any duration measured with it is zero. Otherwise the
    // function stays empty and no clock is passed.
    if (time == run_time::still) {
        clock = [] { return std::chrono::steady_clock::time_point{}; };
    }
    form = std::make_unique<main_form>(main_form_services{ui, clip, pump, settings,
                                                          [this] {
                                                              ++end_calls;
                                                              // Lets a test tell which boxes had been shown before
                                                              // the latest end call.
                                                              messages_at_end = int(ui.messages().size());
                                                          },
                                                          std::move(clock), std::move(folders), std::move(may_write)});
}

QAction* main_form_fixture::command(const QString& name) const {
    // "bar:" and a key mean the toolbar button whose data is that key; any other name is looked up
    // as a QAction.
    if (name.startsWith(QLatin1String("bar:"))) {
        const QString key = name.mid(4);
        for (QAction* a : child<QToolBar>("bar")->actions()) {
            if (a->data().toString() == key) {
                return a;
            }
        }
        QTEST_ASSERT(!"no toolbar button with that key");
    }
    return child<QAction>(name.toLatin1().constData());
}

QString main_form_fixture::te() const {
    return child<QPlainTextEdit>("te")->toPlainText();
}

int main_form_fixture::caret() const {
    return child<QPlainTextEdit>("te")->textCursor().position();
}

QString main_form_fixture::status() const {
    return child<QStatusBar>("sb")->currentMessage();
}

void main_form_fixture::harvest(const QString& text) {
    clip.hold_text(text);
    command(QStringLiteral("me2"))->trigger();
}

void main_form_fixture::set_sources(const std::string& folder, const QString& tf, bool cs) {
    // folder holds a path's bytes, so it is decoded as a file name.
    child<QLineEdit>("tfo")->setText(QFile::decodeName(QByteArray::fromStdString(folder)));
    child<QLineEdit>("tf")->setText(tf);
    child<QCheckBox>("cs")->setChecked(cs);
}

void main_form_fixture::click_cex() {
    QTest::mouseClick(child<QPushButton>("cex"), Qt::LeftButton);
}

bool main_form_fixture::show_active() {
    form->show();
    form->activateWindow();
    // False when the window does not become active within Qt Test's default timeout.
    return QTest::qWaitForWindowActive(form.get());
}
