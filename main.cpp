#include "cli/command_line.h"
#include "cli/no_display.h"
#include "cli/window_start.h"
#include "services/translations.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // argv as given: QCoreApplication::arguments() would turn bytes that are not valid
    // UTF-8 into U+FFFD, and such a name would no longer open its file.
    const std::vector<std::string> arguments(argv, argv + argc);
    const program_start start = program_start_of(arguments);
    // The command line harvests without a window: no GUI application object, so it needs no
    // display and runs over SSH, in scripts and in a loop.
    if (!start.window) {
        QCoreApplication app(argc, argv);
        install_translations(app);
        QCoreApplication::setApplicationName(QStringLiteral("ozra_email_extractor"));
        QCoreApplication::setApplicationVersion(QStringLiteral(OZRA_VERSION));
        return run_command_line(arguments, stdout, stderr);
    }
    if (window_lacks_display(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
        // No window, so no GUI application object: a core one, for the language of the message.
        QCoreApplication app(argc, argv);
        install_translations(app);
        std::fprintf(stderr, "%s\n", no_display_message().c_str());
        return 2;
    }
    // Qt's own options (-platform, -style) were never the program's: the window gets its name alone.
    return run_window_module(1, argv, start.path);
}
