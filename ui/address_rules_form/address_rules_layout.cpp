/*
 * Computes where the controls go, in twips and without touching a widget: a fixed design layout,
 * and a step that fits a given layout to a new inner size.
 */
#include "ui/address_rules_form/address_rules_layout.h"

rules_layout rules_design_layout() {
    rules_layout l{};
    for (std::size_t i = 0; i < l.checks.size(); ++i) {
        // The last box, i = 5, has its top at 120 + 1800 = 1920 and ends at 2235, 105 above the
        // caption.
        l.checks[i] = {120, 120 + 360 * static_cast<float>(i), 5160, 315};
    }
    l.caption = {120, 2340, 5160, 255};
    l.tex = {120, 2640, 5160, 2505};
    l.capply = {120, 5265, 2055, 375};
    l.cbo = {2505, 5265, 1335, 375};
    l.cbc = {3945, 5265, 1335, 375};
    return l;
}

rules_layout resize_rules(rules_layout l, float inner_width, float inner_height) {
    for (rules_rect& check : l.checks) {
        set_size(check.width, inner_width - 240);
    }
    set_size(l.caption.width, inner_width - 240);
    set_size(l.tex.width, inner_width - 240);
    // The 240 is a gap of 120 above the buttons and one below. At the design height, 5760 - 2640 -
    // 375 - 240 = 2505. The button tops derive from this result, so it must come first.
    set_size(l.tex.height, inner_height - l.tex.top - l.cbo.height - 240);
    l.capply.top = l.tex.top + l.tex.height + 120;
    l.cbc.top = l.capply.top;
    l.cbc.left = inner_width - 120 - l.cbc.width;
    l.cbo.top = l.capply.top;
    // Placed from Cancel's new left edge: 3945 - 105 - 1335 = 2505 at the design width.
    l.cbo.left = l.cbc.left - 105 - l.cbo.width;
    return l;
}
