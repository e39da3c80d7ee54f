#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotModel.h"
#include "plot/PlotView.h"
#include "plot/PlotWords.h"

#include <cairo.h>

// Draws the view of the stream onto a surface of width × height pixels (or
// points): title, legend, axes, bars, bitrate line, statistics strip, in the
// given language. The same code serves image, vector and window surfaces.
void PaintPlot(cairo_t* cr, const PlotModel& model, const PlotView& view, int width, int height,
               PlotLanguage language = PlotLanguage::Japanese);
