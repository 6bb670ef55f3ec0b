/*
 * Declares the address-rule options on a Qt parser, reads the parsed values back into one
 * address_rules, and applies such a set for the length of a scope. The parser must have parsed
 * between the first two steps, and both must use the same option names. Exclusion files are read
 * while the options are, so a file that cannot be read yields a problem instead of rules.
 */
#include "cli/rule_options.h"

#include "cli/cli_text.h"
#include "fs/atomic_file.h"
#include "fs/file_reader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>

namespace {

// toLatin1 gives each character up to U+00FF the byte of the same value, so a name holding the
// bytes C3 A9 comes back as those two; toUtf8 would make four of them.
std::string to_bytes(const QString& text) {
    // Arguments reach the parser as Latin-1, one character a byte (see command_line.cpp).
    return text.toLatin1().toStdString();
}

// The whole file at path, read through fs; false with errno's reason when it cannot be read.
bool read_whole(const std::string& path, std::string& text, std::string& problem) {
    file_reader reader;
    // open may fail without setting errno, so it is cleared to keep an older error out of the
    // message, and EINVAL stands in for 0.
    errno = 0;
    if (!reader.open(path)) {
        problem = path + ": " + error_text(errno != 0 ? errno : EINVAL);
        return false;
    }
    for (;;) {
        // No value means the read failed, an empty chunk means the end of the file. After a
        // failure text still holds the chunks read before it.
        const std::optional<std::string_view> chunk = reader.next();
        if (!chunk) {
            problem = path + ": " + error_text(errno);
            return false;
        }
        if (chunk->empty()) {
            return true;
        }
        text.append(*chunk);
    }
}

} // namespace

// The options with a value name at the end, PATTERN and FILE, take a value; the others are plain
// switches.
void add_rule_options(QCommandLineParser& parser) {
    parser.addOptions({
        {QStringLiteral("plus"),
         QCoreApplication::translate(
             "rule_options", "Keep \"+\", an apostrophe and \"=\" inside the user part (mkt+promo@company.com).")},
        {QStringLiteral("international"),
         QCoreApplication::translate(
             "rule_options", "Take letters beyond ASCII on either side of \"@\" (UTF-8); domains are compared in "
                             "their ASCII form.")},
        {QStringLiteral("real-domains"),
         QCoreApplication::translate(
             "rule_options", "List only addresses whose domain ends in a public suffix (or is an address literal "
                             "such as [192.0.2.1]).")},
        {QStringLiteral("trim"),
         QCoreApplication::translate(
             "rule_options", "No dot or hyphen ends an address, and what \"mailto%3A\" leaves before one is cut.")},
        {QStringLiteral("ignore-case"),
         QCoreApplication::translate(
             "rule_options", "Compare the user part without letter case too (with any rule on, the domain always "
                             "is); the first spelling is listed.")},
        {QStringLiteral("written-out"),
         QCoreApplication::translate("rule_options",
                                     "Find written-out addresses: [at], (at), \" at \" with dot forms, &#64;, %40.")},
        {QStringLiteral("clean"), QCoreApplication::translate("rule_options", "Every rule above but --ignore-case.")},
        {QStringLiteral("exclude"),
         QCoreApplication::translate(
             "rule_options", "Never list an address (a pattern with \"@\") or a domain (one without) that matches "
                             "PATTERN, with * and ?, letter case ignored; repeatable."),
         QStringLiteral("PATTERN")},
        {QStringLiteral("exclude-from"),
         QCoreApplication::translate(
             "rule_options", "Read exclusion patterns from FILE, one a line; blank lines and lines starting with # "
                             "are skipped; repeatable."),
         QStringLiteral("FILE")},
    });
}

std::optional<address_rules> read_rule_options(const QCommandLineParser& parser, std::string& problem) {
    address_rules r;
    const bool clean = parser.isSet(QStringLiteral("clean"));
    // --clean can only switch rules on: adding --plus to it changes nothing, and adding
    // --ignore-case turns on the one switch it leaves out.
    r.modern_local_parts = clean || parser.isSet(QStringLiteral("plus"));
    r.international = clean || parser.isSet(QStringLiteral("international"));
    r.real_domains = clean || parser.isSet(QStringLiteral("real-domains"));
    r.trim = clean || parser.isSet(QStringLiteral("trim"));
    r.written_out = clean || parser.isSet(QStringLiteral("written-out"));
    r.ignore_case = parser.isSet(QStringLiteral("ignore-case"));
    for (const QString& pattern : parser.values(QStringLiteral("exclude"))) {
        // An empty pattern is skipped without a word, while an empty file name below ends with a
        // problem.
        if (!pattern.isEmpty()) {
            r.exclusions.push_back(to_bytes(pattern));
        }
    }
    // Patterns from files come after all those given outright, wherever they stood: "--exclude a
    // --exclude-from f --exclude b" gives a, b, then those of f.
    for (const QString& file : parser.values(QStringLiteral("exclude-from"))) {
        const std::string path = to_bytes(file);
        if (path.empty()) {
            problem = cli_text(QCoreApplication::translate("rule_options", "--exclude-from needs a file name"));
            return std::nullopt;
        }
        // A fresh text for each file, since read_whole appends: a last line without a line end
        // cannot run into the next file's first.
        std::string text;
        if (!read_whole(path, text, problem)) {
            return std::nullopt;
        }
        for (std::string& p : rules::parse_exclusions(text)) {
            r.exclusions.push_back(std::move(p));
        }
    }
    return r;
}

rules_in_force::rules_in_force(const address_rules& rules) {
    set_address_rules(rules);
}

// This sets the default rules, not those in force before, so two of these must not be nested: the
// end of the inner one would switch off the outer one's rules too.
rules_in_force::~rules_in_force() {
    set_address_rules(address_rules{});
}
