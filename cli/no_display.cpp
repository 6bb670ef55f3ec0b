/*
 * Judges from environment values whether a window could open, and holds Qt's messages back while
 * one is being started. The message handler is a plain function, so it shares the queue and the
 * previous handler with the guard through file-level variables. Two guards must therefore not
 * overlap: the second would save hold_message as the handler to restore.
 */
#include "cli/no_display.h"

#include "cli/cli_text.h"

#include <QCoreApplication>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool names_something(const char* value) {
    return value != nullptr && *value != '\0';
}

// The platforms Qt tries in turn: QT_QPA_PLATFORM's list, or the build's default (xcb).
bool needs_a_display(std::string_view name) {
    return name == "xcb" || name.starts_with("wayland");
}

struct held_message {
    QtMsgType type;
    QString text;
};

QtMessageHandler g_previous = nullptr;
std::vector<held_message> g_held;

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts when the handler of a fatal message returns, so this branch never does. _Exit runs
    // no destructors or exit handlers, so held messages are dropped and stderr is flushed by hand.
    if (type == QtFatalMsg) {
        const std::string line = no_display_message() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    static_cast<void>(context);
    g_held.push_back({type, text});
}

} // namespace

bool window_lacks_display(const char* platform, const char* display, const char* wayland_display) {
    if (names_something(display) || names_something(wayland_display)) {
        return false;
    }
    std::string_view list = names_something(platform) ? std::string_view(platform) : std::string_view("xcb");
    // Every entry must need a display for there to be no way to open the window.
    while (!list.empty()) {
        // Without a further ";" end is npos, and substr takes the rest. "wayland;offscreen:a=b"
        // gives "wayland", which needs a display, then "offscreen", which does not, so the answer
        // is false. Empty entries decide nothing.
        const std::size_t end = list.find(';');
        std::string_view name = list.substr(0, end);
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
            name = name.substr(0, colon); // "xcb:option=value"
        }
        if (!name.empty() && !needs_a_display(name)) {
            return false;
        }
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return true;
}

std::string no_display_message() {
    return "ozra_email_extractor: " +
           cli_text(QCoreApplication::translate("no_display",
                                                "no display to open the window on; start it on a desktop for the "
                                                "window, or give it PATHs to harvest on the command line (see %1 "
                                                "--help)"),
                    {"ozra_email_extractor"});
}

window_start_guard::window_start_guard() {
    g_previous = qInstallMessageHandler(hold_message);
}

window_start_guard::~window_start_guard() {
    // The old handler goes back before the replay, or the messages would be queued again. Their
    // context was not kept, so they go on with an empty one.
    qInstallMessageHandler(g_previous);
    const QMessageLogContext context;
    for (const held_message& m : std::exchange(g_held, {})) {
        if (g_previous != nullptr) {
            g_previous(m.type, context, m.text);
        } else {
            qt_message_output(m.type, context, m.text);
        }
    }
}
