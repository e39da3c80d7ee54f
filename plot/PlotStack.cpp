/*
 * StackBars draws the streams view's bars for one paint. Draw clips to the plot area and builds
 * each part's rectangles through Stack, with one bar per visible second, or one bar per pixel
 * column when the geometry is decimated. It then fills the paler highest-second band, fills each
 * part's rectangles with one fill per part, and outlines the highlighted second last. Top turns
 * bytes over ticks of the stack's clock into kbit/s and then into a pixel y. StackPartColor and
 * StackPartName handle the container part apart from the streams.
 */
#include "plot/PlotStack.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace {

// Bytes per kilobit: 1000 bits / 8 = 125, so 250,000 bytes a second divided by this is 2,000
// kbit/s.
constexpr double kBitsPerKilobit = 1000.0 / 8;

struct Rect {
    double x0, x1, top, bottom;
};

class StackBars {
public:
    // The model's stack must not be null; PaintStack returns before drawing when it is. m_parts is
    // declared after m_stack, so it is initialized after it, as its initializer needs.
    StackBars(cairo_t* cr, const PlotGeometry& geometry)
        : m_cr(cr),
          m_geometry(geometry),
          m_area(geometry.Area()),
          m_stack(*geometry.Model().stack),
          m_parts(m_stack.Parts())
    {
    }

    void Draw()
    {
        cairo_save(m_cr);
        cairo_rectangle(m_cr, m_area.left, m_area.top, m_area.width, m_area.height);
        cairo_clip(m_cr);
        std::vector<Rect> highest;
        // Undecimated, each visible second is its own bar, with edges from the geometry.
        if (!m_geometry.Decimated()) {
            for (uint32_t second = m_geometry.VisibleFirst(); second < m_geometry.VisibleEnd(); ++second) {
                const auto [x0, x1] = m_geometry.Edges(second, 1);
                Stack(x0, x1, second, second + 1);
            }
        } else {
            // Decimated, column c is one pixel wide and holds seconds [first, end); end is cut to
            // the stack's seconds so the last column reads no second past the stack.
            for (int c = 0; c < m_geometry.Columns(); ++c) {
                const uint32_t first = m_geometry.ColumnFirst(c);
                const uint32_t end = std::min(m_geometry.ColumnEnd(c), m_stack.Seconds());
                if (first >= end)
                    continue;
                const double x = m_area.left + c;
                // The band reaches the highest single second's total, so a column that stacks many
                // seconds taken together still shows its peak.
                if (const auto peak = m_stack.HighestSecond(first, end))
                    highest.push_back(
                        {x, x + 1, Top(m_stack.TotalBytes(*peak), m_stack.SecondTicks(*peak)), m_area.Bottom()});
                Stack(x, x + 1, first, end);
            }
        }
        // The band is filled first so the parts' stacks cover it up to their own tops.
        Fill(highest, kGroupRangeColor);
        for (size_t part = 0; part < m_parts.size(); ++part)
            Fill(m_parts[part], StackPartColor(m_stack, part));
        // The outline goes last so that no fill covers it.
        DrawHighlight();
        cairo_restore(m_cr);
    }

private:
    // The y of a rate of these bytes over these ticks of the stack's clock, on
    // whole pixels, at least a pixel above the foot.
    double Top(uint64_t bytes, uint64_t ticks) const
    {
        // No ticks means no time to divide by, so the rate sits on the foot.
        if (ticks == 0)
            return m_area.Bottom();
        // With a clock rate of 90000 and 90000 ticks, 500,000 bytes give 500,000 × 90000 / 90000 /
        // 125 = 4,000 kbit/s.
        const double kbps =
            static_cast<double>(bytes) * m_stack.Clock().rate / static_cast<double>(ticks) / kBitsPerKilobit;
        // Rounding puts edges on whole pixels, and capping at Bottom() - 1 keeps any bar at least
        // one pixel tall.
        return std::min(std::round(m_geometry.ValueY(kbps)), m_area.Bottom() - 1);
    }

