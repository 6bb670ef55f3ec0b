/*
 * Lays out a folder dialog from the top down, the folder list taking the height that the other
 * controls leave.
 */
#include "ui/folder_form/folder_layout.h"

folder_layout folder_design_layout() {
    return {
        .drive1 = {120, 120, 3495, 315},
        .dir1 = {120, 600, 3495, 3015},
        .cbo = {2160, 3840, 1335, 375},
        .cbc = {2160, 4320, 1335, 375},
    };
}

folder_layout resize_folder(folder_layout l, float inner_width, float inner_height) {
    place_top_and_next(l.drive1, l.dir1, inner_width);
    set_size(l.dir1.width, l.drive1.width);
    // Four gaps of 120 make the 480: 4875 - 120 - 315 - 375 - 375 - 480 = 3210.
    set_size(l.dir1.height, inner_height - l.drive1.top - l.drive1.height - l.cbo.height - l.cbc.height - 480);
    l.cbo.top = l.dir1.top + l.dir1.height + 120;
    l.cbo.left = inner_width - 120 - l.cbo.width;
    l.cbc.top = l.cbo.top + l.cbo.height + 120;
    l.cbc.left = l.cbo.left;
    return l;
}
