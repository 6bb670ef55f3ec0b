#include "documents/pdf_text.h"

#include "documents/pdf_helper_protocol.h"
#include "documents/pdf_pages.h"
#include "documents/xmp_packets.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

// Poppler cannot be trusted with a hostile PDF. Nine kilobytes of forms that draw each other
// ten times over, twenty deep (a row of the tests), kept it busy for over a minute while its
// memory grew past 600 MB, with no end in sight; nothing in poppler-cpp bounds the work of a
// page. Fuzzing Debian's build (fuzz/fuzz_pdf.cpp) found no crash in some 840,000 inputs,
// but that build gives the fuzzer no coverage to steer by, and poppler's record of fixed
// crashes in its parsers of fonts, streams and cross-references goes on year after year. So
// each PDF is read by a helper process of its own, ozra_pdf_text, which runs poppler under a
// memory and a CPU limit and writes the text down a pipe; the reader hands the text to the
// sink as it comes and kills the helper when the PDF's time is up or the sink asks to end.
// A helper that dies, is killed or hits a limit fails its document: the pages it sent stay.
//
// Why a program of its own, started with posix_spawn, and not a fork() of this process: the
// reader runs on worker threads beside others, and a child forked from a threaded process
// holds every lock that another thread held at the fork, for ever, and may only call
// async-signal-safe functions. A child of the run that needed glibc's time-zone lock while
// another worker converted a zip member's time waited on it until the time limit, and its
// PDF lost its text. posix_spawn runs nothing of this process in the child (glibc's clones
// and execs at once), so the helper starts clean. Being small, it costs a few milliseconds a
// PDF, where starting the program itself again would load Qt each time.

