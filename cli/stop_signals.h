#pragma once

// While one lives, SIGINT and SIGTERM do not end the program at once: the first that comes
// is noted, for the run to end at its next chunk and print what it has, and it puts that
// signal back to its default, so that a second one ends the program there and then. A
// signal ignored when it begins stays ignored; the dispositions found are put back when it
// ends.
class stop_signals {
public:
    stop_signals();
    ~stop_signals();
    stop_signals(const stop_signals&) = delete;
    stop_signals& operator=(const stop_signals&) = delete;

    // The signal noted since this one began: SIGINT, SIGTERM, or 0 for none.
    static int caught() noexcept;
};
