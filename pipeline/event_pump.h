#pragma once

// Runs the window events that are pending, then returns: long work calls it so
// the window keeps painting and answering.
class event_pump {
public:
    virtual ~event_pump() = default;
    virtual void pump() = 0;
};
