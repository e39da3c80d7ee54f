/*
 * Computes where a view's frames and values fall on a surface: the plot area inside fixed margins,
 * the frames per pixel column, and the tops of the size and bitrate axes, chosen from what is
 * visible. The constructor picks the scales once, through ChooseStackScale for the streams view
 * and ChooseScales for the others. It does so only when the view has units and a positive span;
 * otherwise both tops stay at 1. X, ValueY and RateY then map positions and values linearly onto
 * the area.
 */
#include "plot/PlotGeometry.h"

#include "plot/PlotLayout.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <cmath>

PlotArea PlotAreaFor(int width, int height)
{
    PlotArea area;
    area.left = kSideMargin;
    area.top = kTopMargin;
    // Flooring keeps the corners on whole pixels, and the minimum of 1 keeps the frames-per-column
    // divisor above zero; a surface 640 wide gives 640 − 152 = 488.
    area.width = std::max(1.0, std::floor(width - 2 * kSideMargin));
    area.height = std::max(1.0, std::floor(height - kTopMargin - kBottomMargin));
    return area;
}

int GraphHeight(const PlotModel& model, PlotKind kind, int height)
{
    // For example, a surface 600 high with a buffer and a frames view leaves 504 for the graph.
    return model.buffer && kind != PlotKind::Streams ? height - static_cast<int>(kBufferStripHeight) : height;
}

uint32_t FloorFrame(double frame)
{
    // Negative positions clamp to frame 0, and anything past the uint32_t range clamps to its
    // maximum.
    return frame <= 0 ? 0 : static_cast<uint32_t>(std::min(frame, 4294967295.0));
}
uint32_t CeilFrame(double frame)
{
    return FloorFrame(std::ceil(frame));
}

// m_area is declared before m_framesPerColumn, so the width it divides by is already set.
PlotGeometry::PlotGeometry(const PlotModel& model, const PlotView& view, int width, int height)
    : m_model(model),
      m_view(view),
      m_width(width),
      m_height(height),
      m_area(PlotAreaFor(width, height)),
      m_framesPerColumn(view.Frames() / m_area.width)
{
    if (ViewUnits(m_model, m_view.kind) == 0 || m_view.Frames() <= 0)
        return;
    if (m_view.kind == PlotKind::Streams)
        ChooseStackScale();
    else
        ChooseScales();
}

uint32_t PlotGeometry::VisibleEnd() const
{
    // The view's end may run past the data, so it is clamped to the number of units.
    return std::min(CeilFrame(m_view.end), ViewUnits(m_model, m_view.kind));
}

std::pair<double, double> PlotGeometry::Edges(double first, double frames) const
{
    const double x0 = std::round(X(first));
    double x1 = std::round(X(first + frames));
    // For example, a bar from x 10.4 to 20.6 rounds to 10 and 21; with 11 ≥ 4 pixels it loses one
    // pixel to leave a gap, and a bar always keeps at least one pixel.
    if (x1 - x0 >= kBarGapFrom)
        x1 -= 1;
    return {x0, std::max(x1, x0 + 1)};
}

double PlotGeometry::ValueY(double value) const
{
    // Values above the top are drawn at the area's top edge.
    return m_area.Bottom() - std::min(value / m_valueTop, 1.0) * m_area.height;
}

double PlotGeometry::RateY(double kbps) const
{
    // Only the frames view has a separate bitrate axis; the other views plot rates on the value
    // axis in kbit/s.
    const double top = m_view.kind == PlotKind::Frames ? m_rateTop : m_valueTop;
    return m_area.Bottom() - std::min(kbps / top, 1.0) * m_area.height;
}

double PlotGeometry::Kbps(double windowBytes) const
{
    // The bitrate grows with the window's bytes: the model's rate of one byte
    // scales to a column's mean window.
    const auto kbpsPerByte = m_model.WindowKbps(1);
    // The result is linear in the bytes; a model with no rate gives 0.
    return kbpsPerByte ? ValueOf(*kbpsPerByte) * windowBytes : 0;
}

void PlotGeometry::ChooseScales()
{
    if (HasRate()) {
        const WindowSpan windows = m_model.frames.WindowRange(VisibleFirst(), VisibleEnd());
        const double highest = windows.Empty() ? 0 : Kbps(static_cast<double>(windows.maxBytes));
        const double average = m_model.summary.averageKbps ? ValueOf(*m_model.summary.averageKbps) : 0;
        m_rateTop = std::max(highest, average) * kRateHeadroom;
        // --compare: the other files' lines fit too.
        for (const auto& other : m_model.compared) {
            const auto& peak = other->summary.peakKbps;
            if (peak)
                m_rateTop = std::max(m_rateTop, ValueOf(*peak) * kRateHeadroom);
        }
        // The negated test also catches NaN, not only zero.
        if (!(m_rateTop > 0))
            m_rateTop = 1;
    }
    if (m_view.kind == PlotKind::Frames) {
        // In the frames view, the left axis is in bytes, topped by the largest visible frame.
        m_valueTop = m_model.frames.Span(VisibleFirst(), VisibleEnd()).maxBytes;
    } else {
        uint32_t first = 0, end = 0;
        Groups().BarsOver(VisibleFirst(), VisibleEnd(), first, end);
        const GroupPeak peak = Groups().Peak(first, end);
        // Bits per second divided by 1000 give kbit/s; the shared axis is raised to the rate top
        // so that the rate line fits too.
        m_valueTop = std::max(peak.Empty() ? 0 : peak.bitsPerSecond / 1000, m_rateTop);
    }
    if (!(m_valueTop > 0))
        m_valueTop = 1;
}

void PlotGeometry::ChooseStackScale()
{
    const StreamStack& stack = *m_model.stack;
    double highest = 0;
    for (uint32_t second = VisibleFirst(); second < VisibleEnd(); ++second)
        if (const auto kbps = stack.TotalKbps(second))
            highest = std::max(highest, ValueOf(*kbps));
    // For example, a highest total of 500 gives a top of 540; seconds with no total leave it at 1.
    m_valueTop = highest > 0 ? highest * kRateHeadroom : 1;
}

double PlotGeometry::SecondsAt(double frame) const
{
    if (m_view.kind == PlotKind::Streams)
        return std::max(frame, 0.0);
    const FrameSeries& frames = m_model.frames;
    if (frames.Count() == 0 || frame <= 0)
        return 0;
    // For example, 3.25 gives frame 3 plus a quarter of its ticks; the last frame ends at the
    // source's end ticks, and positions past it stop at that end.
    const auto whole = static_cast<uint32_t>(std::min<double>(frame, frames.Count() - 1));
    const uint64_t start = frames.Start(whole);
    const uint64_t end = whole + 1 < frames.Count() ? frames.Start(whole + 1) : m_model.source.endTicks;
    const double ticks = static_cast<double>(start) +
                         std::min(1.0, frame - whole) * (static_cast<double>(end) - static_cast<double>(start));
    return ticks * m_model.SecondsPerTick();
}
