/*
 * Turns a picked run of frames into its figures, then into one line of text. FiguresOf clamps the
 * run to the stream and fills a RangeFigures from the model's frame series, GOP bars and optional
 * buffer model. DescribeRange reads only those figures and the model's source, so it expects
 * figures made from the same model.
 */
#include "plot/RangeFigures.h"

#include "plot/PlotText.h"

#include <algorithm>
#include <utility>

namespace {

const std::string kGap = "   ";
constexpr int kRoundedDecimals = 3;

} // namespace

RangeFigures FiguresOf(const PlotModel& model, uint32_t first, uint32_t end)
{
    const FrameSeries& frames = model.frames;
    RangeFigures figures;
    // End is clamped first and first is then clamped to it, which keeps first ≤ end ≤ Count():
    // asking for [10, 5) on a 100-frame stream gives the empty run [5, 5).
    figures.end = std::min(end, frames.Count());
    figures.first = std::min(first, figures.end);
    if (figures.first == figures.end)
        return figures;
    // The last frame lasts until the stream's end.
    const uint64_t endTicks = figures.end < frames.Count() ? frames.Start(figures.end) : model.source.endTicks;
    // The max keeps the subtraction from wrapping when the end time lies before the first frame's
    // start; ticks is then 0.
    figures.ticks = std::max(endTicks, frames.Start(figures.first)) - frames.Start(figures.first);
    figures.bytes = frames.BytesIn(figures.first, figures.end);
    figures.averageKbps = KbpsOf(figures.bytes, figures.ticks, model.source.timeBase);
    if (model.source.HasRate())
        figures.peakKbps = model.WindowKbps(frames.WindowRange(figures.first, figures.end).maxBytes);
    figures.keyFrames = frames.KeysIn(figures.first, figures.end);
    if (frames.Typed())
        figures.kinds = frames.TotalsByKind(figures.first, figures.end);
    uint32_t firstGop = 0, endGop = 0;
    // BarsOver returns the GOP bar bounds of the run through the two out-parameters, and their
    // difference is the count.
    model.gops.BarsOver(figures.first, figures.end, firstGop, endGop);
    figures.gops = endGop - firstGop;
    if (model.buffer)
        figures.underflows = model.buffer->UnderflowsIn(figures.first, figures.end);
    return figures;
}

std::string DescribeRange(const PlotModel& model, const RangeFigures& figures, PlotLanguage language)
{
    const PlotWords& words = PlotWordsFor(language);
    const UnitWords& units = UnitsOf(words, model.source.Video());
    // The guard also keeps end - 1 below from wrapping when end is 0.
    if (figures.Frames() == 0)
        return {};
    const std::string kbps = std::string(" ") + words.kbps;
    // Frames are shown counted from the source's firstFrame: with firstFrame 1, figures [0, 10)
    // read as frames 1 to 10.
    const uint32_t offset = model.source.firstFrame;
    std::string text = std::string(units.many) + " " + GroupedDigits(offset + figures.first) + words.range +
                       GroupedDigits(offset + figures.end - 1) + kGap +
                       units.count.With(GroupedDigits(figures.Frames()));
    if (model.source.HasRate())
        text += kGap + words.length + " " + StreamClock(figures.ticks, model.source.timeBase);
    text += kGap + GroupedDigits(figures.bytes) + " B";
    if (figures.averageKbps)
        text += kGap + words.average + " " + GroupedRounded(*figures.averageKbps, kRoundedDecimals) + kbps;
    if (figures.peakKbps)
        text += kGap + words.peak + " " + GroupedRounded(*figures.peakKbps, kRoundedDecimals) + kbps;
    if (model.source.Video())
        text += kGap + words.keyFrame + " " + GroupedDigits(figures.keyFrames);
    // The other frames by type, as the legend names them: the types present.
    if (figures.kinds)
        for (const auto& [kind, type] :
             {std::pair{FrameKind::I, FrameType::I}, std::pair{FrameKind::P, FrameType::P},
              std::pair{FrameKind::B, FrameType::B}, std::pair{FrameKind::Untyped, FrameType::Unknown}})
            if (const uint32_t count = figures.kinds->frames[static_cast<size_t>(kind)]; count != 0)
                text += kGap + TypeWords(words, type).one + " " + GroupedDigits(count);
    // Without known GOPs a fixed word replaces the count, so a count of 0 is not shown as if it
    // were measured.
    text += kGap + (model.source.GopsKnown() ? std::string(words.gop) + " " + GroupedDigits(figures.gops)
                                             : std::string(words.noGopsFigure));
    if (figures.underflows)
        text += kGap + words.underflows.With(GroupedDigits(*figures.underflows));
    return text;
}
