#pragma once

#include "ui/shared/twips.h"

// Where the Choose Folder dialog's controls go, in twips (1440 to the inch), relative
// to its inner area. Single-precision arithmetic, as the window's own properties hold.

using folder_rect = twips_box<float>;

struct folder_layout {
    folder_rect drive1;
    folder_rect dir1;
    folder_rect cbo;
    folder_rect cbc;
    friend bool operator==(const folder_layout&, const folder_layout&) = default;
};

inline constexpr float k_folder_inner_width = 3750;
inline constexpr float k_folder_inner_height = 4875;

// The controls where the dialog was designed.
folder_layout folder_design_layout();

// The eleven assignments of the dialog's Resize, in order. An assignment of a negative
// width or height is skipped (the value of previous stays, and later rows read it).
// The drive list's height and the button sizes are only read.
folder_layout resize_folder(folder_layout previous, float inner_width, float inner_height);
