#pragma once

#include "ui/shared/twips.h"

// Where the main window's controls go, in twips (1440 to the inch), relative to
// the inner area below the menu bar. Pure arithmetic, so it is tested alone.

using twips_rect = twips_box<int>;

struct twips_line {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool visible = true;
    friend bool operator==(const twips_line&, const twips_line&) = default;
};

// Everything the layout writes.
struct main_layout {
    twips_line line1;
    twips_line line2;
    twips_rect f1;
    twips_rect f2;
    twips_rect te;
    int tf_width = 0;
    int tfo_width = 0;
    friend bool operator==(const main_layout&, const main_layout&) = default;
};

// Everything the layout reads besides its own previous result.
struct layout_inputs {
    int inner_width = 0;
    int inner_height = 0;
    int bar_top = 0;
    int bar_height = 0;
    bool bar_visible = true;
    int sb_height = 0;
    bool ms_checked = true; // the Status Bar item's check mark, not the bar's visibility
    int cf_width = 0;
};

// Design-time sizes that the layout reads but never changes.
inline constexpr int k_design_inner_width = 10215;
inline constexpr int k_design_inner_height = 7515;
inline constexpr int k_bar_height = 420;
inline constexpr int k_sb_height = 375;
inline constexpr int k_cf_width = 735;

// The controls where the window was designed.
main_layout design_layout();

// The two separator lines at load: Line1 under the toolbar across the inner width, Line2 25 below it.
main_layout place_lines(main_layout previous, int inner_width, int bar_top, int bar_height);

// The twelve steps of the layout. A step whose width or height would be negative
// keeps the value of previous, and the later steps read that value.
main_layout lay_out_main(const layout_inputs& in, main_layout previous);
