#pragma once

#include "pipeline/event_pump.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

// The event pump of long work. Each call runs what the test scripted for that moment,
// standing in for the user acting while the work lets events through; the calls and how
// deeply they nest are counted, so a test sees that an action started inside a pump did
// not start the work over. Plain C++, for the tests of the layers without Qt too.
class fake_event_pump final : public event_pump {
public:
    void pump() override {
        ++m_calls;
        ++m_depth;
        m_max_depth = std::max(m_max_depth, m_depth);
        if (on_pump) {
            on_pump(m_calls);
        }
        --m_depth;
    }

    // A wait runs what is scripted as a pump does, then sleeps until a wake (from any thread)
    // or at_most, as the window's event loop would between two events.
    void wait(std::chrono::milliseconds at_most) override {
        pump();
        std::unique_lock lock(m_wake_mutex);
        m_wake.wait_for(lock, at_most, [this] { return m_woken; });
        m_woken = false;
        ++m_waits;
    }
    void wake() override {
        {
            const std::lock_guard lock(m_wake_mutex);
            m_woken = true;
        }
        m_wake.notify_one();
    }
    bool sleeps() const noexcept override { return true; }

    // Called at each pump with its number, counting from 1; without it a pump only counts.
    std::function<void(int call)> on_pump;

    int calls() const { return m_calls; }
    // How many pumps are running now: more than 1 only while one pump runs inside another.
    int depth() const { return m_depth; }
    int max_depth() const { return m_max_depth; }
    // Waits that returned.
    int waits() const { return m_waits; }

private:
    int m_calls = 0;
    int m_depth = 0;
    int m_max_depth = 0;
    int m_waits = 0;
    std::mutex m_wake_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
};
