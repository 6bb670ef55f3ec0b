#include "services/clipboard.h"
#include "services/modal_ui.h"
#include "services/qt_event_pump.h"
#include "services/save_dialog.h"
#include "services/settings_store.h"
#include "services/translations.h"
#include "ui/main_form/main_form.h"
#include "ui/main_form/main_form_icons.h"

#include "cli/command_line.h"
#include "cli/no_display.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // With arguments the program harvests without a window: no GUI application object, so
    // it needs no display and runs over SSH, in scripts and in a loop.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        install_translations(app);
        QCoreApplication::setApplicationName(QStringLiteral("ozra_email_extractor"));
        QCoreApplication::setApplicationVersion(QStringLiteral(OZRA_VERSION));
        // argv as given: QCoreApplication::arguments() would turn bytes that are not valid
        // UTF-8 into U+FFFD, and such a name would no longer open its file.
        return run_command_line(std::vector<std::string>(argv, argv + argc), stdout, stderr);
    }
    if (window_lacks_display(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "%s\n", no_display_message().c_str());
        return 2;
    }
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
    form.show();
    return QApplication::exec();
}
