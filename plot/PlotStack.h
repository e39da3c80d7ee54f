#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotStyle.h"
#include "plot/PlotWords.h"

#include <cairo.h>

#include <cstddef>
#include <string>

// The colour of a part of the streams view: its kind's, the kind's streams
// taking them in turn, or the container's grey.
const PlotColor& StackPartColor(const StreamStack& stack, size_t part);

// A part's name in the readout and the statistics: "映像 1", "コンテナ".
std::string StackPartName(const PlotWords& words, const StreamStack& stack, size_t part);

// The streams view's bars: each second's parts stacked from the foot in
// their colours. A column of many seconds stacks their rates taken together,
// under a paler band up to the highest second's total; the second the
// pointer is on is outlined.
void DrawStackBars(cairo_t* cr, const PlotGeometry& geometry);
