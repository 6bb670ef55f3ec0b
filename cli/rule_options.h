#pragma once

#include "core/address_rules.h"

#include <optional>
#include <string>

class QCommandLineParser;

// The command line's address rules: one option a rule, --clean for all of them but letter
// case, and the exclusions given outright or in files.

// Adds the rule options to parser.
void add_rule_options(QCommandLineParser& parser);

// The rules the parsed options ask for (every rule off when none is given); nothing, with the
// one-line reason in problem, when an --exclude-from file cannot be read.
std::optional<address_rules> read_rule_options(const QCommandLineParser& parser, std::string& problem);

// Puts rules in force for as long as it lives, and every rule off again after: a command line
// run in a process that goes on (a test) leaves no rules behind.
class rules_in_force {
public:
    explicit rules_in_force(const address_rules& rules);
    ~rules_in_force();
    rules_in_force(const rules_in_force&) = delete;
    rules_in_force& operator=(const rules_in_force&) = delete;
};
