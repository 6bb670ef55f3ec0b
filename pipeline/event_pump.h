#pragma once

#include <chrono>

// The window's events as long work lets them through: a listing, a file run and a clipboard
// harvest call it so the window keeps painting and answering.
class event_pump {
public:
    virtual ~event_pump() = default;
    // Runs the window events that are pending, then returns.
    virtual void pump() = 0;
    // Runs the window events as they come, sleeping between them, until wake is called or
    // at_most has passed; a pump that cannot sleep runs the pending events once.
    virtual void wait(std::chrono::milliseconds at_most) {
        static_cast<void>(at_most);
        pump();
    }
    // Ends the wait going on, or the next one to begin, at once; safe from any thread.
    virtual void wake() {}
    // True when wait sleeps in an event loop until wake, so that work on other threads may
    // hand the waiting thread its results as they come; false when it only pumps.
    virtual bool sleeps() const noexcept { return false; }
};
