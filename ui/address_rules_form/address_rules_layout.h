#pragma once

#include "ui/shared/twips.h"

#include <array>

// Where the Address Rules dialog's controls go, in twips, relative to its inner area.

using rules_rect = twips_box<float>;

struct rules_layout {
    std::array<rules_rect, 6> checks; // the rule check boxes, top to bottom
    rules_rect caption;               // the exclusions' caption
    rules_rect tex;                   // the exclusions
    rules_rect capply;
    rules_rect cbo;
    rules_rect cbc;
    friend bool operator==(const rules_layout&, const rules_layout&) = default;
};

// The inner size the dialog opens with, and where its controls were designed for it.
inline constexpr twips_size<float> k_rules_inner{5400, 5760};
rules_layout rules_design_layout();

// The dialog's Resize: the check boxes and the caption keep their tops and take the width, the
// exclusions take what height is left above the buttons, which keep to the bottom edge (Apply
// at the left, OK and Cancel at the right). A size the window cannot take is skipped.
rules_layout resize_rules(rules_layout previous, float inner_width, float inner_height);
