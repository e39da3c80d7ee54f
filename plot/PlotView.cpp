/*
 * Keeps the shown span inside what the view counts. Zoomed and Panned move or scale [first, end)
 * freely, then pass the result through Clamped, which bounds the span's length and slides it back
 * inside [0, total]. Frame-based kinds count frames; the streams view counts the stack's seconds.
 */
#include "plot/PlotView.h"

#include <algorithm>

namespace {

double Units(const PlotModel& model, PlotKind kind)
{
    return static_cast<double>(ViewUnits(model, kind));
}

PlotView Clamped(PlotView view, const PlotModel& model)
{
    const double total = Units(model, view.kind);
    // The span is at least kFewestFramesShown, or the total if that is smaller, and at most the
    // total: with 1000 frames, a span of 4 becomes 10.
    const double span = std::clamp(view.Frames(), std::min(kFewestFramesShown, total), total);
    // Keeps end within the total: with 1000 frames and a span of 10, a first of 995 becomes 990.
    view.first = std::clamp(view.first, 0.0, total - span);
    view.end = view.first + span;
    return view;
}

} // namespace

uint32_t ViewUnits(const PlotModel& model, PlotKind kind)
{
    if (kind != PlotKind::Streams)
        return model.frames.Count();
    return model.stack ? model.stack->Seconds() : 0;
}

bool SameUnits(PlotKind a, PlotKind b)
{
    // Frames, Seconds and Gops all count frames, so only a switch to or from Streams changes
    // units.
    return (a == PlotKind::Streams) == (b == PlotKind::Streams);
}

PlotView WholeView(const PlotModel& model, PlotKind kind)
{
    return {kind, 0.0, Units(model, kind)};
}

PlotView Zoomed(const PlotView& view, const PlotModel& model, double anchor, double factor)
{
    PlotView zoomed = view;
    zoomed.first = anchor - (anchor - view.first) * factor;
    zoomed.end = anchor + (view.end - anchor) * factor;
    const double total = Units(model, view.kind);
    const double fewest = std::min(kFewestFramesShown, total);
    // A zoom below the floor stops at it, with the anchor where it was: [100, 120) with the anchor
    // at 110 has share 0.5, giving [105, 115).
    if (zoomed.Frames() < fewest) {
        // Keep the anchor's share of the span when the zoom stops.
        const double share = view.Frames() > 0 ? (anchor - view.first) / view.Frames() : 0.0;
        zoomed.first = anchor - share * fewest;
        zoomed.end = zoomed.first + fewest;
    }
    return Clamped(zoomed, model);
}

PlotView Panned(const PlotView& view, const PlotModel& model, double frames)
{
    PlotView panned = view;
    panned.first += frames;
    panned.end += frames;
    return Clamped(panned, model);
}
