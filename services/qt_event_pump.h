#pragma once

#include "pipeline/event_pump.h"

// QCoreApplication::processEvents().
class qt_event_pump final : public event_pump {
public:
    void pump() override;
};
