#pragma once

#include <cmath>

// Windows and controls are laid out in twips, 1440 to the inch, and turned into pixels
// with the screen's logical DPI only where a control is placed, so a layout is the same
// on every screen and follows the desktop's scale.

constexpr int k_twips_per_inch = 1440;

// A control's place in twips, relative to its parent's inner area.
template <class T> struct twips_box {
    T left = 0;
    T top = 0;
    T width = 0;
    T height = 0;
    friend bool operator==(const twips_box&, const twips_box&) = default;
};

// A width and a height in twips.
template <class T> struct twips_size {
    T width = 0;
    T height = 0;
};

// Whole pixels for a length in twips at dpi dots per inch, worked out in the arithmetic
// of T (the dialogs' layouts are single precision).
template <class T> int twips_to_px(T twips, int dpi) {
    return static_cast<int>(std::lround(twips * static_cast<T>(dpi) / static_cast<T>(k_twips_per_inch)));
}

// Twips for a length in pixels at dpi dots per inch, in the arithmetic of T.
template <class T> T px_to_twips(int px, int dpi) {
    return static_cast<T>(px) * static_cast<T>(k_twips_per_inch) / static_cast<T>(dpi);
}

// A size the window cannot take (a negative one, while it is minimised or made very
// small) is skipped: the control keeps the size it had, and later steps read that one.
template <class T> void set_size(T& size, T value) {
    if (value >= 0) {
        size = value;
    }
}

// The first rows of both dialogs' Resize: top goes across the top of the inner area, 120
// twips in from each side, and next 120 twips below it at the left edge.
template <class T> void place_top_and_next(twips_box<T>& top, twips_box<T>& next, T inner_width) {
    top.top = 120;
    top.left = 120;
    set_size(top.width, inner_width - 240);
    next.top = top.top + top.height + 120;
    next.left = 120;
}