    // Seconds [first, end) as one bar from x0 to x1: each part's bytes over
    // their time, stacked in order. Edges fall on whole pixels, so the stack
    // is as tall as the total's bar would be.
    void Stack(double x0, double x1, uint32_t first, uint32_t end)
    {
        // Ticks are summed over all of the bar's seconds, so a column's rate is its total bytes
        // over its total time rather than a mean of per-second rates.
        uint64_t ticks = 0;
        for (uint32_t second = first; second < end; ++second)
            ticks += m_stack.SecondTicks(second);
        uint64_t below = 0;
        double bottom = m_area.Bottom();
        // Each top comes from the running total below it, not from the part's own height. For two
        // parts 1.4 px tall each, separate rounding gives 1 + 1 = 2 px, but the cumulative
        // round(2.8) gives 3 px, the same as the total's bar.
        for (size_t part = 0; part < m_parts.size(); ++part) {
            uint64_t bytes = 0;
            for (uint32_t second = first; second < end; ++second)
                bytes += m_stack.Bytes(second, part);
            // A part with no bytes neither adds a rectangle nor moves the stack's top.
            if (bytes == 0)
                continue;
            below += bytes;
            const double top = Top(below, ticks);
            // A part whose rounded top equals the one below it gets no rectangle; the min keeps
            // the next part starting from the highest top so far.
            if (top < bottom)
                m_parts[part].push_back({x0, x1, top, bottom});
            bottom = std::min(bottom, top);
        }
    }

    // Every rectangle goes into one path and one fill, and an empty list paints nothing.
    void Fill(const std::vector<Rect>& rects, const PlotColor& color)
    {
        cairo_new_path(m_cr);
        for (const Rect& rect : rects)
            cairo_rectangle(m_cr, rect.x0, rect.top, rect.x1 - rect.x0, rect.bottom - rect.top);
        SetColor(m_cr, color);
        cairo_fill(m_cr);
    }

    void DrawHighlight()
    {
        const std::optional<uint32_t>& second = m_geometry.View().highlighted;
        // Nothing is drawn when no second is highlighted or when it lies past the stack's end.
        if (!second || *second >= m_stack.Seconds())
            return;
        const auto [x0, x1] = m_geometry.Edges(*second, 1);
        const double y = Top(m_stack.TotalBytes(*second), m_stack.SecondTicks(*second));
        // The half width is at least kHighlightMinHalfWidth, so the bars of a wide zoom-out still
        // get a visible outline.
        const double middle = (x0 + x1) / 2, half = std::max((x1 - x0) / 2, kHighlightMinHalfWidth);
        cairo_new_path(m_cr);
        // The outline sits half a pixel outside the bar's sides and 1.5 pixels above its top, and
        // its bottom edge ends at Bottom() - 0.5.
        cairo_rectangle(m_cr, middle - half - 0.5, y - 1.5, 2 * half + 1, m_area.Bottom() - y + 1);
        SetColor(m_cr, kInkColor);
        cairo_set_line_width(m_cr, kHighlightLineWidth);
        cairo_stroke(m_cr);
    }

    cairo_t* m_cr;
    const PlotGeometry& m_geometry;
    const PlotArea& m_area;
    const StreamStack& m_stack;
    std::vector<std::vector<Rect>> m_parts; // each part's rectangles, one fill each
};

} // namespace

const PlotColor& StackPartColor(const StreamStack& stack, size_t part)
{
    // The container part takes grey before Streams() is indexed.
    if (part == stack.ContainerPart())
        return kContainerColor;
    const StreamDescription& stream = stack.Streams()[part];
    // Data streams keep this default; only the three listed kinds replace it.
    std::span<const PlotColor> colors = kDataStreamColors;
    switch (stream.kind) {
    case StreamKind::Video: colors = kVideoStreamColors; break;
    case StreamKind::Audio: colors = kAudioStreamColors; break;
    case StreamKind::Subtitle: colors = kSubtitleStreamColors; break;
    case StreamKind::Data: break;
    }
    // The stream's number picks a colour in turn, so video numbers 2 and 3 get blue and sky blue.
    return colors[stream.number % colors.size()];
}

std::string StackPartName(const PlotWords& words, const StreamStack& stack, size_t part)
{
    return part == stack.ContainerPart() ? words.container : StreamName(words, stack.Streams()[part]);
}

void DrawStackBars(cairo_t* cr, const PlotGeometry& geometry)
{
    // A new StackBars for each call, so no rectangles carry over from one paint to the next.
    StackBars(cr, geometry).Draw();
}
