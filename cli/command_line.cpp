#include "cli/command_line.h"

#include "core/address_list.h"
#include "core/module1.h"
#include "documents/inside_reader.h"
#include "fs/atomic_file.h"
#include "fs/dir_listing.h"
#include "pipeline/file_run.h"
#include "services/path_text.h"

#include <QCommandLineParser>
#include <QFile>

#include <cerrno>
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
    std::string append_to;                 // "" for none
    bool crlf = false;
    bool quiet = false;
    bool documents = false; // read inside documents, mail and archives
    unsigned threads = 0;   // 0: one per hardware thread
};

// Keeps what the run appends, which is exactly the addresses it added, in order.
class added_box final : public list_box {
public:
    void set_text(std::string_view text) override { m_text.assign(text); }
    void append_text(std::string_view text) override { m_text.append(text); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// The run's view of a terminal: a progress line where standard error is one, and the
// name of every file that could not be read.
class terminal_host final : public file_run_host {
public:
    terminal_host(std::FILE* err, bool quiet) : m_err(err), m_quiet(quiet), m_tty(!quiet && ::isatty(fileno(err))) {}
    ~terminal_host() override { clear_line(); }
    terminal_host(const terminal_host&) = delete;
    terminal_host& operator=(const terminal_host&) = delete;

    bool sub_folders() override { return false; }
    std::string folder() override { return {}; }
    void pump() override {}
    bool stop_requested() override { return false; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t files_read, const std::string& path) override {
        if (m_tty) {
            std::fprintf(m_err, "\r\033[K%d files read. Reading %s", files_read, path.c_str());
            std::fflush(m_err);
            m_line_shown = true;
        }
    }
    void skipped(const std::string& path) override {
        if (!m_quiet) {
            clear_line();
            std::fprintf(m_err, "%s: cannot read %s\n", k_program, path.c_str());
        }
    }
    void clear_line() {
        if (m_line_shown) {
            std::fputs("\r\033[K", m_err);
            m_line_shown = false;
        }
    }

private:
    std::FILE* m_err;
    bool m_quiet;
    bool m_tty;
    bool m_line_shown = false;
};

int fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: %s\n", k_program, message.c_str());
    return 2;
}

void add_options(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Collects the e-mail addresses in the files and folders named, keeps each once and prints the list.\n"
        "Each PATH is a file or a folder; - reads standard input. Without arguments the window opens."));
    parser.addOptions({
        {{QStringLiteral("r"), QStringLiteral("recursive")},
         QStringLiteral("Read the matching files of every sub-folder too.")},
        {{QStringLiteral("f"), QStringLiteral("files")},
         QStringLiteral("Which files of a folder to read: a name or a pattern with * and ?, letter case ignored; "
                        "repeatable. Default *.* (every file)."),
         QStringLiteral("PATTERN")},
        {QStringLiteral("sort"), QStringLiteral("Sort the list by user or by mail server."),
         QStringLiteral("user|server")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Write the list to FILE, lines ended by CR LF, replacing it safely."),
         QStringLiteral("FILE")},
        {QStringLiteral("documents"),
         QStringLiteral("Read the text inside documents, mail and archives (PDF, Office, OpenDocument, EPUB, "
                        "mail, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), each recognised by its content.")},
        {QStringLiteral("crlf"), QStringLiteral("End the lines on standard output with CR LF.")},
        {QStringLiteral("append-to"),
         QStringLiteral("Start from the list saved in FILE and write the grown list back to it; standard output "
                        "lists only the addresses added."),
         QStringLiteral("FILE")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("Print neither the summary nor the files that could not be read.")},
        {{QStringLiteral("j"), QStringLiteral("threads")},
         QStringLiteral("Read and scan with N threads; 1 reads one file at a time. Default: the environment "
                        "variable OZRA_THREADS, else one per hardware thread."),
         QStringLiteral("N")},
    });
    // Qt's own help option also offers --help-all with options for windows, which mean
    // nothing here.
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")},
        {QStringLiteral("version"), QStringLiteral("Show the program's version and end.")},
    });
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("A file or a folder to read; - for standard input."),
                                 QStringLiteral("PATH..."));
}

