#pragma once

// What the window's file run may do, and what the user has asked of it. The run lets the
// window's events through while it goes, so Extract From File(s), Esc, closing the window
// and Exit all meet the run here, and nowhere else.
class file_run_state {
public:
    // A press of Extract From File(s). Alt+X and an accessibility press click a moment after
    // the press; a press made during a run belongs to that run, even when its click lands
    // after the run has ended.
    void press() noexcept { m_pressed_in_run = m_active; }
    // A click of Extract From File(s): true when a run may begin, that is none is going,
    // the click was not pressed during one and the program has not ended.
    bool take_click() noexcept;
    // The run begins: nothing asked of it yet.
    void begin() noexcept;
    // The run has returned: true when the window is to close now, as the user asked during it.
    bool end() noexcept;

    // Esc or Stop: a run in progress ends at its next chunk, keeping what it read so far.
    void ask_stop() noexcept;
    // Closing the window: true when it may close now. During a run, the run is dropped at its
    // next pump and the window closes once it has returned (see end).
    bool ask_close() noexcept;
    // Exit: the program is ending; a run in progress is dropped at its next pump.
    void end_program() noexcept { m_ended = true; }

    bool active() const noexcept { return m_active; }
    bool stop_asked() const noexcept { return m_stop; }
    // The window closing or Exit: the program is ending, so no file is worth finishing.
    bool abandon_asked() const noexcept { return m_close_after_run || m_ended; }

private:
    bool m_active = false;
    bool m_stop = false;
    bool m_close_after_run = false;
    bool m_ended = false;
    bool m_pressed_in_run = false;
};
