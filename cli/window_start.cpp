#include "cli/window_start.h"

#include "cli/cli_text.h"
#include "cli/module_load.h"
#include "services/translations.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Tells why the window cannot open, on standard error: 2.
int tell_fault(int argc, char** argv, const module_entry& loaded) {
    // No window, so no application object yet: one for the language of this message alone.
    QCoreApplication app(argc, argv);
    install_translations(app);
    const std::string line =
        cli_text(QCoreApplication::translate("window_start", "cannot open the window: %1"), {module_fault(loaded)});
    std::fprintf(stderr, "ozra_email_extractor: %s\n", line.c_str());
    return 2;
}

} // namespace

program_start program_start_of(const std::vector<std::string>& arguments) {
    program_start start;
    if (arguments.size() <= 1) {
        start.window = true;
    } else if (arguments[1] == "--window" && arguments.size() <= 3) {
        start.window = true;
        // An empty PATH names nothing; the working folder is named as ".".
        if (arguments.size() == 3 && !arguments[2].empty()) {
            start.path = arguments[2];
        }
    }
    return start;
}

int run_window_module(int argc, char** argv, const std::optional<std::string>& path) {
    const module_entry loaded = load_module_entry(OZRA_WINDOW_MODULE, k_window_entry);
    if (loaded.entry == nullptr) {
        return tell_fault(argc, argv, loaded);
    }
    // The module stays loaded to the end: Qt's objects it made may outlive the window.
    return reinterpret_cast<window_entry>(loaded.entry)(argc, argv, path ? path->c_str() : nullptr);
}
