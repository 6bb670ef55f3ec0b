#include "cli/window_start.h"

#include "cli/cli_text.h"
#include "services/translations.h"

#include <QCoreApplication>

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The executable's own path, from the kernel: argv[0] may be a bare name found through PATH.
std::string own_executable() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return std::string();
    }
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// The build names the folders, relative to the executable's: the installed layout first,
// then the build tree's, so that a program run from its build folder finds its own module.
std::vector<std::string> module_dirs() {
    return {OZRA_WINDOW_MODULE_INSTALLED_DIR, OZRA_WINDOW_MODULE_BUILD_DIR};
}

// Why the window cannot open: a text for the translation (nullptr: detail alone, as the system
// gave it) and the value for its %1.
struct window_fault {
    const char* text = nullptr;
    std::string detail;
};

// Tells why the window cannot open, on standard error: 2.
int tell_fault(int argc, char** argv, const window_fault& fault) {
    // No window, so no application object yet: one for the language of this message alone.
    QCoreApplication app(argc, argv);
    install_translations(app);
    const std::string why = fault.text == nullptr
                                ? fault.detail
                                : cli_text(QCoreApplication::translate("window_start", fault.text), {fault.detail});
    const std::string line = cli_text(QCoreApplication::translate("window_start", "cannot open the window: %1"), {why});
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

std::vector<std::string> window_module_candidates(const std::string& executable,
                                                  const std::vector<std::string>& module_dirs,
                                                  const std::string& module_name) {
    const std::size_t slash = executable.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : executable.substr(0, slash + 1);
    std::vector<std::string> candidates;
    for (const std::string& dir : module_dirs) {
        const std::string base = dir.starts_with('/') ? dir : folder + (folder.ends_with('/') ? "" : "/") + dir;
        candidates.push_back(base + (base.ends_with('/') ? "" : "/") + module_name);
    }
    return candidates;
}

int run_window_module(int argc, char** argv, const std::optional<std::string>& path) {
    const std::string executable = own_executable();
    window_fault fault;
    if (executable.empty()) {
        fault.text = QT_TRANSLATE_NOOP("window_start", "the program's own path is unknown");
    }
    void* module = nullptr;
    if (!executable.empty()) {
        for (const std::string& candidate : window_module_candidates(executable, module_dirs(), OZRA_WINDOW_MODULE)) {
            // Only one place ever holds the module, so a miss is told for the first place,
            // where an installed program looks; the fault of a module found is told as it is.
            if (::access(candidate.c_str(), F_OK) != 0) {
                if (fault.text == nullptr) {
                    fault = {QT_TRANSLATE_NOOP("window_start", "%1 is not there"), candidate};
                }
                continue;
            }
            module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                const char* error = ::dlerror();
                fault = {nullptr, error != nullptr ? error : candidate};
            }
            break;
        }
    }
    const auto entry = module == nullptr ? nullptr : reinterpret_cast<window_entry>(::dlsym(module, k_window_entry));
    if (entry == nullptr) {
        if (module != nullptr) {
            fault = {QT_TRANSLATE_NOOP("window_start", "the window module has no %1"), k_window_entry};
        }
        return tell_fault(argc, argv, fault);
    }
    // The module stays loaded to the end: Qt's objects it made may outlive the window.
    return entry(argc, argv, path ? path->c_str() : nullptr);
}
