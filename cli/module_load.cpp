#include "cli/module_load.h"

#include "cli/cli_text.h"

#include <QCoreApplication>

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
// then the build tree's, so that a program run from its build folder finds its own modules.
std::vector<std::string> module_dirs() {
    return {OZRA_MODULE_INSTALLED_DIR, OZRA_MODULE_BUILD_DIR};
}

// The module module_name, loaded; nullptr with loaded's fault set when it cannot be.
void* open_module(const std::string& executable, const char* module_name, module_entry& loaded) {
    for (const std::string& candidate : module_candidates(executable, module_dirs(), module_name)) {
        // Only one place ever holds the module, so a miss is told for the first place,
        // where an installed program looks; the fault of a module found is told as it is.
        if (::access(candidate.c_str(), F_OK) != 0) {
            if (loaded.text == nullptr) {
                loaded.text = QT_TRANSLATE_NOOP("module_load", "%1 is not there");
                loaded.detail = candidate;
            }
            continue;
        }
        // RTLD_LOCAL: each module holds its own copies of the lower layers, which must not
        // stand in for the executable's.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = ::dlerror();
            loaded.text = nullptr;
            loaded.detail = error != nullptr ? error : candidate;
        }
        return module;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> module_candidates(const std::string& executable, const std::vector<std::string>& module_dirs,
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

module_entry load_module_entry(const char* module_name, const char* entry_name) {
    module_entry loaded;
    const std::string executable = own_executable();
    if (executable.empty()) {
        loaded.text = QT_TRANSLATE_NOOP("module_load", "the program's own path is unknown");
        return loaded;
    }
    void* module = open_module(executable, module_name, loaded);
    if (module == nullptr) {
        return loaded;
    }
    loaded.entry = ::dlsym(module, entry_name);
    if (loaded.entry == nullptr) {
        loaded.text = QT_TRANSLATE_NOOP("module_load", "the module has no %1");
        loaded.detail = entry_name;
    }
    return loaded;
}

std::string module_fault(const module_entry& loaded) {
    if (loaded.text == nullptr) {
        return loaded.detail;
    }
    return cli_text(QCoreApplication::translate("module_load", loaded.text), {loaded.detail});
}
