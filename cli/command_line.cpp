#include "cli/command_line.h"

#include "cli/cli_text.h"
#include "cli/line_printer.h"
#include "cli/list_file.h"
#include "cli/rule_options.h"
#include "cli/stop_signals.h"
#include "core/address_list.h"
#include "core/list_export.h"
#include "core/module1.h"
#include "fs/atomic_file.h"
#include "fs/dir_listing.h"
#include "pipeline/file_run.h"
#include "services/status_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const k_program = "ozra_email_extractor";

// What the command line asks for, once it has been read and checked.
struct request {
    std::vector<named_source> sources;
    std::vector<std::string> patterns;
    bool recursive = false;
    std::optional<std::int32_t> sort_mode; // 0 by user, 1 by server
    std::string output;                    // "" for standard output
    std::vector<std::string> missing;      // paths named that are not there, each with its reason
    std::string append_to;                 // "" for none
    bool crlf = false;
    bool quiet = false;
    bool documents = false; // read inside documents, mail and archives
    unsigned threads = 0;   // 0: one per hardware thread
    // What standard output or the output file takes instead of the list's lines: the list with
    // its origins in a table's form, the table of domains, or a count. Nothing of it for the
    // list as text, which alone is written as the run finds it.
    std::optional<export_format> format; // none for text
    bool domains = false;
    bool count = false;
};

// True when the run writes a table or a count, which is whole only once the run has ended.
bool writes_table(const request& r) {
    return r.format || r.domains || r.count;
}

// The run's view of a terminal: a progress line where standard error is one, the name of
// every file that could not be read, the list printed as it grows when a printer is given,
// and a stop once SIGINT or SIGTERM comes.
class terminal_host final : public file_run_host {
public:
    terminal_host(std::FILE* err, bool quiet, const std::vector<named_source>& sources, line_printer* printer)
        : m_err(err), m_quiet(quiet), m_tty(!quiet && ::isatty(fileno(err))), m_printer(printer),
          m_share_terminal(m_tty && printer != nullptr && printer->terminal()) {
        for (const named_source& source : sources) {
            if (source.what != named_source::kind::folder) {
                m_named.push_back(source.path);
            }
        }
    }
    ~terminal_host() override { clear_line(); }
    terminal_host(const terminal_host&) = delete;
    terminal_host& operator=(const terminal_host&) = delete;

    bool sub_folders() override { return false; }
    std::string folder() override { return {}; }
    void pump() override {
        if (m_printer != nullptr) {
            m_printer->pump();
        }
    }
    bool stop_requested() override { return stop_signals::caught() != 0; }
    // Once standard output has failed, nothing the run finds can reach it; but a list grown in
    // its file (--append-to) is the run's own result, and is harvested whole all the same.
    bool abandon_requested() override { return m_printer != nullptr && m_printer->error() != 0 && !m_finish_for_file; }
    void finish_for_file(bool finish) noexcept { m_finish_for_file = finish; }
    void progress(std::int32_t files_read, const std::string& path) override {
        if (m_tty) {
            // On one terminal the lines printed must be out before the progress line.
            if (m_share_terminal) {
                m_printer->flush();
            }
            const std::string line = cli_text(
                QCoreApplication::translate("command_line", "%n files read. Reading %1", nullptr, files_read), {path});
            std::fprintf(m_err, "\r\033[K%s", line.c_str());
            std::fflush(m_err);
            m_line_shown = true;
        }
    }
    void skipped(const std::string& path) override {
        if (std::find(m_named.begin(), m_named.end(), path) != m_named.end()) {
            m_named_unread = true;
        }
        if (!m_quiet) {
            clear_line();
            const std::string line = cli_text(QCoreApplication::translate("command_line", "cannot read %1"), {path});
            std::fprintf(m_err, "%s: %s\n", k_program, line.c_str());
        }
    }
    void clear_line() {
        if (m_line_shown) {
            std::fputs("\r\033[K", m_err);
            m_line_shown = false;
        }
    }
    // Prints lines of the list, the progress line first cleared where it would run into them.
    void print(std::string_view crlf_text) {
        if (m_share_terminal) {
            clear_line();
        }
        m_printer->print(crlf_text);
    }
    // True once a file or standard input named on the command line could not be read: a
    // file that a folder's listing gives may vanish or be locked, one named outright was meant.
    bool named_unread() const { return m_named_unread; }

private:
    std::FILE* m_err;
    bool m_quiet;
    bool m_tty;
    line_printer* m_printer;
    bool m_share_terminal; // the list and the progress line go to terminals both
    bool m_finish_for_file = false;
    bool m_line_shown = false;
    std::vector<std::string> m_named;
    bool m_named_unread = false;
};

