#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Standard output as a run fills it: the lines of the list are written as the merge takes
// them, and flushed by a clock rather than line by line, so that a reader at the other end
// of a pipe sees each address soon after it is found and a dense run costs a flush now and
// then, not one a line.
class line_printer {
public:
    using clock = std::chrono::steady_clock;

    // Lines go to out ended by CR LF when crlf, else by LF; a flush is due once the last one
    // is flush_after old. now is the clock; empty for clock::now.
    line_printer(std::FILE* out, bool crlf, std::chrono::milliseconds flush_after,
                 std::function<clock::time_point()> now = {});

    // Writes text, lines ended by CR LF, with the line ends asked for; nothing once a write
    // has failed.
    void print(std::string_view crlf_text);
    // Writes bytes as they are, whatever line ends were asked for (a CSV keeps its CR LF, JSON
    // lines their LF); nothing once a write has failed.
    void write(std::string_view bytes);
    // Flushes what was printed when a flush is due.
    void pump();
    // Flushes what was printed now: false once a write has failed.
    bool flush();
    // The errno of the first write that failed; 0 while none has.
    int error() const noexcept { return m_error; }
    // True when standard output is a terminal.
    bool terminal() const noexcept { return m_terminal; }

private:
    clock::time_point now() const { return m_now ? m_now() : clock::now(); }
    void failed();

    std::FILE* m_out;
    bool m_crlf;
    bool m_terminal;
    std::chrono::milliseconds m_flush_after;
    std::function<clock::time_point()> m_now;
    clock::time_point m_last_flush;
    bool m_pending = false; // printed since the last flush
    int m_error = 0;
    std::string m_lines; // the text being written with LF ends, kept to spare an allocation a merge
};
