#pragma once

#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_event_pump.h"
#include "tests/support/fake_modal_ui.h"
#include "tests/support/fake_settings_store.h"
#include "ui/main_form/main_form.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QString>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>

// A main window over fakes, as the program would build it at start. The window talks to
// the fakes by reference and the end of the program points back here, so the fixture
// stays where it was made.
struct main_form_fixture {
    fake_modal_ui ui;
    fake_clipboard clip;
    fake_event_pump pump;
    fake_settings_store settings;
    int end_calls = 0;
    int messages_at_end = -1; // boxes shown when the program was told to end
    std::unique_ptr<main_form> form;

    // What the file run measures its pumps in: a clock that stands still, so that a run pumps
    // where its files and folders say and never because a busy machine made a step slow; or
    // the real one, for a test that reads long enough for time to count.
    enum class run_time { still, real };

    // The program's own folders, read now, and its own answer on writing them.
    explicit main_form_fixture(run_time time = run_time::still);
    // Save As chooses among folders, asking may_write whether the user may write each.
    main_form_fixture(save_folders folders, std::function<bool(const QString&)> may_write,
                      run_time time = run_time::still);
    main_form_fixture(const main_form_fixture&) = delete;
    main_form_fixture& operator=(const main_form_fixture&) = delete;

    template <class T> T* child(const char* name) const {
        T* c = form->findChild<T*>(QLatin1String(name));
        QTEST_ASSERT(c != nullptr);
        return c;
    }

    // A menu item by its name, or a toolbar button as "bar:<key>".
    QAction* command(const QString& name) const;

    // The list text box's text with its line breaks as the box keeps them.
    QString te() const;
    // Where the caret stands in the list text box.
    int caret() const;
    QString status() const;

    // Harvests text as a clipboard run from the button would.
    void harvest(const QString& text);
    // Fills the source fields: the folder as the program's raw path bytes, the
    // file-selection text and Include Sub-folders.
    void set_sources(const std::string& folder, const QString& tf, bool cs);
    // Starts a file run as a mouse click on Extract From File(s) does.
    void click_cex();

    // Shows the window, active, at its design size.
    bool show_active();
};