// Keeps what the run appends, which is exactly the addresses it added, in order; while it
// streams, prints that instead of keeping it.
class added_box final : public list_box {
public:
    void set_text(std::string_view text) override { m_text.assign(text); }
    void append_text(std::string_view text) override {
        if (m_stream != nullptr) {
            m_stream->print(text);
        } else {
            m_text.append(text);
        }
    }
    const std::string& text() const { return m_text; }
    void stream_to(terminal_host* host) { m_stream = host; }

private:
    std::string m_text;
    terminal_host* m_stream = nullptr;
};

// The status of a run whose standard output was closed before the list was all written,
// where SIGPIPE is ignored and so could not end it: what the shell shows for a program
// that SIGPIPE ended.
constexpr int k_closed_output = 128 + 13;

int fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: %s\n", k_program, message.c_str());
    return 2;
}

// Arguments reach the parser as Latin-1, one character a byte, so that every name, valid
// UTF-8 or not, comes back from it as the very bytes given.
QString from_bytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string to_bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// The exit statuses as the help lists them, each text on as many lines as it takes, the lines
// after its first indented under it.
struct exit_status {
    const char* code;
    const char* text;
};

constexpr exit_status k_exit_statuses[] = {
    {"0", QT_TRANSLATE_NOOP("command_line", "addresses were found")},
    {"1", QT_TRANSLATE_NOOP("command_line", "no address was found")},
    {"2", QT_TRANSLATE_NOOP("command_line", "an error: a bad option, a PATH that is not there or cannot be read,\n"
                                            "a list that cannot be read or written, an output refused")},
    {"130", QT_TRANSLATE_NOOP("command_line", "SIGINT (Ctrl+C) ended the run; what it had found was printed")},
    {"141",
     QT_TRANSLATE_NOOP("command_line", "standard output was closed before the list was written (as by SIGPIPE)")},
    {"143", QT_TRANSLATE_NOOP("command_line", "SIGTERM ended the run; what it had found was printed")},
};

// What the help says after the options: the exit statuses, two examples, the manual page.
std::string help_end() {
    std::string end = "\n" + cli_text(QCoreApplication::translate("command_line", "Exit status:")) + "\n";
    for (const exit_status& status : k_exit_statuses) {
        std::string line = std::string("  ") + status.code;
        line.resize(7, ' ');
        for (const char c : cli_text(QCoreApplication::translate("command_line", status.text))) {
            line += c;
            if (c == '\n') {
                line += "       ";
            }
        }
        end += line + "\n";
    }
    // The examples are commands, the same in every language.
    end += "\n" + cli_text(QCoreApplication::translate("command_line", "Examples:")) + "\n";
    end += "  ozra_email_extractor -r -f '*.txt' -f '*.eml' ~/mail > list.txt\n"
           "  ozra_email_extractor --documents -r --append-to list.txt ~/Downloads\n"
           "\n";
    end += cli_text(QCoreApplication::translate("command_line", "See man %1"), {k_program}) + "\n";
    return end;
}

