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

// The inner size the dialog opens with, and where its controls were designed for it.
inline constexpr twips_size<float> k_folder_inner{3750, 4875};
folder_layout folder_design_layout();

// The eleven assignments of the dialog's Resize, in order, each size through set_size.
// The drive list's height and the button sizes are only read.
folder_layout resize_folder(folder_layout previous, float inner_width, float inner_height);
