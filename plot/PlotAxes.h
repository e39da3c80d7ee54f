#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotWords.h"

#include <cairo.h>

// The plot's frame and its three axes: sizes (or bitrates) left with
// gridlines across, the window's bitrate right, time and frame numbers below.

void DrawBorder(cairo_t* cr, const PlotGeometry& geometry);
void DrawValueAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);
void DrawRateAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);
void DrawTimeAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);
