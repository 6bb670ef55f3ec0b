/*
 * Keeps the flags of a file run: requests made during it are noted, and its end hands back a
 * pending close.
 */
#include "ui/main_form/file_run_state.h"

#include <utility>

bool file_run_state::take_click() noexcept {
    // Cleared whatever the answer, so one press holds back one click at most.
    const bool pressed_in_run = std::exchange(m_pressed_in_run, false);
    return !m_active && !pressed_in_run && !m_ended;
}

void file_run_state::begin() noexcept {
    m_active = true;
    m_stop = false;
}

bool file_run_state::end() noexcept {
    m_active = false;
    return std::exchange(m_close_after_run, false);
}

void file_run_state::ask_stop() noexcept {
    if (m_active) {
        m_stop = true;
    }
}

bool file_run_state::ask_close() noexcept {
    if (!m_active) {
        return true;
    }
    m_stop = true;
    m_close_after_run = true;
    return false;
}