// What is read, and where the list goes and in which order.
void add_harvest_options(QCommandLineParser& parser) {
    parser.addOptions({
        {{QStringLiteral("r"), QStringLiteral("recursive")},
         QCoreApplication::translate("command_line", "Read the matching files of every sub-folder too.")},
        {{QStringLiteral("f"), QStringLiteral("files")},
         QCoreApplication::translate("command_line",
                                     "Which files of a folder to read: a name or a pattern with * and ?, letter "
                                     "case ignored; repeatable. Default *.* (every file)."),
         QStringLiteral("PATTERN")},
        {QStringLiteral("sort"),
         QCoreApplication::translate("command_line", "Sort the list by user or by mail server."),
         QStringLiteral("user|server")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QCoreApplication::translate("command_line",
                                     "Write the list to FILE, lines ended by CR LF, replacing it safely; - for "
                                     "standard output. A FILE the run reads, a read-only file or a device is "
                                     "refused."),
         QStringLiteral("FILE")},
        {QStringLiteral("documents"),
         QCoreApplication::translate("command_line",
                                     "Read the text inside documents, mail and archives (PDF, Office and Office "
                                     "97-2003, OpenDocument, EPUB, mail, Outlook .pst, .ost, .msg and winmail.dat, "
                                     "RTF, HTML, vCard, iCalendar, picture metadata, zip, tar, 7z, gz, bz2, xz, zst, "
                                     "UTF-16), each recognised by its content.")},
    });
}

// How the list is written: its line ends, its form, or into the list saved in a file.
void add_output_options(QCommandLineParser& parser) {
    parser.addOptions({
        {QStringLiteral("crlf"),
         QCoreApplication::translate("command_line", "End the lines on standard output with CR LF.")},
        {QStringLiteral("format"),
         QCoreApplication::translate("command_line",
                                     "How to write the list: text, one address a line (the default); csv or jsonl, "
                                     "each address with how often it was found, in how many files and where first "
                                     "(CSV with a header line, or JSON lines), written once the run has ended."),
         QStringLiteral("text|csv|jsonl")},
        {QStringLiteral("domains"),
         QCoreApplication::translate("command_line",
                                     "Instead of the list, its domains: each with how many of the addresses have it "
                                     "and how often they were found, the most addresses first.")},
        {QStringLiteral("count"),
         QCoreApplication::translate("command_line",
                                     "Instead of the list, the number of its addresses (with --domains, of its "
                                     "domains) on one line.")},
        {QStringLiteral("append-to"),
         QCoreApplication::translate("command_line",
                                     "Start from the list saved in FILE (one address a line) and write the grown "
                                     "list back to it; standard output lists only the addresses added. A FILE with "
                                     "a line that is no address is refused."),
         QStringLiteral("FILE")},
    });
}

// How the run goes: what it says beside the list, and with how many threads.
void add_run_options(QCommandLineParser& parser) {
    parser.addOptions({
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QCoreApplication::translate("command_line",
                                     "Print neither the summary nor the files that could not be read.")},
        {{QStringLiteral("j"), QStringLiteral("threads")},
         QCoreApplication::translate("command_line",
                                     "Read and scan with N threads; 1 reads one file at a time. Default: the "
                                     "environment variable OZRA_THREADS, else one per hardware thread, which read "
                                     "one file at a time from a real rotating disk whose first files are not in "
                                     "memory."),
         QStringLiteral("N")},
    });
}

// --window, which main reads before the command line (cli/window_start.h); here only in the
// help, and refused anywhere else.
void add_window_option(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("window"),
                      QCoreApplication::translate("command_line",
                                                  "Open the window instead, with the folder FOLDER in its folder box "
                                                  "(a file: its folder and its name); as the first argument, FOLDER "
                                                  "optional. Nothing remembered is changed.")});
}

// The program's own -h and -V: Qt's help option also offers --help-all with options for
// windows, which mean nothing here.
void add_help_options(QCommandLineParser& parser) {
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")},
         QCoreApplication::translate("command_line", "Show this help and end.")},
        {{QStringLiteral("V"), QStringLiteral("version")},
         QCoreApplication::translate("command_line", "Show the program's version and end.")},
    });
}

// The options' and arguments' texts are translated; their names and FILE, PATTERN, N stay.
void add_options(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "command_line",
        "Collects the e-mail addresses in the files and folders named, keeps each once and prints the list.\n"
        "Each PATH is a file or a folder; - reads standard input. Without arguments the window opens."));
    add_harvest_options(parser);
    add_output_options(parser);
    add_run_options(parser);
    add_window_option(parser);
    add_rule_options(parser);
    add_help_options(parser);
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QCoreApplication::translate("command_line", "A file or a folder to read; - for standard input."),
        QStringLiteral("PATH..."));
}

