#pragma once

#include "plot/PlotModel.h"
#include "plot/PlotView.h"
#include "plot/PlotWords.h"

#include <cstdint>
#include <optional>
#include <string>

// What stands under a point: a frame in the frames view, a bar in the others.
struct PlotHit {
    PlotKind kind = PlotKind::Frames;
    uint32_t index = 0;
};

// The frame or bar at (x, y) of the view painted on a width × height surface:
// a column's tallest frame or bar when it holds many, as the column shows.
std::optional<PlotHit> HitTest(const PlotModel& model, const PlotView& view, int width, int height, double x, double y);
// One line that names what the hit points at: frame, time, size, key, the
// bitrate there; for a bar its frames, length and bitrate.
std::string DescribeHit(const PlotModel& model, const PlotHit& hit, PlotLanguage language = PlotLanguage::Japanese);
