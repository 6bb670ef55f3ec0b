#include "core/address_rules.h"

#include <mutex>

namespace {

// A mutex rather than an atomic shared pointer: a snapshot is taken once a file or a text,
// never once an address, so the lock is never hot.
std::mutex g_rules_mutex;
std::shared_ptr<const address_rules> g_rules;

} // namespace

void set_address_rules(const address_rules& rules) {
    std::shared_ptr<const address_rules> next = rules.any() ? std::make_shared<const address_rules>(rules) : nullptr;
    const std::lock_guard lock(g_rules_mutex);
    g_rules.swap(next);
    // The old set goes with the last reader still holding it.
}

std::shared_ptr<const address_rules> current_address_rules() {
    const std::lock_guard lock(g_rules_mutex);
    return g_rules;
}