// Reads --format, --domains and --count into r: false, with the one-line message, for a
// value that is none of the forms, and for a table or count beside --append-to, whose file
// is a list and stays one.
bool read_list_form(const QCommandLineParser& parser, request& r, std::string& problem) {
    r.domains = parser.isSet(QStringLiteral("domains"));
    r.count = parser.isSet(QStringLiteral("count"));
    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("csv")) {
        r.format = export_format::csv;
    } else if (format == QLatin1String("jsonl")) {
        r.format = export_format::jsonl;
    } else if (parser.isSet(QStringLiteral("format")) && format != QLatin1String("text")) {
        problem = cli_text(QCoreApplication::translate("command_line", "--format takes text, csv or jsonl, not '%1'"),
                           {to_bytes(format)});
        return false;
    }
    if (!r.append_to.empty() && writes_table(r)) {
        const std::string option = r.count ? "--count" : r.domains ? "--domains" : "--format " + to_bytes(format);
        problem = cli_text(QCoreApplication::translate("command_line",
                                                       "--append-to grows a list of addresses and cannot be used "
                                                       "with %1"),
                           {option});
        return false;
    }
    return true;
}

// Reads --threads into r, OZRA_THREADS where it is not given: false, with the one-line
// message, for a count out of range.
bool read_threads(const QCommandLineParser& parser, request& r, std::string& problem) {
    r.threads = run_threads_from_environment();
    if (parser.isSet(QStringLiteral("threads"))) {
        bool number = false;
        const uint n = parser.value(QStringLiteral("threads")).toUInt(&number);
        if (!number || n == 0 || n > 1024) {
            problem = cli_text(
                QCoreApplication::translate("command_line", "--threads takes a number from 1 to 1024, not '%1'"),
                {to_bytes(parser.value(QStringLiteral("threads")))});
            return false;
        }
        r.threads = n;
    }
    return true;
}

// The patterns of --files, every file where none is given.
std::vector<std::string> read_patterns(const QCommandLineParser& parser) {
    std::vector<std::string> patterns;
    for (const QString& pattern : parser.values(QStringLiteral("files"))) {
        patterns.push_back(to_bytes(pattern));
    }
    if (patterns.empty()) {
        patterns.emplace_back("*.*");
    }
    return patterns;
}

// Reads --sort into r: false, with the one-line message, for a mode it does not know.
bool read_sort_mode(const QCommandLineParser& parser, request& r, std::string& problem) {
    if (parser.isSet(QStringLiteral("sort"))) {
        const QString mode = parser.value(QStringLiteral("sort"));
        if (mode == QLatin1String("user")) {
            r.sort_mode = 0;
        } else if (mode == QLatin1String("server")) {
            r.sort_mode = 1;
        } else {
            problem = cli_text(QCoreApplication::translate("command_line", "--sort takes user or server, not '%1'"),
                               {to_bytes(mode)});
            return false;
        }
    }
    return true;
}

// Reads --output and --append-to into r: false, with the one-line message, for either
// without a file name and for both at once.
bool read_targets(const QCommandLineParser& parser, request& r, std::string& problem) {
    r.output = to_bytes(parser.value(QStringLiteral("output")));
    r.append_to = to_bytes(parser.value(QStringLiteral("append-to")));
    if (parser.isSet(QStringLiteral("output")) && r.output.empty()) {
        problem = cli_text(QCoreApplication::translate("command_line", "--output needs a file name"));
        return false;
    }
    if (parser.isSet(QStringLiteral("append-to")) && r.append_to.empty()) {
        problem = cli_text(QCoreApplication::translate("command_line", "--append-to needs a file name"));
        return false;
    }
    if (!r.output.empty() && !r.append_to.empty()) {
        problem =
            cli_text(QCoreApplication::translate("command_line", "--output and --append-to cannot be used together"));
        return false;
    }
    return true;
}

