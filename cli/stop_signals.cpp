#include "cli/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

// A handler may touch nothing else: it runs between any two instructions of the run.
volatile std::sig_atomic_t g_caught = 0;

struct sigaction g_previous_int {};
struct sigaction g_previous_term {};

void note(int signal) {
    if (g_caught == 0) {
        g_caught = signal;
    }
}

} // namespace

stop_signals::stop_signals() {
    g_caught = 0;
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // SA_RESTART: a write to standard output or a read of a file that a signal breaks goes
    // on instead of failing; the wait for a stream's bytes (poll) returns all the same, so
    // the stop is heard at once. SA_RESETHAND: the second Ctrl+C finds the default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction& previous = signal == SIGINT ? g_previous_int : g_previous_term;
        sigaction(signal, nullptr, &previous);
        // A signal ignored by whoever started the program (a job a shell put in the
        // background) stays ignored.
        if (previous.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}

stop_signals::~stop_signals() {
    sigaction(SIGINT, &g_previous_int, nullptr);
    sigaction(SIGTERM, &g_previous_term, nullptr);
}

int stop_signals::caught() noexcept {
    return g_caught;
}
