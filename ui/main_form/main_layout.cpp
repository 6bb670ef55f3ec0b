/*
 * Computes the main window's geometry as plain values, without touching a control. design_layout
 * gives the starting rectangles and place_lines the height of the separators. lay_out_main then
 * fits a layout passed in to the current inner size.
 */
#include "ui/main_form/main_layout.h"

main_layout design_layout() {
    main_layout l;
    l.line1 = {0, 480, 10200, 480, true};
    l.line2 = {0, 600, 10200, 600, true};
    l.f1 = {4800, 600, 2415, 1335};
    l.f2 = {0, 600, 4695, 1335};
    l.te = {240, 2520, 8175, 3975};
    l.tf_width = 3615;
    l.tfo_width = 3615;
    return l;
}

main_layout place_lines(main_layout l, int inner_width, int bar_top, int bar_height) {
    l.line1.x1 = 0;
    l.line1.x2 = inner_width;
    l.line1.y1 = bar_height + bar_top;
    l.line1.y2 = bar_height + bar_top;
    l.line2.x1 = l.line1.x1;
    l.line2.x2 = l.line1.x2;
    l.line2.y1 = l.line1.y1 + 25;
    l.line2.y2 = l.line1.y2 + 25;
    return l;
}

main_layout lay_out_main(const layout_inputs& in, main_layout l) {
    if (in.bar_visible) {
        l.line1.visible = true;
        l.line2.visible = true;
        l.f1.top = in.bar_height + in.bar_top + 120;
    } else {
        l.line1.visible = false;
        l.line2.visible = false;
        l.f1.top = 0;
    }
    l.f2.top = l.f1.top;
    // Only the right ends follow the width here; the y values stay as passed in.
    l.line1.x2 = in.inner_width;
    l.line2.x2 = l.line1.x2;
    l.te.left = 120;
    l.te.top = l.f1.top + l.f1.height + 120;
    set_size(l.te.width, in.inner_width - 240);
    if (in.ms_checked) {
        set_size(l.te.height, in.inner_height - l.f1.top - l.f1.height - in.sb_height - 120);
    } else {
        set_size(l.te.height, in.inner_height - l.f1.top - l.f1.height - 120);
    }
    // Size f2 before the next steps, which read its width: with inner_width 10215, f1.width 2415
    // and f2.left 0, f2.width is 7440 and f1.left 7560.
    set_size(l.f2.width, in.inner_width - l.f1.width - 360);
    l.f1.left = l.f2.left + l.f2.width + 120;
    set_size(l.tf_width, l.f2.width - in.cf_width - 360);
    l.tfo_width = l.tf_width;
    return l;
}
