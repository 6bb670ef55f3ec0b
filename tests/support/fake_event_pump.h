#pragma once

#include "pipeline/event_pump.h"

#include <algorithm>
#include <functional>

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

    // Called at each pump with its number, counting from 1; without it a pump only counts.
    std::function<void(int call)> on_pump;

    int calls() const { return m_calls; }
    // How many pumps are running now: more than 1 only while one pump runs inside another.
    int depth() const { return m_depth; }
    int max_depth() const { return m_max_depth; }

private:
    int m_calls = 0;
    int m_depth = 0;
    int m_max_depth = 0;
};
