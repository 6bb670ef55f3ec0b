/*
 * Runs the address rules dialog with a callback that applies the rules to the list, redraws it and
 * reports how many addresses were left out.
 */
#include "ui/main_form/main_form.h"

#include "core/address_list.h"
#include "core/address_rules.h"
#include "services/modal_ui.h"
#include "services/status_text.h"
#include "ui/address_rules_form/address_rules_form.h"

#include <QString>

void main_form::mrules_click() {
    address_rules_form dialog(
        m_services.settings, [this](const address_rules& rules) { apply_rules_now(rules); }, this);
    m_services.ui.run_dialog(dialog);
}

void main_form::apply_rules_now(const address_rules& rules) {
    const std::size_t left = apply_rules_to_list(rules);
    // Saving writes the box's text, not g_emails, so the box must be refilled.
    display_all_emails(g_emails);
    set_status(left_out_status_text(left, g_total));
}
