#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotWords.h"

#include <cairo.h>

// The --vbv strip from `top` to the picture's bottom: the buffer's fullness
// after each frame's removal on the graph's own frame axis, the frames that
// underflowed marked below it and counted in its name. Nothing without a
// buffer in the model.
void DrawBufferStrip(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words, double top);
