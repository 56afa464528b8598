// Forward declarations of the drawing library's types that cross a header of ours.
#pragma once

extern "C" {
typedef struct _cairo_font_face cairo_font_face_t;
}
