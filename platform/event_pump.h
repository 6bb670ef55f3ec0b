#pragma once

// Runs the window events that are pending, then returns: long work calls it so
// the window keeps painting and answering.
class event_pump {
public:
    virtual ~event_pump() = default;
    virtual void pump() = 0;
};

// QCoreApplication::processEvents().
class qt_event_pump final : public event_pump {
public:
    void pump() override;
};
