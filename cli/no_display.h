#pragma once

#include <string>

// Started without arguments the program opens its window, which needs a display; over SSH
// or from cron there is none, and a script is better served by one line than by Qt's abort.

// True when the environment names no display for the window system that Qt would use:
// platform is QT_QPA_PLATFORM (nullptr when unset), display and wayland_display DISPLAY and
// WAYLAND_DISPLAY. A platform that needs no display (offscreen, vnc, eglfs) is never lacking.
bool window_lacks_display(const char* platform, const char* display, const char* wayland_display);

// The one line that says the window cannot open, naming both ways to use the program.
std::string no_display_message();

// While one lives, Qt's messages are held back, and a fatal one (no platform plugin could
// start) prints no_display_message alone and ends the program with status 2; when it ends
// without that, the messages held go on to Qt's handler as they came.
class window_start_guard {
public:
    window_start_guard();
    ~window_start_guard();
    window_start_guard(const window_start_guard&) = delete;
    window_start_guard& operator=(const window_start_guard&) = delete;
};