// Checks the arguments into a request; on a fault, the one-line message that names it.
std::optional<request> read_request(const QCommandLineParser& parser, std::string& problem) {
    request r;
    r.recursive = parser.isSet(QStringLiteral("recursive"));
    r.crlf = parser.isSet(QStringLiteral("crlf"));
    r.quiet = parser.isSet(QStringLiteral("quiet"));
    r.documents = parser.isSet(QStringLiteral("documents"));
    r.threads = run_threads_from_environment();
    if (parser.isSet(QStringLiteral("threads"))) {
        bool number = false;
        const uint n = parser.value(QStringLiteral("threads")).toUInt(&number);
        if (!number || n == 0 || n > 1024) {
            problem = "--threads takes a number from 1 to 1024, not '" +
                      parser.value(QStringLiteral("threads")).toStdString() + "'";
            return std::nullopt;
        }
        r.threads = n;
    }
    for (const QString& pattern : parser.values(QStringLiteral("files"))) {
        r.patterns.push_back(to_path_bytes(pattern));
    }
    if (r.patterns.empty()) {
        r.patterns.emplace_back("*.*");
    }
    if (parser.isSet(QStringLiteral("sort"))) {
        const QString mode = parser.value(QStringLiteral("sort"));
        if (mode == QLatin1String("user")) {
            r.sort_mode = 0;
        } else if (mode == QLatin1String("server")) {
            r.sort_mode = 1;
        } else {
            problem = "--sort takes user or server, not '" + mode.toStdString() + "'";
            return std::nullopt;
        }
    }
    r.output = to_path_bytes(parser.value(QStringLiteral("output")));
    r.append_to = to_path_bytes(parser.value(QStringLiteral("append-to")));
    if (parser.isSet(QStringLiteral("output")) && r.output.empty()) {
        problem = "--output needs a file name";
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("append-to")) && r.append_to.empty()) {
        problem = "--append-to needs a file name";
        return std::nullopt;
    }
    if (!r.output.empty() && !r.append_to.empty()) {
        problem = "--output and --append-to cannot be used together";
        return std::nullopt;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) {
        problem = "no PATH given (try --help)";
        return std::nullopt;
    }
    bool standard_input = false;
    for (const QString& text : paths) {
        const std::string path = to_path_bytes(text);
        if (path == "-") {
            if (standard_input) {
                problem = "standard input (-) can be read only once";
                return std::nullopt;
            }
            standard_input = true;
            r.sources.push_back({named_source::kind::standard_input, path});
            continue;
        }
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            problem = path + ": " + error_text(errno);
            return std::nullopt;
        }
        r.sources.push_back({S_ISDIR(st.st_mode) ? named_source::kind::folder : named_source::kind::file, path});
    }
    return r;
}

// The addresses of a list saved earlier, one a line, CR LF or LF; an absent file is an
// empty list, so the same command serves the first harvest and every later one.
bool read_saved_list(const std::string& path, email_batch& out, std::string& problem) {
    QFile file(from_path_bytes(path));
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem = path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problem = path + ": " + file.errorString().toStdString();
        return false;
    }
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            out.push(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        }
    }
    return true;
}

// The list as the window saves it: every address followed by CR LF, nothing for none.
std::string saved_text() {
    std::string text;
    for (const std::string& address : g_emails) {
        if (!address.empty()) {
            text.append(address).append("\r\n");
        }
    }
    return text;
}

bool print_lines(std::FILE* out, std::string_view crlf_text, bool crlf) {
    if (crlf) {
        return std::fwrite(crlf_text.data(), 1, crlf_text.size(), out) == crlf_text.size();
    }
    std::string text;
    text.reserve(crlf_text.size());
    for (std::size_t i = 0; i < crlf_text.size(); ++i) {
        if (crlf_text[i] != '\r' || i + 1 >= crlf_text.size() || crlf_text[i + 1] != '\n') {
            text.push_back(crlf_text[i]);
        }
    }
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

} // namespace

int run_command_line(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    add_options(parser);
    if (!parser.parse(arguments)) {
        return fail(err, parser.errorText().toStdString() + " (try --help)");
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // The usage line names the program as it was started, often a full path.
        QString help = parser.helpText();
        const qsizetype at = arguments.isEmpty() ? -1 : help.indexOf(arguments.constFirst());
        if (at >= 0) {
            help.replace(at, arguments.constFirst().size(), QString::fromLatin1(k_program));
        }
        std::fputs(help.toLocal8Bit().constData(), out);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::fprintf(out, "%s %s\n", k_program, OZRA_VERSION);
        return 0;
    }
    std::string problem;
    const std::optional<request> r = read_request(parser, problem);
    if (!r) {
        return fail(err, problem);
    }

    reset_list();
    added_box box;
    if (!r->append_to.empty()) {
        email_batch saved;
        if (!read_saved_list(r->append_to, saved, problem)) {
            return fail(err, problem);
        }
        std::int32_t found = 0;
        std::int32_t added = 0;
        add_emails(box, saved, found, added);
        box.set_text({});
    }
    file_run_result result;
    {
        terminal_host host(err, r->quiet);
        file_run_options options;
        options.threads = r->threads;
        if (r->documents) {
            options.make_documents = [] { return std::make_unique<inside_reader>(); };
        }
        result = run_named_sources(r->sources, r->patterns, r->recursive, box, host, options);
    }
    if (r->sort_mode) {
        replace_emails(module1::sort_emails(g_emails, *r->sort_mode));
    }

    const std::string& target = !r->append_to.empty() ? r->append_to : r->output;
    if (!target.empty()) {
        const std::string text = saved_text();
        if (const int error = replace_file(target, text); error != 0) {
            return fail(err, target + ": " + error_text(error));
        }
    }
    if (r->output.empty()) {
        const bool printed = print_lines(out, r->append_to.empty() ? saved_text() : box.text(), r->crlf);
        if (!printed || std::fflush(out) != 0) {
            return fail(err, std::string("standard output: ") + error_text(errno));
        }
    }
    if (!r->quiet) {
        std::fprintf(err, "%s\n", status_summary(result.found, result.added, g_total).c_str());
    }
    return result.found > 0 ? 0 : 1;
}
