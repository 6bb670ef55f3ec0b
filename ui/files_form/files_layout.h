#pragma once

#include "ui/shared/twips.h"

// Where the Files & File Types dialog's controls go, in twips (1440 to the inch),
// relative to its inner area. Single-precision arithmetic, as the window's own
// properties hold.

using files_rect = twips_box<float>;

struct files_layout {
    files_rect tbp;
    files_rect frame1;
    files_rect list1;
    files_rect frame2;
    files_rect list2;
    files_rect frame3;
    files_rect tbt;
    files_rect list3;
    files_rect frame4;
    files_rect cbs;
    files_rect cbse;
    files_rect cbr;
    files_rect cbo;
    files_rect cbc;
    friend bool operator==(const files_layout&, const files_layout&) = default;
};

// The inner size the dialog opens with, and where its controls were designed for it.
inline constexpr twips_size<float> k_files_inner{6705, 7560};
files_layout files_design_layout();

// The 46 assignments of the dialog's Resize, in order, each size through set_size. The
// heights of the two text boxes and the button sizes are only read.
files_layout resize_files(files_layout previous, float inner_width, float inner_height);
