#pragma once

#include "report/ReportSettings.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <string_view>

// One group of consecutive frames, as numbers. Times are in ticks of the
// stream's time base; the group ends where the frame after it starts.
struct ReportRow {
    uint32_t firstFrame = 0, lastFrame = 0;
    uint64_t startTicks = 0, endTicks = 0;
    uint64_t bytes = 0;
    uint32_t frames = 0, keyFrames = 0, emptyFrames = 0;
    uint32_t iFrames = 0, pFrames = 0, bFrames = 0; // frames of each known type

    // A row of one frame: that frame's type.
    FrameType OnlyFrameType() const;

    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

// The frame-type columns a row format adds with --types: a frame's type on
// rows of one frame, the counts of each type on rows of groups.
enum class TypeColumns { None, FrameType, Counts };

// "I", "P" or "B"; empty for a frame without a known type.
std::string_view FrameTypeLetter(FrameType type);

class IRowSink {
public:
    virtual ~IRowSink() = default;
    virtual void OnRow(const ReportRow& row) = 0;
};

// Sees every frame read, in order, before its group's row is given.
class IFrameObserver {
public:
    virtual ~IFrameObserver() = default;
    // start: the frame's decode time in ticks (IVideoStream::FrameStart).
    virtual void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) = 0;
};

enum class WalkResult { Completed, ReadFailed };

// One pass over the frames firstFrame .. firstFrame + frameCount − 1, in order, giving each group's
// row as soon as the group is known to be complete. When a frame cannot be
// read the pass stops: the groups before it have had their rows, the open one
// gets none. Callers check the grouping first (IsUsable): grouping by time
// without a rate, or with terms past their limits, gives one group.
WalkResult WalkRows(const IVideoStream& stream, const Grouping& grouping, IRowSink& sink,
                    IFrameObserver* observer = nullptr);
// The same with the stream's information already asked, so that the stream is
// asked it only once.
WalkResult WalkRows(const IVideoStream& stream, const VideoStreamInfo& info, const Grouping& grouping, IRowSink& sink,
                    IFrameObserver* observer = nullptr);
