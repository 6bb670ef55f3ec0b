#include "services/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

void qt_event_pump::pump() {
    QCoreApplication::processEvents();
}

void qt_event_pump::wait(std::chrono::milliseconds at_most) {
    if (m_woken.exchange(false)) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(at_most, &loop, &QEventLoop::quit);
    {
        const std::lock_guard lock(m_mutex);
        m_loop = &loop;
    }
    // A wake between the first look and the loop being known would be lost; from here on
    // one ends the loop through the queued quit, even one that comes before exec.
    if (!m_woken.exchange(false)) {
        loop.exec();
    }
    const std::lock_guard lock(m_mutex);
    m_loop = nullptr;
}

void qt_event_pump::wake() {
    m_woken.store(true);
    const std::lock_guard lock(m_mutex);
    if (m_loop != nullptr) {
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
}
