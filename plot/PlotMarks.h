#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotWords.h"

#include <cairo.h>

// The data: bars, the window's bitrate line, the average and the peak with
// their labels inside the plot, and the marks of key and empty frames beside
// it. A column of many frames shows its mean as the bar and its largest frame
// as a paler band above; its key frames become ticks at the plot's top.
void DrawMarks(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);