// Reads the PATHs into r's sources, each one that is not there into r.missing: false, with
// the one-line message, for none given and for standard input named twice.
bool read_paths(const QCommandLineParser& parser, request& r, std::string& problem) {
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) {
        problem = cli_text(QCoreApplication::translate("command_line", "no PATH given (try --help)"));
        return false;
    }
    bool standard_input = false;
    for (const QString& text : paths) {
        const std::string path = to_bytes(text);
        if (path == "-") {
            if (standard_input) {
                problem =
                    cli_text(QCoreApplication::translate("command_line", "standard input (-) can be read only once"));
                return false;
            }
            standard_input = true;
            r.sources.push_back({named_source::kind::standard_input, path});
            continue;
        }
        // As a path that cannot be read, one that is not there leaves the others to be read.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            r.missing.push_back(path + ": " + error_text(errno));
            continue;
        }
        r.sources.push_back({S_ISDIR(st.st_mode) ? named_source::kind::folder : named_source::kind::file, path});
    }
    return true;
}

// Checks the arguments into a request; on a fault, the one-line message that names it.
std::optional<request> read_request(const QCommandLineParser& parser, std::string& problem) {
    request r;
    if (parser.isSet(QStringLiteral("window"))) {
        problem = cli_text(
            QCoreApplication::translate("command_line", "--window comes first, with at most one FOLDER after it"));
        return std::nullopt;
    }
    r.recursive = parser.isSet(QStringLiteral("recursive"));
    r.crlf = parser.isSet(QStringLiteral("crlf"));
    r.quiet = parser.isSet(QStringLiteral("quiet"));
    r.documents = parser.isSet(QStringLiteral("documents"));
    if (!read_threads(parser, r, problem)) {
        return std::nullopt;
    }
    r.patterns = read_patterns(parser);
    // --format, --domains and --count are judged beside --append-to, so read after it.
    if (!read_sort_mode(parser, r, problem) || !read_targets(parser, r, problem) ||
        !read_list_form(parser, r, problem)) {
        return std::nullopt;
    }
    if (r.output == "-") {
        r.output.clear();
    }
    if (!read_paths(parser, r, problem)) {
        return std::nullopt;
    }
    return r;
}

// The list as the window saves it: every address followed by CR LF, nothing for none.
std::string saved_text() {
    return list_text(g_emails, line_end::crlf, empty_slots::dropped);
}

// Qt's message for arguments it could not parse. It quotes an argument, as Latin-1 from the
// bytes given: in English those bytes come back as they were; a translation's own letters
// beyond ASCII need UTF-8, and an argument quoted beside them may be shown changed.
std::string parser_error(const QCommandLineParser& parser) {
    return cli_translated() ? parser.errorText().toStdString() : to_bytes(parser.errorText());
}

// Prints the help or the version when either is asked for: the status then, else nothing.
std::optional<int> answer_help(const QCommandLineParser& parser, const std::vector<std::string>& arguments,
                               std::FILE* out) {
    if (parser.isSet(QStringLiteral("help"))) {
        // The usage line names the program as it was started, often a full path. The help holds
        // no argument given, so it is text throughout: UTF-8, the usage line's name as main had it.
        std::string help = parser.helpText().toStdString();
        if (!arguments.empty() && !arguments.front().empty()) {
            if (const std::size_t at = help.find(arguments.front()); at != std::string::npos) {
                help.replace(at, arguments.front().size(), k_program);
            }
        }
        std::fputs(help.c_str(), out);
        std::fputs(help_end().c_str(), out);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::fprintf(out, "%s %s\n", k_program, OZRA_VERSION);
        return 0;
    }
    return std::nullopt;
}

// Why the file the list is to be written to must be left alone, decided before anything is
// read; "" when the run may go ahead.
std::string check_target(const request& r) {
    const std::string& target = !r.append_to.empty() ? r.append_to : r.output;
    if (target.empty()) {
        return {};
    }
    // The window's Save refuses the same files.
    if (const std::string refusal = replace_refusal(target); !refusal.empty()) {
        // Translated as the window's Save translates it.
        return target + ": " + cli_text(QCoreApplication::translate("save_list", refusal.c_str()));
    }
    // A list grown in place is read as a list, never replaced by something else.
    if (r.append_to.empty() && run_would_read(target, r.sources, r.patterns, r.recursive)) {
        return target + ": " +
               cli_text(QCoreApplication::translate("command_line",
                                                    "the run reads this file, and the list would take its place"));
    }
    return {};
}

