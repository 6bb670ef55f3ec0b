/*
 * Passes bytes to a stdio stream and decides when to flush them. print settles the line ends and
 * hands on to write, write marks output as pending, and pump flushes it once the interval has
 * passed. The first failure stays in m_error and stops later output.
 */
#include "cli/line_printer.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

line_printer::line_printer(std::FILE* out, bool crlf, std::chrono::milliseconds flush_after,
                           std::function<clock::time_point()> now)
    : m_out(out), m_crlf(crlf), m_terminal(::isatty(fileno(out)) != 0), m_flush_after(flush_after),
      m_now(std::move(now)), m_last_flush(this->now()) {}

void line_printer::print(std::string_view crlf_text) {
    if (m_error != 0 || crlf_text.empty()) {
        return;
    }
    std::string_view text = crlf_text;
    if (!m_crlf) {
        m_lines.clear();
        for (std::size_t i = 0; i < crlf_text.size(); ++i) {
            // Only a CR right before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc". A CR that
            // ends the text stays.
            if (crlf_text[i] != '\r' || i + 1 >= crlf_text.size() || crlf_text[i + 1] != '\n') {
                m_lines.push_back(crlf_text[i]);
            }
        }
        text = m_lines;
    }
    write(text);
}

void line_printer::write(std::string_view bytes) {
    if (m_error != 0 || bytes.empty()) {
        return;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size()) {
        failed();
        return;
    }
    m_pending = true;
}

void line_printer::pump() {
    if (m_pending && now() - m_last_flush >= m_flush_after) {
        flush();
    }
}

bool line_printer::flush() {
    if (m_error != 0) {
        return false;
    }
    errno = 0;
    if (std::fflush(m_out) != 0) {
        failed();
        return false;
    }
    m_pending = false;
    m_last_flush = now();
    return true;
}

void line_printer::failed() {
    // The callers clear errno first, so no older error is taken up; EIO stands in when none was
    // set, because 0 means no failure.
    m_error = errno != 0 ? errno : EIO;
}
