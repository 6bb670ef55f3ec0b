#include "cli/no_display.h"
#include "cli/window_start.h"
#include "services/clipboard.h"
#include "services/modal_ui.h"
#include "services/qt_event_pump.h"
#include "services/save_dialog.h"
#include "services/settings_store.h"
#include "services/translations.h"
#include "ui/main_form/main_form.h"
#include "ui/main_form/main_form_icons.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <type_traits>

// The window's face of the program, in a module that main.cpp loads only to open it.
extern "C" __attribute__((visibility("default"))) int ozra_run_window(int argc, char** argv, const char* path) {
    static_assert(std::is_same_v<decltype(&ozra_run_window), window_entry>);
    std::unique_ptr<QApplication> app;
    {
        // A display named but out of reach is only found out here.
        const window_start_guard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    install_translations(*app);
    // The working folder is read before anything could change it.
    const save_folders folders = save_folders_now();
    QApplication::setApplicationName(QStringLiteral("ozra_email_extractor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ozra_email_extractor"));
    QApplication::setWindowIcon(application_icon());

    qt_modal_ui ui;
    qt_clipboard clip;
    qt_event_pump pump;
    qt_settings_store settings;
    main_form form({ui, clip, pump, settings, [] { QCoreApplication::exit(0); }, {}, folders});
    if (path != nullptr) {
        form.open_path(path);
    }
    form.show();
    return QApplication::exec();
}