// Ignores SIGPIPE while it lives, when asked, so that a write to a closed standard output
// fails with EPIPE instead of ending the program.
class closed_output_kept_alive {
public:
    explicit closed_output_kept_alive(bool keep) : m_keep(keep) {
        if (m_keep) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGPIPE, &ignore, &m_before);
        }
    }
    ~closed_output_kept_alive() {
        if (m_keep) {
            ::sigaction(SIGPIPE, &m_before, nullptr);
        }
    }
    closed_output_kept_alive(const closed_output_kept_alive&) = delete;
    closed_output_kept_alive& operator=(const closed_output_kept_alive&) = delete;

private:
    bool m_keep;
    struct sigaction m_before {};
};

// Standard output takes each address as the merge takes it, unless the list is to be
// sorted first or goes to a file.
bool streams(const request& r) {
    return r.output.empty() && !r.sort_mode && !writes_table(r);
}

// No line waits on standard output longer than this: a pump flushes once the last flush is
// this less one pump interval old, and the run pumps at least every pump interval; a dense
// run then flushes some thirteen times a second, not once a line.
constexpr std::chrono::milliseconds k_flush_within{100};

// The table or the count the run writes instead of the list, in the form asked for; the text
// forms' lines end in CR LF, as the list's do until standard output takes them.
std::string table_text(const request& r) {
    if (r.count) {
        // The list started empty (--append-to goes with no count), so g_total is its size.
        const std::string n =
            std::to_string(r.domains ? domain_table().size() : static_cast<std::size_t>(std::max(g_total, 0)));
        if (!r.format) {
            return n + "\r\n";
        }
        return *r.format == export_format::csv ? "count\r\n" + n + "\r\n" : "{\"count\":" + n + "}\n";
    }
    if (r.domains) {
        const table_format form = !r.format                         ? table_format::text
                                  : *r.format == export_format::csv ? table_format::csv
                                                                    : table_format::jsonl;
        return domains_text(domain_table(), form, "\r\n");
    }
    return export_list(*r.format);
}

// What standard output takes once the run has ended: the table or count asked for, or the
// part of the list not streamed yet ("" when it all was).
void print_at_end(const request& r, const added_box& box, line_printer& printer) {
    if (writes_table(r)) {
        // A CSV keeps its CR LF and JSON lines their LF whatever --crlf says; text follows it.
        if (r.format) {
            printer.write(table_text(r));
        } else {
            printer.print(table_text(r));
        }
    } else if (!streams(r)) {
        printer.print(r.append_to.empty() ? saved_text() : box.text());
    }
}

// Writes the list where it is to go: the lines not streamed yet to standard output, through
// printer, and the file named: 0, or the status to end with.
int write_results(const request& r, const added_box& box, line_printer& printer, std::FILE* err) {
    const std::string& target = !r.append_to.empty() ? r.append_to : r.output;
    if (!target.empty()) {
        if (const int error = replace_file(target, writes_table(r) ? table_text(r) : saved_text()); error != 0) {
            return fail(err, target + ": " + error_text(error));
        }
    }
    if (r.output.empty()) {
        print_at_end(r, box, printer);
        if (!printer.flush()) {
            // Whoever closed the pipe has what it wanted (head, grep -q): nothing to say.
            if (printer.error() == EPIPE) {
                return k_closed_output;
            }
            return fail(err, cli_text(QCoreApplication::translate("command_line", "standard output: %1"),
                                      {error_text(printer.error())}));
        }
    }
    return 0;
}

// The file run over the sources named, printing each address as it is added when the run
// streams, reading inside documents with readers from make_documents when it is set;
// named_unread tells whether one named outright could not be read.
file_run_result harvest(const request& r, const document_reader_maker& make_documents, added_box& box,
                        line_printer& printer, std::FILE* err, bool& named_unread) {
    terminal_host host(err, r.quiet, r.sources, streams(r) ? &printer : nullptr);
    host.finish_for_file(!r.append_to.empty());
    file_run_options options;
    options.threads = r.threads;
    options.make_documents = make_documents;
    if (streams(r)) {
        box.stream_to(&host);
    }
    const file_run_result result = run_named_sources(r.sources, r.patterns, r.recursive, box, host, options);
    box.stream_to(nullptr);
    named_unread = host.named_unread();
    return result;
}

