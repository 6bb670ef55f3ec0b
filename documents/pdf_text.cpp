#include "documents/pdf_text.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <fcntl.h>
#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Poppler cannot be trusted with a hostile PDF. Nine kilobytes of forms that draw each other
// ten times over, twenty deep (a row of the tests), kept it busy for over a minute while its
// memory grew past 600 MB, with no end in sight; nothing in poppler-cpp bounds the work of a
// page. Fuzzing Debian's build (fuzz/fuzz_pdf.cpp) found no crash in some 840,000 inputs,
// but that build gives the fuzzer no coverage to steer by, and poppler's record of fixed
// crashes in its parsers of fonts, streams and cross-references goes on year after year. So
// each PDF is read by a child process of its own, made with fork(), which runs poppler
// under a memory and a CPU limit and writes the text down a pipe; the parent hands the text
// to the sink as it comes and kills the child when the PDF's time is up or the sink asks to
// end. A child that dies or is killed just ends its document.
//
// Why fork() without exec: starting the program itself again (posix_spawn with a hidden
// argument) would be the textbook way out of a multi-threaded Qt process, but every program
// that links this layer (the program, its tests, the fuzzer) would need a main() that knows
// the argument, and each PDF would pay for loading Qt again. The cost of fork() alone is
// that only async-signal-safe work is strictly safe in the child. The child keeps to little:
// it touches no Qt, no sink and no state of the parent, only its own arguments, poppler,
// write(2) and _exit(2). What remains unsafe is a lock that another thread of the parent
// held at the fork and that poppler takes too: glibc's fork() resets malloc's and the dynamic
// loader's locks in the child, poppler's own locks are free because the parent never runs
// poppler, and what is left (iconv's lock, taken by poppler's UTF-8 conversion) is held by
// another thread only while it opens a converter, which Qt's threads do not. Were the child
// to block on such a lock all the same, the time limit ends it like a loop: the PDF is
// skipped and the run goes on.