namespace {

std::atomic<pdf_text_internals::child_fault> g_child_fault{pdf_text_internals::child_fault::none};

// Address space a helper may take beyond what it has mapped at its start: the PDF's own size
// plus this margin, which a real page's text fits in many times over and a decompression
// bomb does not.
constexpr std::uint64_t helper_memory_margin = std::uint64_t{1} << 30;

// A helper that has closed its output is done with poppler; it gets this long past the
// PDF's time to exit (a sanitizer build checks for leaks on its way out).
constexpr std::chrono::seconds exit_grace{5};

// As often as the window is to answer during a run.
constexpr int answer_ms = 50;

#ifndef OZRA_PDF_HELPER_FROM_BIN
#define OZRA_PDF_HELPER_FROM_BIN "../libexec/ozra_email_extractor"
#endif

// The helper of an installed program lies where the package puts it beside the program's
// own folder; the program, tests and fuzzers of a build tree find the one that tree built.
std::string find_helper() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (n > 0 && n < static_cast<ssize_t>(sizeof exe)) {
        std::string path(exe, static_cast<std::size_t>(n));
        path.erase(path.rfind('/') + 1);
        path += OZRA_PDF_HELPER_FROM_BIN "/";
        path += pdf_helper::program_name;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
#ifdef OZRA_PDF_HELPER_BUILD_PATH
    return OZRA_PDF_HELPER_BUILD_PATH;
#else
    return {};
#endif
}

const std::string& helper_path() {
    static const std::string path = find_helper();
    return path;
}

const char* fault_word(pdf_text_internals::child_fault fault) {
    using pdf_text_internals::child_fault;
    switch (fault) {
    case child_fault::none:
        break;
    case child_fault::hang_before_second_page:
        return pdf_helper::fault_hang;
    case child_fault::abort_before_second_page:
        return pdf_helper::fault_abort;
    case child_fault::grab_memory_before_second_page:
        return pdf_helper::fault_grab_memory;
    case child_fault::bad_frame_before_second_page:
        return pdf_helper::fault_bad_frame;
    }
    return pdf_helper::fault_none;
}

// What one helper reads: a file, or bytes held in memory.
struct pdf_input {
    const char* path = nullptr;
    std::string_view bytes;
    std::uint64_t size = 0;
};

// A memory file holding bytes, for the helper's standard input; -1 when none could be made.
int memory_file(std::string_view bytes) {
    const int fd = ::memfd_create("ozra_pdf", MFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd;
}

struct helper_process {
    pid_t pid = -1;
    int output = -1; // the reading end of its standard output
};

// Gives the program attributes start the signals of a new program: none blocked, and a
// broken pipe, a spent CPU limit or a request to end ends it.
void set_new_program_signals(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int sig : {SIGPIPE, SIGXCPU, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&defaults, sig);
    }
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Starts the helper on in with fds as they are: input its standard input (or /dev/null when
// -1), output's writing end its standard output. Its signals as a new program's are: none
// blocked, and a broken pipe or a spent CPU limit ends it.
pid_t spawn_helper(const pdf_input& in, const reading_limits& limits, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (input >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    set_new_program_signals(attributes);
    const std::string parent = std::to_string(::getpid());
    const std::string memory = std::to_string(in.size + helper_memory_margin);
    const std::string cpu =
        std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.max_document_time).count() + 1);
    const std::string& program = helper_path();
    const char* argv[] = {program.c_str(),
                          parent.c_str(),
                          memory.c_str(),
                          cpu.c_str(),
                          fault_word(g_child_fault.load()),
                          in.path != nullptr ? pdf_helper::from_file : pdf_helper::from_input,
                          in.path,
                          nullptr};
    pid_t pid = -1;
    // posix_spawn takes the strings as char* for old reasons only; it does not write them.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, const_cast<char* const*>(argv), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The helper at work on in; pid -1 when it could not be started.
helper_process start_helper(const pdf_input& in, const reading_limits& limits) {
    if (helper_path().empty()) {
        return {};
    }
    int input = -1;
    if (in.path == nullptr && (input = memory_file(in.bytes)) < 0) {
        return {};
    }
    int fds[2];
    // Close-on-exec, so that a helper another thread starts meanwhile holds no end of it.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (input >= 0) {
            ::close(input);
        }
        return {};
    }
    const pid_t pid = spawn_helper(in, limits, input, fds[1]);
    ::close(fds[1]);
    if (input >= 0) {
        ::close(input);
    }
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

void kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Takes the helper's frames (documents/pdf_helper_protocol.h) apart as their bytes come, in
// pieces of any size: the text of a text frame goes to out as it arrives, the XMP frame is
// held whole, then read as XML.
class frame_reader {
public:
    frame_reader(text_sink& out, std::string* xmp) : m_out(out), m_xmp_out(xmp) {}

    // False when out asked to end or the bytes break the frames; broken() tells which.
    bool feed(std::string_view bytes) {
        while (!bytes.empty()) {
            if (!m_in_payload) {
                const std::size_t take = std::min(pdf_helper::frame_head - m_head.size(), bytes.size());
                m_head.append(bytes.substr(0, take));
                bytes.remove_prefix(take);
                if (m_head.size() == pdf_helper::frame_head && !begin_frame()) {
                    return false;
                }
                continue;
            }
            const std::string_view piece = bytes.substr(0, m_left);
            bytes.remove_prefix(piece.size());
            m_left -= static_cast<std::uint32_t>(piece.size());
            if (m_kind == pdf_helper::frame_xmp) {
                m_xmp.append(piece);
            } else if (!m_out.text(piece)) {
                return false;
            }
            if (m_left == 0 && !end_frame()) {
                return false;
            }
        }
        return true;
    }
    bool broken() const noexcept { return m_broken; }
    // True when the output ended where a frame did.
    bool between_frames() const noexcept { return !m_in_payload && m_head.empty(); }

private:
    bool begin_frame() {
        m_kind = m_head[0];
        m_left = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            m_left |= std::uint32_t{static_cast<unsigned char>(m_head[1 + i])} << (8 * i);
        }
        m_head.clear();
        // The helper keeps to these; a frame past them is a helper gone wrong, not a PDF.
        const bool text_ok = m_kind == pdf_helper::frame_text && m_left <= pdf_helper::max_text_frame;
        const bool xmp_ok = m_kind == pdf_helper::frame_xmp && m_left <= pdf_helper::max_xmp_frame && !m_had_xmp;
        if (!text_ok && !xmp_ok) {
            m_broken = true;
            return false;
        }
        m_in_payload = true;
        return m_left > 0 || end_frame();
    }
    bool end_frame() {
        m_in_payload = false;
        if (m_kind != pdf_helper::frame_xmp) {
            return true;
        }
        m_had_xmp = true;
        const bool going = read_xmp_packet(m_xmp, m_out);
        if (m_xmp_out != nullptr) {
            m_xmp_out->swap(m_xmp);
        }
        m_xmp.clear();
        return going;
    }

    text_sink& m_out;
    std::string* m_xmp_out;
    std::string m_head; // the bytes of a frame's head read so far
    char m_kind = 0;
    std::uint32_t m_left = 0;
    bool m_in_payload = false;
    std::string m_xmp;
    bool m_had_xmp = false;
    bool m_broken = false;
};

using helper_clock = std::chrono::steady_clock;

enum class flow { ended, timed_out, stopped, broken };

// Hands what the helper writes to frames, and so to out, until its output ends, the deadline
// passes or out asks to end.
flow pass_output(int fd, helper_clock::time_point deadline, text_sink& out, frame_reader& frames) {
    char buf[1 << 16];
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - helper_clock::now()).count();
        if (left <= 0) {
            return flow::timed_out;
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, answer_ms)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            // The helper is still at work: an empty piece lets the run behind the sink answer
            // the window (and hear that the program is ending) while a page takes its time.
            if (!out.text(std::string_view())) {
                return flow::stopped;
            }
            continue;
        }
        const ssize_t n = polled < 0 ? 0 : ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return flow::ended;
        }
        if (!frames.feed(std::string_view(buf, static_cast<std::size_t>(n)))) {
            return frames.broken() ? flow::broken : flow::stopped;
        }
    }
}

