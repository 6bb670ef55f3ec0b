#pragma once

#include "pipeline/event_pump.h"

#include <atomic>
#include <mutex>

class QEventLoop;

// QCoreApplication::processEvents(), and a wait in a nested event loop that a wake from any
// thread ends through a queued call.
class qt_event_pump final : public event_pump {
public:
    void pump() override;
    void wait(std::chrono::milliseconds at_most) override;
    void wake() override;
    bool sleeps() const noexcept override { return true; }

private:
    std::atomic<bool> m_woken{false}; // a wake came with no wait to end, or before it slept
    std::mutex m_mutex;               // guards m_loop
    QEventLoop* m_loop = nullptr;     // the wait going on, on the window's thread
};
