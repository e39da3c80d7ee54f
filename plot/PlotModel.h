#pragma once

#include "plot/FrameSeries.h"
#include "plot/GroupSeries.h"

#include <cstdint>
#include <optional>
#include <string>

// What the title says about the stream.
struct PlotSource {
    std::string name;   // the file's name, UTF-8, without its folder
    int32_t width = 0, height = 0;
    uint32_t rate = 0, scale = 0;  // one frame lasts scale / rate seconds
    std::string codec;  // printable, may be empty

    bool HasRate() const { return rate != 0 && scale != 0; }
};

// The statistics strip's figures; the rate-dependent ones are missing without
// a frame rate.
struct PlotSummary {
    uint32_t keyFrames = 0, emptyFrames = 0;
    std::optional<double> averageKbps, peakKbps;
    uint32_t peakFirstFrame = 0;  // first frame of the peak's bitrate window
    uint32_t gopCount = 0, gopMin = 0, gopMax = 0;
    double gopAverage = 0.0;
};

// Everything the painter draws: the frames, the bars of the two grouped views
// and the figures of the strip.
struct PlotModel {
    PlotSource source;
    FrameSeries frames;
    GroupSeries seconds, gops;
    PlotSummary summary;

    double SecondsPerFrame() const
    {
        return source.HasRate() ? static_cast<double>(source.scale) / source.rate : 0.0;
    }
    // The bitrate in kbit/s of a bitrate window that holds the given bytes.
    double WindowKbps(uint64_t bytes) const
    {
        const uint32_t count = frames.WindowFrames();
        return count == 0 || !source.HasRate() ? 0.0 : static_cast<double>(bytes) * 8.0 / (count * SecondsPerFrame()) / 1000.0;
    }
};

