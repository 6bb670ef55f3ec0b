#include "documents/picture_text.h"

bool read_picture_text(picture_format, byte_source&, text_sink&) {
    // The container the picture came in passes over what is left of it.
    return true;
}