// Waits for a helper whose output has ended, and tells by its exit whether it read the PDF.
pdf_outcome helper_end(pid_t pid, helper_clock::time_point deadline, text_sink& out) {
    for (;;) {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == pdf_helper::exit_read ? pdf_outcome::read
                                                                                     : pdf_outcome::failed;
        }
        if (got < 0 && errno != EINTR) {
            return pdf_outcome::failed;
        }
        if (helper_clock::now() >= deadline) {
            kill_and_reap(pid);
            return pdf_outcome::failed;
        }
        if (!out.text(std::string_view())) {
            kill_and_reap(pid);
            return pdf_outcome::stopped;
        }
        ::poll(nullptr, 0, 5);
    }
}

// Reads in through a helper as the comment at the top says.
pdf_outcome read_in_helper(const pdf_input& in, text_sink& out, const reading_limits& limits, std::string* xmp) {
    const auto deadline = helper_clock::now() + limits.max_document_time;
    const helper_process helper = start_helper(in, limits);
    if (helper.pid < 0) {
        return pdf_outcome::failed;
    }
    frame_reader frames(out, xmp);
    const flow f = pass_output(helper.output, deadline, out, frames);
    ::close(helper.output);
    switch (f) {
    case flow::ended:
        break;
    case flow::timed_out:
    case flow::broken:
        kill_and_reap(helper.pid);
        return pdf_outcome::failed;
    case flow::stopped:
        kill_and_reap(helper.pid);
        return pdf_outcome::stopped;
    }
    const pdf_outcome end = helper_end(helper.pid, std::max(deadline, helper_clock::now() + exit_grace), out);
    // A helper that exits in the middle of a frame did not finish what it was writing.
    return end == pdf_outcome::read && !frames.between_frames() ? pdf_outcome::failed : end;
}

// The helper's sink in this process: XMP read as the frames of a helper are.
class here_sink final : public pdf_sink {
public:
    explicit here_sink(text_sink& out) : m_out(out) {}
    bool text(std::string_view piece) override { return m_out.text(piece); }
    bool xmp(std::string_view packet) override { return read_xmp_packet(packet, m_out); }

private:
    text_sink& m_out;
};

} // namespace

pdf_outcome read_pdf_text(std::string_view bytes, text_sink& out, const reading_limits& limits, std::string* xmp) {
    if (xmp != nullptr) {
        xmp->clear();
    }
    // Poppler takes the length as an int; an archive member this big is over the member
    // limit long before.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return pdf_outcome::failed;
    }
    if (bytes.empty()) {
        return pdf_outcome::read;
    }
    pdf_input in;
    in.bytes = bytes;
    in.size = bytes.size();
    return read_in_helper(in, out, limits, xmp);
}

pdf_outcome read_pdf_file(const std::string& path, text_sink& out, const reading_limits& limits, std::string* xmp) {
    if (xmp != nullptr) {
        xmp->clear();
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return pdf_outcome::read;
    }
    pdf_input in;
    in.path = path.c_str();
    in.size = static_cast<std::uint64_t>(st.st_size);
    return read_in_helper(in, out, limits, xmp);
}

namespace pdf_text_internals {

void set_child_fault(child_fault fault) noexcept {
    g_child_fault.store(fault);
}

bool read_pdf_here(std::string_view bytes, text_sink& out) {
    here_sink here(out);
    return pdf_pages_text(bytes, here);
}

} // namespace pdf_text_internals
