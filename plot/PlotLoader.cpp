#include "plot/PlotLoader.h"

#include "report/ReportRows.h"
#include "report/StreamStatistics.h"

namespace {

// Hands every frame to the model and to the statistics in the same walk.
class FrameCollector : public IFrameObserver {
public:
    FrameCollector(FrameSeries& frames, StatisticsGatherer& statistics) : m_frames(frames), m_statistics(statistics) {}

    void OnFrame(uint32_t frame, const VideoFrame& data) override
    {
        m_frames.Add(data.bytes, data.key);
        m_statistics.OnFrame(frame, data);
    }

private:
    FrameSeries& m_frames;
    StatisticsGatherer& m_statistics;
};

class BarCollector : public IRowSink {
public:
    explicit BarCollector(GroupSeries& bars) : m_bars(bars) {}
    void OnRow(const ReportRow& row) override
    {
        m_bars.Add({row.firstFrame, row.frames, row.bytes, row.endTicks - row.startTicks});
    }

private:
    GroupSeries& m_bars;
};

PlotSummary SummaryOf(const StreamStatistics& s)
{
    PlotSummary summary;
    summary.keyFrames = s.keyFrames;
    summary.emptyFrames = s.emptyFrames;
    summary.averageKbps = KbpsOf(s.totalBytes, s.durationTicks, s.timeBase);
    if (s.peakFirstFrame) {
        summary.peakKbps = KbpsOf(s.peakBytes, s.peakFrames, s.timeBase);
        summary.peakFirstFrame = *s.peakFirstFrame;
    }
    summary.gopCount = s.gopCount;
    summary.gopMin = s.gopMin;
    summary.gopMax = s.gopMax;
    if (s.gopCount > 0) summary.gopAverage = {s.gopFrames, s.gopCount};
    return summary;
}

}  // namespace

std::string FourCcText(uint32_t code)
{
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = static_cast<unsigned char>(code >> shift);
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : c == 0 ? ' ' : '?';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::unique_ptr<PlotModel> LoadPlotModel(const IVideoStream& stream, const std::string& name,
                                         uint32_t* unreadableFrame, const Grouping& secondsBars)
{
    const VideoStreamInfo info = stream.Info();
    auto model = std::make_unique<PlotModel>();
    model->source = {name, info.width, info.height, info.timeBase,
                     FourCcText(info.compression != 0 ? info.compression : info.handler)};

    StatisticsGatherer statistics(info.timeBase);
    FrameCollector frames(model->frames, statistics);
    model->frames.Reserve(info.frameCount);
    BarCollector gops(model->gops);
    Grouping byGop;
    byGop.kind = Grouping::Kind::Gop;
    if (WalkRows(stream, info, byGop, gops, &frames) != WalkResult::Completed) {
        // The frames are seen in order: the one after the last seen failed.
        if (unreadableFrame) *unreadableFrame = model->frames.Count();
        return nullptr;
    }

    if (info.timeBase.HasRate()) {
        BarCollector seconds(model->seconds);
        if (WalkRows(stream, info, secondsBars, seconds) != WalkResult::Completed) return nullptr;
        model->secondsBars = secondsBars;
    }

    const StreamStatistics result = statistics.Result(info);
    model->frames.Finish(result.peakFrames);
    model->gops.Finish(info.timeBase.rate, info.timeBase.scale);
    model->seconds.Finish(info.timeBase.rate, info.timeBase.scale);
    model->summary = SummaryOf(result);
    return model;
}
