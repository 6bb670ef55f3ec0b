// Runs a test program as a traced child and returns its exit status.
//
// Qt Test starts a watchdog thread for every test program unless a debugger traces it. Under
// ThreadSanitizer that thread's end races, as far as the sanitizer can tell, with the main
// thread's destroying it: Qt Core, which is not instrumented, joins them with its own futex, so
// the report names only Qt frames and no frame of the watchdog that a suppression could hold to.
// Traced by this program, the test runs without the watchdog, and CTest's own timeout ends a
// test that hangs. Every signal the child receives is handed back to it unchanged.
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Starts argv[0] with its arguments as a child that asks to be traced: its pid, or -1.
pid_t start_traced(char* argv[]) {
    const pid_t child = ::fork();
    if (child == 0) {
        // A tracer refused (a kernel that forbids ptrace) only brings the watchdog back.
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(argv[0], argv);
        std::fprintf(stderr, "watchdog_off: %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

// Traces child until it ends, handing every signal back to it: its exit status, as a shell gives it.
int follow(pid_t child) {
    bool at_exec = true;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, 0) < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("watchdog_off: waitpid");
            return 2;
        }
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            // As a shell reports a program a signal ended.
            return 128 + WTERMSIG(status);
        }
        if (WIFSTOPPED(status)) {
            int signal = WSTOPSIG(status);
            if (at_exec && signal == SIGTRAP) {
                // The stop that execv makes in a traced program is the tracer's, not the test's.
                // From here on, the child dies with this program, so a timeout leaves no orphan.
                at_exec = false;
                signal = 0;
                ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_EXITKILL));
            }
            ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: watchdog_off PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = start_traced(argv + 1);
    if (child < 0) {
        std::perror("watchdog_off: fork");
        return 2;
    }
    return follow(child);
}
