// ozra_pdf_text: the helper process the PDF reader runs poppler in, one per PDF. Its
// arguments and exit status are in documents/pdf_helper_protocol.h; why it exists is at the
// top of documents/pdf_text.cpp. It links poppler-cpp and nothing of Qt, so it starts in a
// few milliseconds.

#include "documents/pdf_helper_protocol.h"
#include "documents/pdf_pages.h"

#include <poppler-global.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

enum class fault { none, hang, abort, grab_memory, bad_frame };

fault g_fault = fault::none;

// Writes all of bytes to standard output; false once the parent stopped reading.
bool write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool write_frame(char kind, std::string_view payload) {
    char head[pdf_helper::frame_head] = {kind};
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (std::size_t i = 0; i < 4; ++i) {
        head[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return write_out(std::string_view(head, sizeof head)) && write_out(payload);
}

// What a test makes the helper do before its second page.
void play_fault(int) {
    switch (g_fault) {
    case fault::none:
        return;
    case fault::hang:
        // As a parser caught in a loop: busy, never blocked.
        for (std::atomic<unsigned long> spin{0};;) {
            spin.fetch_add(1, std::memory_order_relaxed);
        }
    case fault::abort:
        std::abort();
    case fault::grab_memory: {
        // Far more than the memory limit allows. mmap(2) is what malloc() does for a block
        // this big, without a sanitizer's report about it.
        constexpr std::size_t grab = std::size_t{8} << 30;
        void* const grabbed = ::mmap(nullptr, grab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grabbed == MAP_FAILED) {
            // As poppler's own allocator does when memory runs out.
            std::abort();
        }
        ::munmap(grabbed, grab);
        return;
    }
    case fault::bad_frame:
        // As a helper whose writing went astray: the reader must not take it for text.
        write_out(std::string_view("?\0\0\0\0ann@bad.org", 16));
        return;
    }
}

// Standard output as a sink, in the frames of documents/pdf_helper_protocol.h; false once
// the parent stopped reading.
class stdout_sink final : public pdf_sink {
public:
    bool text(std::string_view piece) override {
        while (!piece.empty()) {
            const std::string_view frame = piece.substr(0, pdf_helper::max_text_frame);
            if (!write_frame(pdf_helper::frame_text, frame)) {
                return false;
            }
            piece.remove_prefix(frame.size());
        }
        return true;
    }
    bool xmp(std::string_view packet) override {
        return write_frame(pdf_helper::frame_xmp, packet.substr(0, pdf_helper::max_xmp_frame));
    }
};

void ignore_poppler_message(const std::string&, void*) {}

bool parse_number(std::string_view text, std::uint64_t& n) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size();
}

bool parse_fault(std::string_view word, fault& f) {
    if (word == pdf_helper::fault_none) {
        f = fault::none;
    } else if (word == pdf_helper::fault_hang) {
        f = fault::hang;
    } else if (word == pdf_helper::fault_abort) {
        f = fault::abort;
    } else if (word == pdf_helper::fault_grab_memory) {
        f = fault::grab_memory;
    } else if (word == pdf_helper::fault_bad_frame) {
        f = fault::bad_frame;
    } else {
        return false;
    }
    return true;
}

// The address space the process has mapped now; 0 without /proc.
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

// Ties the helper to the thread that started it, keeps no descriptor of the parent but the
// three standard ones (a pipe of another reading, held open here, would keep that reading
// from seeing its end), and puts limits on memory and processor time that hold whatever the
// parent does, and no core dump. False when the parent is gone already.
bool confine(pid_t parent, std::uint64_t memory, std::uint64_t cpu_seconds) {
    // Sent when the thread that started the helper ends; that thread waits for the helper,
    // so this only fires when the parent died.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        return false;
    }
    if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 65536; ++fd) {
            ::close(fd);
        }
    }
    // Without /proc there is no base to count from; the time limit still holds.
    if (const std::uint64_t mapped = mapped_bytes(); mapped > 0) {
        const rlimit as{mapped + memory, mapped + memory};
        ::setrlimit(RLIMIT_AS, &as);
    }
    const rlimit cpu{static_cast<rlim_t>(cpu_seconds), static_cast<rlim_t>(cpu_seconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    // A hostile PDF that crashes poppler would otherwise leave a core dump each time.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    return true;
}

// Reads the PDF that standard input holds, mapped rather than copied.
int read_input(pdf_sink& out) {
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0 || st.st_size <= 0) {
        return pdf_helper::exit_no_input;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED) {
        return pdf_helper::exit_no_input;
    }
    pdf_pages_text(std::string_view(static_cast<const char*>(mapped), size), out, play_fault);
    ::munmap(mapped, size);
    return pdf_helper::exit_read;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t parent = 0;
    std::uint64_t memory = 0;
    std::uint64_t cpu_seconds = 0;
    const bool from_file = argc == 7 && std::strcmp(argv[5], pdf_helper::from_file) == 0;
    const bool from_input = argc == 6 && std::strcmp(argv[5], pdf_helper::from_input) == 0;
    if ((!from_file && !from_input) || !parse_number(argv[1], parent) || !parse_number(argv[2], memory) ||
        !parse_number(argv[3], cpu_seconds) || !parse_fault(argv[4], g_fault)) {
        return pdf_helper::exit_usage;
    }
    if (!confine(static_cast<pid_t>(parent), memory, cpu_seconds)) {
        return pdf_helper::exit_read;
    }
    poppler::set_debug_error_function(ignore_poppler_message, nullptr);
    stdout_sink out;
    try {
        if (from_file) {
            pdf_file_pages_text(argv[6], out, play_fault);
            return pdf_helper::exit_read;
        }
        return read_input(out);
    } catch (const std::bad_alloc&) {
        return pdf_helper::exit_out_of_memory;
    }
}
