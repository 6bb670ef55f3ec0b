#pragma once

#include "core/address_rules.h"

#include <QString>

class settings_store;

// The address rules as the window remembers them in its settings file, section "rules": one
// key a rule holding "1" when it is on, and the exclusions as one text, a pattern a line.

// The rules stored in settings; every rule off for what was never stored or cannot be read.
address_rules load_address_rules(const settings_store& settings);

// Stores rules in settings; false when the store cannot be written.
bool store_address_rules(settings_store& settings, const address_rules& rules);

// The exclusions as the dialog's text box shows them: one pattern a line.
QString exclusions_text(const address_rules& rules);
