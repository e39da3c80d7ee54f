/*
 * Maps a pointer position to what the painted view shows there, and describes that item in one
 * line of text. HitTest builds a PlotGeometry for the bars' graph height, finds the frames under
 * the pointer's column, and picks the item that makes that column's top. That item is the highest
 * second in the streams view, the tallest frame in the frames view and the peak bar in the others.
 * DescribeHit formats that frame, bar or second with the words of the chosen language.
 */
#include "plot/PlotHit.h"

#include "plot/PlotGeometry.h"
#include "plot/PlotStack.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <cmath>

namespace {

// The spacing between items of a description.
const std::string kGap = "   ";
constexpr int kRoundedDecimals = 3;

// The second's times, then each part's rate in it and their total.
std::string DescribeSecond(const StreamStack& stack, uint32_t second, const PlotWords& words)
{
    // A second's start in clock ticks is the second times the clock's rate.
    const uint64_t start = uint64_t{second} * stack.Clock().rate;
    std::string text =
        StreamClock(start, stack.Clock()) + words.range + StreamClock(start + stack.SecondTicks(second), stack.Clock());
    const auto rate = [&](const std::string& name, const std::optional<Fraction>& kbps) {
        text +=
            kGap + name + " " + (kbps ? GroupedRounded(*kbps, kRoundedDecimals) : std::string("-")) + " " + words.kbps;
    };
    for (size_t part = 0; part < stack.Parts(); ++part)
        rate(StackPartName(words, stack, part), stack.Kbps(second, part));
    rate(words.total, stack.TotalKbps(second));
    return text;
}

} // namespace

std::optional<PlotHit> HitTest(const PlotModel& model, const PlotView& view, int width, int height, double x, double y)
{
    // The geometry uses the height without the buffer strip, so points over the strip fall outside
    // the area.
    const PlotGeometry geometry(model, view, width, GraphHeight(model, view.kind, height));
    const PlotArea& area = geometry.Area();
    const uint32_t units = ViewUnits(model, view.kind);
    if (x < area.left || x >= area.Right() || y < area.top || y >= area.Bottom() || units == 0)
        return std::nullopt;
    // The frames under the pointer: its column's when decimated, else one.
    uint32_t first, end;
    if (geometry.Decimated()) {
        // For example, with the area's left at 76, x 100.7 is column 24.
        const int column = static_cast<int>(std::floor(x - area.left));
        first = geometry.ColumnFirst(column);
        // The range always holds at least one frame.
        end = std::max(first + 1, geometry.ColumnEnd(column));
    } else {
        // Without decimation, each frame spans several pixels; for example, with 0.25 frames per
        // column, a first of 10 and x 13 pixels in, 10 + 3.25 floors to frame 13.
        first = FloorFrame(view.first + (x - area.left) * geometry.FramesPerColumn());
        end = first + 1;
    }
    // Columns past the data end up empty and return nullopt.
    end = std::min(end, units);
    if (first >= end)
        return std::nullopt;
    if (view.kind == PlotKind::Streams) {
        // The second whose total is the top of the column's band.
        const std::optional<uint32_t> second = model.stack->HighestSecond(first, end);
        return second ? std::optional(PlotHit{view.kind, *second}) : std::nullopt;
    }
    if (view.kind == PlotKind::Frames) {
        // The tallest frame is the top of the column's bar.
        const uint32_t tallest = model.frames.Span(first, end).maxBytes;
        // On a tie, the first frame of the tallest size is chosen.
        for (uint32_t f = first; f < end; ++f)
            if (model.frames.Bytes(f) == tallest)
                return PlotHit{view.kind, f};
        return std::nullopt;
    }
    uint32_t from = 0, to = 0;
    geometry.Groups().BarsOver(first, end, from, to);
    const GroupPeak peak = geometry.Groups().Peak(from, to);
    if (peak.Empty())
        return std::nullopt;
    return PlotHit{view.kind, peak.bar};
}

std::string DescribeHit(const PlotModel& model, const PlotHit& hit, PlotLanguage language)
{
    const PlotWords& words = PlotWordsFor(language);
    if (hit.kind == PlotKind::Streams)
        return DescribeSecond(*model.stack, hit.index, words);
    const UnitWords& units = UnitsOf(words, model.source.Video());
    const TimeBase& timeBase = model.source.timeBase;
    const bool hasRate = model.source.HasRate();
    const std::string kbps = std::string(" ") + words.kbps;
    std::string text;
    if (hit.kind == PlotKind::Frames) {
        const uint32_t f = hit.index;
        // Frame numbers are shown offset by the source's first frame; f itself indexes
        // model.frames.
        text = std::string(units.one) + " " + GroupedDigits(model.source.firstFrame + f);
        if (hasRate)
            text += kGap + StreamClock(model.source.startTicks + model.frames.Start(f), timeBase);
        text += kGap + GroupedDigits(model.frames.Bytes(f)) + " B";
        if (model.source.Video())
            text += kGap + (model.frames.Key(f) ? words.key : words.notKey);
        if (model.frames.Typed())
            text += kGap + TypeWords(words, model.frames.Type(f)).one;
        if (hasRate)
            text += kGap + model.RateName(words.slidingRate) + " " +
                    GroupedRounded(*model.WindowKbps(model.frames.WindowBytes(f)), kRoundedDecimals) + kbps;
        return text;
    }
    const GroupSeries& groups = hit.kind == PlotKind::Seconds ? model.seconds : model.gops;
    const GroupBar& bar = groups.Bar(hit.index);
    // The range is shown inclusive, from the bar's first frame to its last.
    const uint32_t last = bar.firstFrame + bar.frames - 1;
    text = (hit.kind == PlotKind::Gops ? std::string(words.gop) + " " : std::string()) + units.many + " " +
           GroupedDigits(model.source.firstFrame + bar.firstFrame) + words.range +
           GroupedDigits(model.source.firstFrame + last);
    text += kGap + words.length + " " + units.count.With(GroupedDigits(bar.frames));
    if (hasRate) {
        const uint64_t start = model.source.startTicks + model.frames.Start(bar.firstFrame);
        text += kGap + StreamClock(start, timeBase) + words.range + StreamClock(start + bar.ticks, timeBase);
        // When KbpsOf yields no rate, the rate is left out of the line.
        if (const auto rate = KbpsOf(bar.bytes, bar.ticks, timeBase))
            text += kGap + GroupedRounded(*rate, kRoundedDecimals) + kbps;
    }
    text += kGap + GroupedDigits(bar.bytes) + " B";
    return text;
}
