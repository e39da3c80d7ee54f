#pragma once

#include "report/ReportRows.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <optional>
#include <vector>

// Figures of a whole stream, as numbers. Those given in seconds or kbps are
// fractions over the time base (timeBase.HasRate() false: they have no value).
struct StreamStatistics {
    uint32_t frames = 0;
    uint32_t keyFrames = 0;
    uint32_t emptyFrames = 0;
    TimeBase timeBase;
    uint64_t durationTicks = 0; // duration_s = durationTicks × scale ÷ rate
    uint64_t totalBytes = 0;    // average_kbps: over durationTicks
    // The busiest run of `peakFrames` consecutive frames (the frame rate
    // rounded, at least 1; the whole stream when shorter): its bytes and its
    // first frame, the earliest where several tie. None without frames.
    uint64_t peakBytes = 0;
    uint32_t peakFrames = 0;
    std::optional<uint32_t> peakFirstFrame;
    uint32_t minFrameBytes = 0;
    uint32_t maxFrameBytes = 0;
    std::optional<uint32_t> maxFrame; // the earliest frame of the largest size
    // GOPs run from a key frame to the frame before the next; frames before
    // the first key frame belong to none. gop_average = gopFrames ÷ gopCount.
    uint32_t gopCount = 0;
    uint32_t gopMin = 0;
    uint32_t gopMax = 0;
    uint64_t gopFrames = 0;
    FrameIndexKind index = FrameIndexKind::Scan;
    uint32_t headerFrames = 0;
};

// Gathers the statistics while a walk reads the frames; memory is one frame
// size per frame of the peak window.
class StatisticsGatherer : public IFrameObserver {
public:
    explicit StatisticsGatherer(const TimeBase& timeBase);

    void OnFrame(uint32_t frame, const VideoFrame& data) override;
    StreamStatistics Result(const VideoStreamInfo& info) const;

private:
    void OfferWindow(uint32_t firstFrame);

    uint32_t m_window;
    std::vector<uint32_t> m_recent; // the last m_window sizes, as a ring
    size_t m_next = 0;
    uint64_t m_windowBytes = 0;
    StreamStatistics m_stats;
    std::optional<uint32_t> m_gopStart;
    uint32_t m_lastFrame = 0;
};
