/*
 * Computes the places of the table and its two buttons, in twips: the design layout, and its fit
 * to a new inner size.
 */
#include "ui/domains_form/domains_layout.h"

domains_layout domains_design_layout() {
    domains_layout l{};
    l.table = {120, 120, 5160, 4065};
    l.crefresh = {2505, 4305, 1335, 375};
    l.ccopy = {3945, 4305, 1335, 375};
    return l;
}

domains_layout resize_domains(domains_layout l, float inner_width, float inner_height) {
    set_size(l.table.width, inner_width - 240);
    // At the design height, 4800 - 120 - 375 - 240 = 4065, which puts the buttons at 120 + 4065 +
    // 120 = 4305.
    set_size(l.table.height, inner_height - l.table.top - l.ccopy.height - 240);
    l.ccopy.top = l.table.top + l.table.height + 120;
    l.ccopy.left = inner_width - 120 - l.ccopy.width;
    l.crefresh.top = l.ccopy.top;
    // Needs ccopy's new left edge: 3945 - 105 - 1335 = 2505.
    l.crefresh.left = l.ccopy.left - 105 - l.crefresh.width;
    return l;
}
