#pragma once

#include "report/ReportRows.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <array>
#include <deque>
#include <string>
#include <optional>

// Figures of a whole stream, as numbers. Those given in seconds or kbps are
// fractions over the time base (timeBase.HasRate() false: they have no value).
struct StreamStatistics {
    // Only video has GOPs: another stream's GOP figures have no value.
    StreamKind kind = StreamKind::Video;
    uint32_t frames = 0;
    uint32_t keyFrames = 0;
    uint32_t emptyFrames = 0;
    TimeBase timeBase;
    uint64_t durationTicks = 0; // from the first frame's start to the last one's end
    uint64_t totalBytes = 0; // average_kbps: over durationTicks
    // The busiest bitrate window (BitrateWindowTicks): of the frames that
    // start within one window of a frame's start, the bytes of the most, the
    // window's span, and its first frame, the earliest where several tie. The
    // whole stream when it is shorter than a window. None without frames.
    uint64_t peakBytes = 0;
    uint64_t peakTicks = 0;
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
    bool cut = false;
    uint32_t discontinuities = 0; // where the stream's time jumped and was carried on
    // False where nothing tells the key frames (VideoStreamInfo): key_frames
    // and the GOP figures then have no value.
    bool keyFramesKnown = true;
    // With frame types: the frames of each type (I, P, B) and their bytes, and
    // the first GOP's types in decode order, '?' for a frame of no known type,
    // at most kGopPatternFrames of them.
    static constexpr size_t kGopPatternFrames = 64;
    bool typed = false;
    std::array<uint32_t, 3> typeFrames{};
    std::array<uint64_t, 3> typeBytes{};
    std::string gopPattern;
};

// Gathers the statistics while a walk reads the frames; memory is one entry
// per frame of the peak window.
class StatisticsGatherer : public IFrameObserver {
public:
    // windowTicks: the span of the peak window (BitrateWindowTicks).
    explicit StatisticsGatherer(uint64_t windowTicks);

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override;
    StreamStatistics Result(const VideoStreamInfo& info) const;

private:
    struct Recent {
        uint32_t frame;
        uint64_t start;
        uint32_t bytes;
    };
    // True when `later` starts a whole window or more after `earlier`.
    bool WindowPassed(uint64_t earlier, uint64_t later) const { return later - earlier >= m_windowTicks; }

    uint64_t m_windowTicks;
    std::deque<Recent> m_recent; // the frames of the open windows, oldest first
    uint64_t m_windowBytes = 0; // their bytes
    StreamStatistics m_stats;
    std::optional<uint32_t> m_gopStart;
    bool m_patternDone = false; // the first GOP has ended
    uint32_t m_lastFrame = 0;
};
