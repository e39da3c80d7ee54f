#pragma once

#include "plot/PlotModel.h"
#include "plot/PlotWords.h"

#include <cstdint>
#include <optional>
#include <string>

// What a run of frames picked on the graph holds, taken from the model's
// summaries: no pass over the frames.
struct RangeFigures {
    uint32_t first = 0, end = 0; // frames [first, end)
    uint64_t ticks = 0; // from the first frame's start to the last one's end
    uint64_t bytes = 0;
    std::optional<Fraction> averageKbps; // none without a time base
    std::optional<Fraction> peakKbps; // the highest bitrate window ending in the range
    uint32_t keyFrames = 0;
    uint32_t gops = 0; // the GOPs that share a frame with the range
    std::optional<uint32_t> underflows; // the buffer's, when the model has one
    std::optional<KindTotals> kinds; // of a typed stream: its key frames, and the others by type

    uint32_t Frames() const { return end - first; }
};

// The figures of frames [first, end), clamped to the stream.
RangeFigures FiguresOf(const PlotModel& model, uint32_t first, uint32_t end);
// One line that says them.
std::string DescribeRange(const PlotModel& model, const RangeFigures& figures,
                          PlotLanguage language = PlotLanguage::Japanese);
