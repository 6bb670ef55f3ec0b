/*
 * Computes where the fourteen controls of a dialog stand, as four equal frames in two rows of two
 * below the top text box. resize_files gets the frame size from the text box's width and the
 * window's height, then places the frames with their contents, then the buttons. Later steps read
 * positions that earlier ones have just written, so the order matters.
 */
#include "ui/files_form/files_layout.h"

namespace {

// Rows 10-32: the controls that stand on the first three frames.
void place_frame_contents(files_layout& l, float w, float h) {
    l.list1.left = 240;
    l.list1.top = l.frame1.top + 240;
    set_size(l.list1.width, w - 240);
    set_size(l.list1.height, h - 240);
    l.frame2.top = l.frame1.top;
    l.frame2.left = l.frame1.left + l.frame1.width + 120;
    set_size(l.frame2.width, w);
    set_size(l.frame2.height, h);
    l.list2.left = l.frame2.left + 120;
    l.list2.top = l.list1.top;
    // The second list copies the size stored in list1 instead of working it out from w again, so
    // the two stay equal.
    set_size(l.list2.width, l.list1.width);
    set_size(l.list2.height, l.list1.height);
    l.frame3.top = l.frame1.top + l.frame1.height + 120;
    l.frame3.left = 120;
    set_size(l.frame3.width, w);
    set_size(l.frame3.height, h);
    l.tbt.left = 240;
    l.tbt.top = l.frame3.top + 240;
    set_size(l.tbt.width, l.list1.width);
    l.list3.left = 240;
    l.list3.top = l.tbt.top + l.tbt.height + 120;
    set_size(l.list3.width, l.list1.width);
    // The 240 is the 120 gap above the list plus 120 left below it. With h = 3352.5, list1 is
    // 3112.5 high and the list gets 3112.5 - 285 - 240 = 2587.5.
    set_size(l.list3.height, l.list1.height - l.tbt.height - 240);
}

// Rows 33-46: the fourth frame and the button column centred in it.
void place_buttons(files_layout& l, float w, float h) {
    l.frame4.top = l.frame3.top;
    l.frame4.left = l.frame1.left + l.frame1.width + 120;
    set_size(l.frame4.width, w);
    set_size(l.frame4.height, h);
    l.cbs.left = (l.frame4.width - l.cbs.width) / 2 + l.frame4.left;
    // Five button heights and four gaps of 120 make up the column. With a frame 3352.5 high and
    // buttons of 375, (3352.5 - 1875 - 480) / 2 leaves 498.75 above it.
    l.cbs.top = (l.frame4.height - 5 * l.cbs.height - 480) / 2 + l.frame4.top;
    l.cbse.left = l.cbs.left;
    l.cbse.top = l.cbs.top + l.cbs.height + 120;
    l.cbr.left = l.cbs.left;
    l.cbr.top = l.cbse.top + l.cbse.height + 120;
    l.cbo.left = l.cbs.left;
    l.cbo.top = l.cbr.top + l.cbr.height + 120;
    l.cbc.left = l.cbs.left;
    l.cbc.top = l.cbo.top + l.cbo.height + 120;
}

} // namespace

files_layout files_design_layout() {
    return {
        .tbp = {120, 120, 5655, 375},
        .frame1 = {120, 600, 2775, 2895},
        .list1 = {240, 840, 2535, 2595},
        .frame2 = {3000, 600, 2775, 2895},
        .list2 = {3120, 840, 2535, 2595},
        .frame3 = {120, 3600, 2775, 3255},
        .tbt = {240, 3960, 2535, 285},
        .list3 = {240, 4320, 2535, 2400},
        .frame4 = {3000, 3600, 2775, 3255},
        .cbs = {3600, 4080, 1575, 375},
        .cbse = {3600, 4560, 1575, 375},
        .cbr = {3600, 5040, 1575, 375},
        .cbo = {3600, 5520, 1575, 375},
        .cbc = {3600, 6000, 1575, 375},
    };
}

files_layout resize_files(files_layout l, float inner_width, float inner_height) {
    place_top_and_next(l.tbp, l.frame1, inner_width);
    // w and h: the size of each of the four frames, two rows of two cells.
    const float w = (l.tbp.width - 120) / 2;
    // The 480 is four gaps of 120. An inner height of 7560 gives (7560 - 375 - 480) / 2 = 3352.5.
    const float h = (inner_height - l.tbp.height - 480) / 2;
    set_size(l.frame1.width, w);
    set_size(l.frame1.height, h);
    place_frame_contents(l, w, h);
    place_buttons(l, w, h);
    return l;
}
