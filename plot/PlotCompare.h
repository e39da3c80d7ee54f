#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotWords.h"

#include <cairo.h>

// --compare: the bitrate lines of the model's compared files over its own,
// each in its colour and placed by time on the graph's axis; nothing without
// compared files.
void DrawComparedLines(cairo_t* cr, const PlotGeometry& geometry);

// A box at the plot's top left with a row per file, the graph's own first:
// its colour, name, average and peak.
void DrawCompareLegend(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);