namespace {

std::atomic<pdf_text_internals::child_fault> g_child_fault{pdf_text_internals::child_fault::none};

// Address space a child may take beyond what it inherits: the PDF's own size plus this
// margin, which a real page's text fits in many times over and a decompression bomb does not.
constexpr std::uint64_t child_memory_margin = std::uint64_t{1} << 30;

// What the test hooks make a child do after its first page.
void play_child_fault(pdf_text_internals::child_fault fault) {
    using pdf_text_internals::child_fault;
    switch (fault) {
    case child_fault::none:
        return;
    case child_fault::hang_after_first_page:
        // As a parser caught in a loop: busy, never blocked.
        for (std::atomic<unsigned long> spin{0};;) {
            spin.fetch_add(1, std::memory_order_relaxed);
        }
    case child_fault::abort_after_first_page:
        std::abort();
    case child_fault::grab_memory_after_first_page: {
        // Far more than the margin allows. mmap(2) is what malloc() does for a block this
        // big, without a sanitizer's report about it.
        constexpr std::size_t grab = std::size_t{8} << 30;
        void* const grabbed = ::mmap(nullptr, grab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grabbed == MAP_FAILED) {
            // As poppler's own allocator does when memory runs out.
            std::abort();
        }
        ::munmap(grabbed, grab);
        return;
    }
    }
}

// utf8 with the Latin ligatures U+FB00 to U+FB06 as the letters they join. Fonts shape "ffi"
// in "office@x.org" into one glyph, which QPdfWriter, among others, maps back to U+FB03
// rather than to "ffi"; left as it is, the address would read "ce@x.org".
std::string without_ligatures(std::string_view utf8) {
    static constexpr std::string_view letters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto third = static_cast<unsigned char>(i + 2 < utf8.size() ? utf8[i + 2] : 0);
        if (third >= 0x80 && third <= 0x86 && utf8[i] == '\xEF' && utf8[i + 1] == '\xAC') {
            out += letters[third - 0x80];
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The text of every page of doc into out in reading order, a line break between pages.
bool pages_text(poppler::document& doc, text_sink& out, pdf_text_internals::child_fault fault) {
    // Opened without a password, an encrypted PDF is locked only when it has a user
    // password, which the program does not know.
    if (doc.is_locked()) {
        return true;
    }
    const int pages = doc.pages();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !out.text("\n")) {
            return false;
        }
        const std::unique_ptr<poppler::page> page(doc.create_page(i));
        if (page) {
            // The physical layout orders the glyphs by where they stand on the page, not by
            // the order the content stream draws them in, so an address drawn as "@x.org"
            // first and "ann" after, in front of it, still reads "ann@x.org"; columns side
            // by side stay apart, with spaces between them.
            const poppler::byte_array utf8 = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
            const std::string text = without_ligatures(std::string_view(utf8.data(), utf8.size()));
            if (!text.empty() && !out.text(text)) {
                return false;
            }
        }
        if (i == 0) {
            play_child_fault(fault);
        }
    }
    return true;
}

void ignore_poppler_message(const std::string&, void*) {}

// The child's end of the pipe as a sink; false once the parent stopped reading.
class pipe_sink final : public text_sink {
public:
    explicit pipe_sink(int fd) noexcept : m_fd(fd) {}
    bool text(std::string_view piece) override {
        while (!piece.empty()) {
            const ssize_t n = ::write(m_fd, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int m_fd;
};

// What one child reads: a file, or bytes that the child shares with the parent.
struct pdf_input {
    const char* path = nullptr;
    std::string_view bytes;
    std::uint64_t size = 0;
};

// The address space the process has mapped now, from /proc with calls safe after fork().
std::uint64_t mapped_bytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char buf[64];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    std::uint64_t pages = 0;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) {
        pages = pages * 10 + static_cast<std::uint64_t>(buf[i] - '0');
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Cuts the child loose from the parent: no descriptor but the pipe (on fd 3) and stderr (a
// pipe of another reading, held open here, would keep that reading from seeing its end),
// stdout on /dev/null so that nothing reaches the command line's list, the parent's crash
// handlers gone, and limits on memory and CPU that hold even if the parent died.
void confine_child(int pipe_fd, pid_t parent, const pdf_input& in, const reading_limits& limits) {
    // Sent when the thread that forked ends; it waits for the child, so it ends with the parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(0);
    }
    if (pipe_fd != 3) {
        ::dup2(pipe_fd, 3);
    }
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd >= 0) {
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
    }
    if (::close_range(4, ~0U, 0) != 0) {
        for (int fd = 4; fd < 65536; ++fd) {
            ::close(fd);
        }
    }

    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGXCPU, SIGTERM}) {
        ::sigaction(sig, &dfl, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Without /proc there is no base to count from; the time limit still holds.
    if (const std::uint64_t mapped = mapped_bytes(); mapped > 0) {
        const std::uint64_t allowed = mapped + in.size + child_memory_margin;
        const rlimit memory{allowed, allowed};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits.max_document_time).count() + 1;
    const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
}

[[noreturn]] void child_main(int pipe_fd, pid_t parent, const pdf_input& in, const reading_limits& limits,
                             pdf_text_internals::child_fault fault) {
    confine_child(pipe_fd, parent, in, limits);
    try {
        poppler::set_debug_error_function(ignore_poppler_message, nullptr);
        const std::unique_ptr<poppler::document> doc(
            in.path != nullptr ? poppler::document::load_from_file(in.path)
                               : poppler::document::load_from_raw_data(in.bytes.data(), static_cast<int>(in.size)));
        if (doc) {
            pipe_sink out(3);
            pages_text(*doc, out, fault);
        }
    } catch (...) {
        // Out of memory under the limit, most likely: the document ends here.
    }
    // Not exit(): the parent's atexit handlers and the output it had not flushed yet (the
    // command line's list) are the parent's, not to be run or written twice.
    ::_exit(0);
}

// Reads in through a child as the comment at the top says.
bool read_in_child(const pdf_input& in, text_sink& out, const reading_limits& limits) {
    int fds[2];
    // Close-on-exec, so that a program another thread starts meanwhile holds no end of it.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return true;
    }
    const pid_t parent = ::getpid();
    const auto fault = g_child_fault.load();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        child_main(fds[1], parent, in, limits, fault);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return true;
    }

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + limits.max_document_time;
    // As often as the window is to answer during a run.
    constexpr long long k_answer_ms = 50;
    bool more = true;
    char buf[1 << 16];
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd ready{fds[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, k_answer_ms)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            // The child is still at work: an empty piece lets the run behind the sink answer
            // the window (and hear that the program is ending) while a page takes its time.
            if (!out.text(std::string_view())) {
                more = false;
                break;
            }
            continue;
        }
        if (polled < 0) {
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        if (!out.text(std::string_view(buf, static_cast<std::size_t>(n)))) {
            more = false;
            break;
        }
    }
    ::close(fds[0]);
    // Whether it finished, ran out of time or is no longer wanted: a child that already
    // exited is only reaped.
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return more;
}

} // namespace

bool read_pdf_text(std::string_view bytes, text_sink& out, const reading_limits& limits) {
    // Poppler takes the length as an int; an archive member this big is over the member
    // limit long before.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return true;
    }
    pdf_input in;
    in.bytes = bytes;
    in.size = bytes.size();
    return read_in_child(in, out, limits);
}

bool read_pdf_file(const std::string& path, text_sink& out, const reading_limits& limits) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    pdf_input in;
    in.path = path.c_str();
    in.size = static_cast<std::uint64_t>(st.st_size);
    return read_in_child(in, out, limits);
}

namespace pdf_text_internals {

void set_child_fault(child_fault fault) noexcept {
    g_child_fault.store(fault);
}

bool read_pdf_here(std::string_view bytes, text_sink& out) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return true;
    }
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    return doc ? pages_text(*doc, out, child_fault::none) : true;
}

} // namespace pdf_text_internals
