#pragma once

#include "plot/PlotModel.h"
#include "plot/PlotView.h"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>

// The rectangle of the bars, in surface pixels; its corners are whole pixels.
struct PlotArea {
    double left = 0, top = 0, width = 1, height = 1;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

PlotArea PlotAreaFor(int width, int height);

// Draws the view of the stream onto a surface of width × height pixels (or
// points): title, legend, axes, bars, bitrate line, statistics strip. The same
// code serves image, vector and window surfaces.
void PaintPlot(cairo_t* cr, const PlotModel& model, const PlotView& view, int width, int height);

// What stands under a point: a frame in the frames view, a bar in the others.
struct PlotHit {
    PlotKind kind = PlotKind::Frames;
    uint32_t index = 0;
};

std::optional<PlotHit> HitTest(const PlotModel& model, const PlotView& view, int width, int height, double x,
                               double y);
// One line that names what the hit points at: frame, time, size, key, the
// bitrate there; for a bar its frames, length and bitrate.
std::string DescribeHit(const PlotModel& model, const PlotHit& hit);
