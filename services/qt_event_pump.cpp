#include "services/qt_event_pump.h"

#include <QCoreApplication>

void qt_event_pump::pump() {
    QCoreApplication::processEvents();
}
