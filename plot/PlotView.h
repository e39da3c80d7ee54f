#pragma once

#include "plot/PlotModel.h"

#include <cstdint>
#include <optional>

enum class PlotKind { Frames, Seconds, Gops };

// The part of the stream on show, in frames: [first, end). Fractions let a
// zoom keep the frame under the pointer where it is.
struct PlotView {
    PlotKind kind = PlotKind::Frames;
    double first = 0.0;
    double end = 0.0;
    // A frame (frames view) or bar (grouped views) drawn outlined: the one the
    // window's pointer is on.
    std::optional<uint32_t> highlighted{};

    double Frames() const { return end - first; }
};

// The smallest number of frames a zoom shows, unless the stream has fewer.
constexpr double kFewestFramesShown = 10.0;

PlotView WholeView(const PlotModel& model, PlotKind kind);
// Scales the shown span by factor (below 1 zooms in) keeping anchor, a frame
// position, where it is on the screen; stays inside the stream.
PlotView Zoomed(const PlotView& view, const PlotModel& model, double anchor, double factor);
// Moves the shown span by frames (positive: later), stopping at the ends.
PlotView Panned(const PlotView& view, const PlotModel& model, double frames);
