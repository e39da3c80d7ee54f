#pragma once

#include "plot/FrameSeries.h"
#include "plot/GroupSeries.h"
#include "plot/PlotWords.h"
#include "plot/StreamStack.h"
#include "report/ExactNumber.h"
#include "report/ReportSettings.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the title says about the stream.
struct PlotSource {
    std::string name; // the file's name, UTF-8, without its folder
    StreamKind kind = StreamKind::Video;
    int32_t width = 0, height = 0;
    uint32_t sampleRate = 0, channels = 0; // audio, where stated
    TimeBase timeBase; // the ticks of the frames' start times
    std::optional<Fraction> frameRate; // nominal, or the average; none without a time base
    uint64_t endTicks = 0; // where the last frame ends
    std::string codec; // printable, may be empty
    uint32_t headerFrames = 0; // the frames the headers promise; 0 when they promise none
    bool cut = false; // the file ends before its tables do
    FrameRate nominalRate; // the container's own, for the bitrate window's whole frames
    bool keyFramesKnown = true; // false: no index tells them and the frames cannot be typed
    // Where the frames drawn start in the stream, when they are a range of
    // it: the model counts frames and ticks from the range's first, the
    // words the stream's own numbers and times.
    uint32_t firstFrame = 0;
    uint64_t startTicks = 0;

    bool HasRate() const { return timeBase.HasRate(); }
    // A video stream's units are frames, whose key frames part it in GOPs;
    // every other stream's are packets, whose key flags say nothing.
    bool Video() const { return kind == StreamKind::Video; }
    bool GopsKnown() const { return Video() && keyFramesKnown; }
};

// The statistics strip's figures; the rate-dependent ones are missing without
// a frame rate.
struct PlotSummary {
    uint32_t keyFrames = 0, emptyFrames = 0;
    std::optional<Fraction> averageKbps, peakKbps;
    uint32_t peakFirstFrame = 0; // first frame of the peak's bitrate window
    uint32_t gopCount = 0, gopMin = 0, gopMax = 0;
    Fraction gopAverage;
};

// The bars of the seconds view unless the command line asks for others.
inline constexpr Grouping kOneSecondBars{Grouping::Kind::Seconds, 1, 1, 1};

// The buffer of --vbv: each frame's fullness right after its removal, as a
// part of the buffer (0 to 1), and the frames that underflowed, in order.
struct BufferSeries {
    std::vector<float> fullness;
    std::vector<uint32_t> underflows;

    // The underflowing frames among [first, end): a search, not a walk.
    uint32_t UnderflowsIn(uint32_t first, uint32_t end) const;
};

// Everything the painter draws: the frames, the bars of the two grouped views
// and the figures of the strip.
struct PlotModel {
    PlotSource source;
    FrameSeries frames;
    GroupSeries seconds, gops;
    // What one bar of `seconds` holds: T seconds, or N frames.
    Grouping secondsBars = kOneSecondBars;
    PlotSummary summary;
    double windowSeconds = 1; // the sliding bitrate's span as asked, for its name
    std::optional<BufferSeries> buffer; // with --vbv: drawn in a strip under the graph
    // With --compare: the other files, whose bitrate lines are drawn over
    // this one's on its time axis.
    std::vector<std::shared_ptr<const PlotModel>> compared;
    // The file's streams second by second, for the streams view, once read.
    std::shared_ptr<const StreamStack> stack;

    double SecondsPerTick() const
    {
        return source.HasRate() ? static_cast<double>(source.timeBase.scale) / source.timeBase.rate : 0.0;
    }
    // The bitrate in kbit/s of a bitrate window that holds the given bytes.
    std::optional<Fraction> WindowKbps(uint64_t bytes) const
    {
        return KbpsOf(bytes, frames.WindowTicks(), source.timeBase);
    }
    // The sliding bitrate line's name.
    std::string RateName(const PlotPhrase& phrase) const;
    // Where on the frame axis a time falls: inside frame f at f and the part
    // of the frame's duration gone by.
    double FramePositionAt(double ticks) const;
};
