#pragma once

#include "plot/PlotModel.h"

#include <cstdint>
#include <optional>

// The stream's frames, its seconds and its GOPs; the file's streams stacked
// second by second.
enum class PlotKind { Frames, Seconds, Gops, Streams };

// The part of the stream on show, in frames: [first, end); of the file, in
// seconds, for the streams view. Fractions let a zoom keep the frame under
// the pointer where it is.
struct PlotView {
    PlotKind kind = PlotKind::Frames;
    double first = 0.0;
    double end = 0.0;
    // A frame (frames view) or bar (grouped views, the streams view's seconds)
    // drawn outlined: the one the window's pointer is on.
    std::optional<uint32_t> highlighted{};

    double Frames() const { return end - first; }
};

// The smallest number of frames (or seconds) a zoom shows, unless the stream
// has fewer.
constexpr double kFewestFramesShown = 10.0;

// What the view of that kind counts: the stream's frames, or the seconds of
// the model's stack.
uint32_t ViewUnits(const PlotModel& model, PlotKind kind);
// Whether two kinds count the same units, so that a view keeps its span
// from one to the other.
bool SameUnits(PlotKind a, PlotKind b);

PlotView WholeView(const PlotModel& model, PlotKind kind);
// Scales the shown span by factor (below 1 zooms in) keeping anchor, a frame
// position, where it is on the screen; stays inside the stream.
PlotView Zoomed(const PlotView& view, const PlotModel& model, double anchor, double factor);
// Moves the shown span by frames (positive: later), stopping at the ends.
PlotView Panned(const PlotView& view, const PlotModel& model, double frames);
