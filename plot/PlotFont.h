#pragma once

#include <cairo.h>

// The graph's font face, found once through fontconfig from
// kPlotFontFamilies; owned by this module, never destroyed by callers.
cairo_font_face_t* PlotFontFace();
