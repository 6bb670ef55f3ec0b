#pragma once

#include "pipeline/event_pump.h"
#include "services/settings_store.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_modal_ui.h"
#include "ui/main_form/main_form.h"

#include <QAction>
#include <QHash>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <memory>

class counting_pump final : public event_pump {
public:
    void pump() override { ++m_pumps; }
    int pumps() const { return m_pumps; }

private:
    int m_pumps = 0;
};

class memory_settings final : public settings_store {
public:
    QString get(const QString& section, const QString& key, const QString& fallback) const override {
        return m_values.value(section + QLatin1Char('/') + key, fallback);
    }
    bool set(const QString& section, const QString& key, const QString& text) override {
        m_values.insert(section + QLatin1Char('/') + key, text);
        return true;
    }

private:
    QHash<QString, QString> m_values;
};

// A main window over fakes, as the program would build it at start.
struct form_fixture {
    fake_modal_ui ui;
    fake_clipboard clip;
    counting_pump pump;
    memory_settings settings;
    int end_calls = 0;
    int messages_at_end = -1; // boxes shown when the program was told to end
    std::unique_ptr<main_form> form;

    form_fixture() {
        form = std::make_unique<main_form>(main_form_services{ui, clip, pump, settings, [this] {
                                                                  ++end_calls;
                                                                  messages_at_end = int(ui.messages().size());
                                                              }});
    }

    template <class T> T* child(const char* name) const {
        T* c = form->findChild<T*>(QLatin1String(name));
        QTEST_ASSERT(c != nullptr);
        return c;
    }

    // A menu item by its name, or a toolbar button as "bar:<key>".
    QAction* command(const QString& name) const {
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

    // The list text box's text with its line breaks as the box keeps them.
    QString te() const { return child<QPlainTextEdit>("te")->toPlainText(); }
    QString status() const { return child<QStatusBar>("sb")->currentMessage(); }

    // Harvests text as a clipboard run from the button would.
    void harvest(const QString& text) {
        clip.hold_text(text);
        command(QStringLiteral("me2"))->trigger();
    }

    // Shows the window, active, at its design size.
    bool show_active() {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
};