// Reads the arguments into parser: false when it cannot make sense of them.
bool parse_arguments(QCommandLineParser& parser, const std::vector<std::string>& arguments) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    add_options(parser);
    QStringList texts;
    for (const std::string& argument : arguments) {
        texts.append(from_bytes(argument));
    }
    return parser.parse(texts);
}

// Names each PATH that is not there, unless the run is to be quiet.
void report_missing(const request& r, std::FILE* err) {
    if (!r.quiet) {
        for (const std::string& missing : r.missing) {
            std::fprintf(err, "%s: %s\n", k_program, missing.c_str());
        }
    }
}

// The summary on standard error, as the window's status bar words it, the numbers grouped
// where a translation is in place.
void print_summary(const file_run_result& result, std::uint64_t left_out_before, std::FILE* err) {
    const std::string summary =
        cli_text(status_summary_text(result.found, result.added, g_total, left_out_count() - left_out_before));
    std::fprintf(err, "%s\n", summary.c_str());
}

// The status a run that wrote its list ends with: a signal's, 2 for a PATH not read, else
// whether it found any address.
int end_status(const request& r, const file_run_result& result, bool named_unread) {
    if (const int signal = stop_signals::caught(); signal != 0) {
        return 128 + signal;
    }
    if (!r.missing.empty() || named_unread) {
        return 2;
    }
    return result.found > 0 ? 0 : 1;
}

// The run of a request read and checked: the list started (from its file, for --append-to),
// harvested, sorted and written; the status to end with.
int run_request(const request& r, const address_rules& rules, const document_reader_maker& make_documents,
                std::FILE* out, std::FILE* err) {
    reset_list();
    added_box box;
    if (!r.append_to.empty()) {
        if (std::string problem; !read_saved_list(r.append_to, box, problem, &rules)) {
            return fail(err, problem);
        }
        box.set_text({});
    }
    // The saved list is taken as it is; the rules judge what the run adds to it.
    const rules_in_force in_force(rules);
    const std::uint64_t left_out_before = left_out_count();
    // From here a signal ends the run and leaves the rest to be written as it is.
    const stop_signals stop_on_signal;
    // A list grown in its file must not die with a reader of standard output that left early
    // (| head): the closed output is only an error to end with, once the file is written.
    const closed_output_kept_alive keep_alive(!r.append_to.empty());
    const file_run_options defaults;
    line_printer printer(out, r.crlf, k_flush_within - defaults.pump_interval);
    bool named_unread = false;
    const file_run_result result = harvest(r, make_documents, box, printer, err, named_unread);
    if (r.sort_mode) {
        replace_emails(module1::sort_emails(g_emails, *r.sort_mode));
    }
    if (const int status = write_results(r, box, printer, err); status != 0) {
        return status;
    }
    if (!r.quiet) {
        print_summary(result, left_out_before, err);
    }
    return end_status(r, result, named_unread);
}

} // namespace

int run_command_line(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                     const document_readers& documents) {
    QCommandLineParser parser;
    if (!parse_arguments(parser, arguments)) {
        return fail(err,
                    cli_text(QCoreApplication::translate("command_line", "%1 (try --help)"), {parser_error(parser)}));
    }
    if (const std::optional<int> status = answer_help(parser, arguments, out)) {
        return *status;
    }
    std::string problem;
    const std::optional<request> r = read_request(parser, problem);
    if (!r) {
        return fail(err, problem);
    }
    if (problem = check_target(*r); !problem.empty()) {
        return fail(err, problem);
    }
    const std::optional<address_rules> rules = read_rule_options(parser, problem);
    if (!rules) {
        return fail(err, problem);
    }
    // Before any word about the paths: a run that cannot read as asked reads nothing.
    document_reader_maker make_documents;
    if (r->documents && !(make_documents = documents(problem))) {
        return fail(err, problem);
    }
    report_missing(*r, err);
    return run_request(*r, *rules, make_documents, out, err);
}
