#pragma once

#include "ui/shared/twips.h"

// Where the Domains window's controls go, in twips, relative to its inner area.

using domains_rect = twips_box<float>;

struct domains_layout {
    domains_rect table;
    domains_rect crefresh;
    domains_rect ccopy;
    friend bool operator==(const domains_layout&, const domains_layout&) = default;
};

// The inner size the window opens with, and where its controls were designed for it.
inline constexpr twips_size<float> k_domains_inner{5400, 4800};
domains_layout domains_design_layout();

// The window's Resize: the table takes the width and what height is left above the buttons,
// which keep to the bottom right corner (Refresh, then Copy). A size the window cannot take
// is skipped.
domains_layout resize_domains(domains_layout previous, float inner_width, float inner_height);
