#include "plot/PlotMarks.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kRoundedDecimals = 3;

class Marks {
public:
    Marks(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
        : m_cr(cr), m_geometry(geometry), m_area(geometry.Area()), m_words(words)
    {
    }

    void Draw()
    {
        cairo_save(m_cr);
        cairo_rectangle(m_cr, m_area.left, m_area.top, m_area.width, m_area.height);
        cairo_clip(m_cr);
        if (m_geometry.View().kind == PlotKind::Frames)
            DrawFrameBars();
        else
            DrawGroupBars();
        DrawHighlight();
        if (m_geometry.HasRate()) {
            DrawRateLine();
            // Last, so that no line crosses them: the average's line, the
            // peak's mark, then their labels.
            const std::optional<double> averageY = DrawAverageLine();
            const std::optional<std::pair<double, double>> peak = DrawPeakMark();
            std::optional<PlotBox> peakMark, averageLabel;
            if (peak)
                peakMark = MarkBox(peak->first, peak->second);
            if (averageY)
                averageLabel = DrawAverageLabel(*averageY, peakMark);
            if (peak)
                DrawPeakLabel(peak->first, peak->second, averageLabel);
        }
        cairo_restore(m_cr);
        if (m_geometry.View().kind == PlotKind::Frames)
            DrawEmptyMarks();
    }

private:
    struct Bar {
        double x0, x1, value;
    };

    void FillBar(const Bar& bar)
    {
        if (bar.value <= 0)
            return;
        // Whole pixels keep bars crisp and a key part stacked on a bar clean;
        // a frame that holds any data shows at least one pixel.
        const double y = std::min(std::round(m_geometry.ValueY(bar.value)), m_area.Bottom() - 1);
        cairo_rectangle(m_cr, bar.x0, y, bar.x1 - bar.x0, m_area.Bottom() - y);
    }

    // One path a colour, one fill each: a million frames cost as many
    // rectangles as there are columns.
    void FillBars(const std::vector<Bar>& bars, const PlotColor& color)
    {
        cairo_new_path(m_cr);
        for (const Bar& bar : bars)
            FillBar(bar);
        SetColor(m_cr, color);
        cairo_fill(m_cr);
    }

    double ColumnX(int c) const { return m_area.left + c; }

    // An outline around the bar the pointer is on, at least a few pixels wide.
    void DrawHighlight()
    {
        const PlotView& view = m_geometry.View();
        if (!view.highlighted)
            return;
        const uint32_t i = *view.highlighted;
        const PlotModel& model = m_geometry.Model();
        const bool frames = view.kind == PlotKind::Frames;
        const GroupSeries& groups = m_geometry.Groups();
        if (i >= (frames ? model.frames.Count() : groups.Count()))
            return;
        const auto [x0, x1] =
            frames ? m_geometry.Edges(i, 1) : m_geometry.Edges(groups.Bar(i).firstFrame, groups.Bar(i).frames);
        const double value = frames ? model.frames.Bytes(i) : groups.BitsPerSecond(i) / 1000;
        const double y = std::min(std::round(m_geometry.ValueY(value)), m_area.Bottom() - 1);
        const double middle = (x0 + x1) / 2, half = std::max((x1 - x0) / 2, kHighlightMinHalfWidth);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, middle - half - 0.5, y - 1.5, 2 * half + 1, m_area.Bottom() - y + 1);
        SetColor(m_cr, kInkColor);
        cairo_set_line_width(m_cr, kHighlightLineWidth);
        cairo_stroke(m_cr);
    }

    // Each kind's colour; an untyped stream's frames other than key frames
    // keep the bars' usual colour.
    static PlotColor KindColor(FrameKind kind, bool typed)
    {
        switch (kind) {
        case FrameKind::Key: return kKeyColor;
        case FrameKind::I: return kIFrameColor;
        case FrameKind::P: return kPFrameColor;
        case FrameKind::B: return kBFrameColor;
        case FrameKind::Untyped: break;
        }
        return typed ? kUntypedFrameColor : kFrameColor;
    }

    // The bars of each kind, one fill each, key frames last: over the others.
    void FillKinds(const std::array<std::vector<Bar>, kFrameKinds>& bars, bool typed)
    {
        for (const FrameKind kind : {FrameKind::I, FrameKind::P, FrameKind::B, FrameKind::Untyped, FrameKind::Key})
            FillBars(bars[static_cast<size_t>(kind)], KindColor(kind, typed));
    }

    void DrawFrameBars()
    {
        const FrameSeries& frames = m_geometry.Model().frames;
        if (!m_geometry.Decimated()) {
            // Key frames stay vermillion; the others are blue, or coloured by
            // type when the stream is typed.
            std::array<std::vector<Bar>, kFrameKinds> bars;
            for (uint32_t f = m_geometry.VisibleFirst(); f < m_geometry.VisibleEnd(); ++f) {
                const auto [x0, x1] = m_geometry.Edges(f, 1);
                bars[static_cast<size_t>(frames.Kind(f))].push_back({x0, x1, static_cast<double>(frames.Bytes(f))});
            }
            FillKinds(bars, frames.Typed());
            return;
        }
        // A column's typical frame is its mean, the extreme its largest; key
        // frames narrower than a pixel would colour every column, so they are
        // ticks instead of bars.
        std::vector<Bar> means, largest;
        std::vector<double> keyColumns;
        // A typed stream's mean is stacked from the kinds' shares of the bytes,
        // key frames at the foot, in the colours of their own bars.
        std::array<std::vector<Segment>, kFrameKinds> shares;
        for (int c = 0; c < m_geometry.Columns(); ++c) {
            const uint32_t first = m_geometry.ColumnFirst(c);
            const uint32_t end = std::min(m_geometry.ColumnEnd(c), frames.Count());
            if (first >= end)
                continue;
            const FrameSpan span = frames.Span(first, end);
            const double mean = static_cast<double>(frames.BytesIn(first, end)) / (end - first);
            largest.push_back({ColumnX(c), ColumnX(c) + 1, static_cast<double>(span.maxBytes)});
            if (frames.Typed())
                StackKinds(ColumnX(c), frames.TotalsByKind(first, end), end - first, shares);
            else
                means.push_back({ColumnX(c), ColumnX(c) + 1, mean});
            if (span.key)
                keyColumns.push_back(ColumnX(c));
        }
        FillBars(largest, kFrameRangeColor);
        FillBars(means, kFrameColor);
        for (size_t k = 0; k < kFrameKinds; ++k)
            FillSegments(shares[k], KindColor(static_cast<FrameKind>(k), true));
        // Over the bars that reach the plot's top.
        cairo_new_path(m_cr);
        for (double x : keyColumns)
            cairo_rectangle(m_cr, x, m_area.top, 1, kKeyTickHeight);
        SetColor(m_cr, kKeyColor);
        cairo_fill(m_cr);
    }

    // Part of a column, from one y down to another.
    struct Segment {
        double x, top, bottom;
    };

    // One column's mean cut into the kinds' shares, in the order of FrameKind
    // from the foot up. Edges fall on whole pixels, the top one where the
    // mean's bar would end, so the stack is as tall as that bar.
    void StackKinds(double x, const KindTotals& totals, uint32_t frames,
                    std::array<std::vector<Segment>, kFrameKinds>& shares) const
    {
        double below = 0, bottom = m_area.Bottom();
        for (size_t k = 0; k < kFrameKinds; ++k) {
            if (totals.bytes[k] == 0)
                continue;
            below += static_cast<double>(totals.bytes[k]) / frames;
            const double top = std::min(std::round(m_geometry.ValueY(below)), m_area.Bottom() - 1);
            if (top < bottom)
                shares[k].push_back({x, top, bottom});
            bottom = std::min(bottom, top);
        }
    }

    void FillSegments(const std::vector<Segment>& segments, const PlotColor& color)
    {
        cairo_new_path(m_cr);
        for (const Segment& segment : segments)
            cairo_rectangle(m_cr, segment.x, segment.top, 1, segment.bottom - segment.top);
        SetColor(m_cr, color);
        cairo_fill(m_cr);
    }

    void DrawGroupBars()
    {
        const GroupSeries& groups = m_geometry.Groups();
        uint32_t first = 0, end = 0;
        groups.BarsOver(m_geometry.VisibleFirst(), m_geometry.VisibleEnd(), first, end);
        if (end - first <= static_cast<uint32_t>(m_geometry.Columns() / 3)) {
            std::vector<Bar> bars;
            for (uint32_t b = first; b < end; ++b) {
                const auto [x0, x1] = m_geometry.Edges(groups.Bar(b).firstFrame, groups.Bar(b).frames);
                bars.push_back({x0, x1, groups.BitsPerSecond(b) / 1000});
            }
            FillBars(bars, kGroupColor);
            return;
        }
        // Many bars a column: the bitrate of them together, and the highest.
        std::vector<Bar> means, highest;
        for (int c = 0; c < m_geometry.Columns(); ++c) {
            uint32_t from = 0, to = 0;
            groups.BarsOver(m_geometry.ColumnFirst(c), m_geometry.ColumnEnd(c), from, to);
            const GroupPeak peak = groups.Peak(from, to);
            if (peak.Empty())
                continue;
            highest.push_back({ColumnX(c), ColumnX(c) + 1, peak.bitsPerSecond / 1000});
            means.push_back({ColumnX(c), ColumnX(c) + 1, groups.MeanBitsPerSecond(from, to) / 1000});
        }
        FillBars(highest, kGroupRangeColor);
        FillBars(means, kGroupColor);
    }

    void DrawRateLine()
    {
        const FrameSeries& frames = m_geometry.Model().frames;
        if (!m_geometry.Decimated()) {
            cairo_new_path(m_cr);
            const uint32_t first = m_geometry.VisibleFirst() > 0 ? m_geometry.VisibleFirst() - 1 : 0;
            const uint32_t end = std::min(m_geometry.VisibleEnd() + 1, frames.Count());
            for (uint32_t f = first; f < end; ++f)
                cairo_line_to(m_cr, m_geometry.X(f + 0.5),
                              m_geometry.RateY(m_geometry.Kbps(static_cast<double>(frames.WindowBytes(f)))));
            SetColor(m_cr, kRateColor);
            cairo_set_line_width(m_cr, kRateLineWidth);
            cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(m_cr);
            return;
        }
        // Each column: a faint band over the lowest to the highest window it
        // covers, and the line at their mean, stretched to meet its
        // neighbour. Whole-pixel rectangles fill far faster than a stroke.
        cairo_new_path(m_cr);
        std::vector<double> lineY(static_cast<size_t>(m_geometry.Columns()), NAN);
        for (int c = 0; c < m_geometry.Columns(); ++c) {
            const uint32_t first = m_geometry.ColumnFirst(c), end = m_geometry.ColumnEnd(c);
            const WindowSpan span = frames.WindowRange(first, end);
            if (span.Empty())
                continue;
            const double top = std::round(m_geometry.RateY(m_geometry.Kbps(static_cast<double>(span.maxBytes))));
            const double bottom = std::round(m_geometry.RateY(m_geometry.Kbps(static_cast<double>(span.minBytes))));
            cairo_rectangle(m_cr, ColumnX(c), top, 1, bottom - top + 1);
            lineY[static_cast<size_t>(c)] =
                std::round(m_geometry.RateY(m_geometry.Kbps(frames.WindowMean(first, end))));
        }
        cairo_set_source_rgba(m_cr, kRateColor.r, kRateColor.g, kRateColor.b, kEnvelopeAlpha);
        cairo_fill(m_cr);

        cairo_new_path(m_cr);
        double previous = NAN;
        for (int c = 0; c < m_geometry.Columns(); ++c) {
            const double y = lineY[static_cast<size_t>(c)];
            if (std::isnan(y))
                continue;
            const double top = std::isnan(previous) ? y : std::min(y, previous);
            const double bottom = std::isnan(previous) ? y : std::max(y, previous);
            cairo_rectangle(m_cr, ColumnX(c), top - 1, 1, bottom - top + 2);
            previous = y;
        }
        SetColor(m_cr, kRateColor);
        cairo_fill(m_cr);
    }

    // The first of the boxes of a label that stays inside the plot and clear
    // of `avoid`; the first that stays inside when none is clear.
    struct Placement {
        double x, baseline;
        Align align;
    };
    Placement Place(const std::string& text, const std::vector<Placement>& choices, const std::optional<PlotBox>& avoid)
    {
        const auto inside = [&](const PlotBox& box) {
            return box.left >= m_area.left && box.right <= m_area.Right() && box.top >= m_area.top &&
                   box.bottom <= m_area.Bottom();
        };
        std::optional<Placement> fallback;
        for (const Placement& choice : choices) {
            const PlotBox box = LabelBox(m_cr, text, choice.x, choice.baseline, choice.align);
            if (!inside(box))
                continue;
            if (!avoid || !box.Overlaps(*avoid))
                return choice;
            if (!fallback)
                fallback = choice;
        }
        return fallback.value_or(choices.front());
    }

    std::string RateText(const char* name, const Fraction& kbps) const
    {
        return std::string(name) + " " + GroupedRounded(kbps, kRoundedDecimals) + " " + m_words.kbps;
    }

    // The dashed line at the stream's average; its y.
    std::optional<double> DrawAverageLine()
    {
        const auto& average = m_geometry.Model().summary.averageKbps;
        if (!average)
            return std::nullopt;
        const double y = std::round(m_geometry.RateY(ValueOf(*average))) + 0.5;
        cairo_set_dash(m_cr, kAverageDash, static_cast<int>(std::size(kAverageDash)), 0);
        cairo_move_to(m_cr, m_area.left, y);
        cairo_line_to(m_cr, m_area.Right(), y);
        SetColor(m_cr, kAverageColor);
        cairo_set_line_width(m_cr, kAverageLineWidth);
        cairo_stroke(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
        return y;
    }

    // The label of the average's line, at its right end unless the peak's
    // mark is there; its box.
    PlotBox DrawAverageLabel(double y, const std::optional<PlotBox>& peakMark)
    {
        cairo_set_font_size(m_cr, kLabelFont);
        const std::string label = RateText(m_words.average, *m_geometry.Model().summary.averageKbps);
        const double right = m_area.Right() - kLabelInset;
        const double left = m_area.left + kLabelInset;
        const double above = y - kLabelFromLine;
        const double below = y + kLabelFromLine + kLabelAscent;
        const Placement place = Place(label,
                                      {{right, above, Align::Right},
                                       {right, below, Align::Right},
                                       {left, above, Align::Left},
                                       {left, below, Align::Left}},
                                      peakMark);
        BoxedText(m_cr, label, place.x, place.baseline, place.align, kAverageColor);
        return LabelBox(m_cr, label, place.x, place.baseline, place.align);
    }

    // The triangle over the line's peak, when it is on show; where its tip is.
    std::optional<std::pair<double, double>> DrawPeakMark()
    {
        const PlotSummary& summary = m_geometry.Model().summary;
        if (!summary.peakKbps)
            return std::nullopt;
        const PlotView& view = m_geometry.View();
        // The line reaches the peak at the last frame of the peak's window.
        const FrameSeries& frames = m_geometry.Model().frames;
        const uint32_t after = frames.FrameAtOrAfter(frames.Start(summary.peakFirstFrame) + frames.WindowTicks());
        const double frame = std::max(after, summary.peakFirstFrame + 1) - 1 + 0.5;
        if (frame < view.first || frame > view.end)
            return std::nullopt;
        const double x = m_geometry.Decimated()
                             ? m_area.left + std::floor((frame - view.first) / m_geometry.FramesPerColumn()) + 0.5
                             : m_geometry.X(frame);
        const double y = m_geometry.RateY(ValueOf(*summary.peakKbps));
        cairo_move_to(m_cr, x, y - kPeakMarkLift);
        cairo_line_to(m_cr, x - kPeakMarkHalfWidth, y - kPeakMarkLift - kPeakMarkHeight);
        cairo_line_to(m_cr, x + kPeakMarkHalfWidth, y - kPeakMarkLift - kPeakMarkHeight);
        cairo_close_path(m_cr);
        SetColor(m_cr, kPeakColor);
        cairo_fill(m_cr);
        return std::pair{x, y};
    }

    static PlotBox MarkBox(double x, double y)
    {
        return {x - kPeakMarkHalfWidth, y - kPeakMarkLift - kPeakMarkHeight, x + kPeakMarkHalfWidth, y - kPeakMarkLift};
    }

    void DrawPeakLabel(double x, double y, const std::optional<PlotBox>& averageLabel)
    {
        cairo_set_font_size(m_cr, kLabelFont);
        const std::string label = RateText(m_words.peak, *m_geometry.Model().summary.peakKbps);
        // Beside the mark, right or left; below the peak, or below the
        // average's label, when that label or the plot's edge is in the way.
        std::vector<double> baselines{y - kPeakMarkLift - 1, y + kLabelFromLine + kLabelAscent};
        if (averageLabel)
            baselines.push_back(averageLabel->bottom + kLabelDescent + kLabelAscent);
        std::vector<Placement> choices;
        for (double baseline : baselines) {
            choices.push_back({x + kPeakLabelGap, baseline, Align::Left});
            choices.push_back({x - kPeakLabelGap, baseline, Align::Right});
        }
        const Placement place = Place(label, choices, averageLabel);
        BoxedText(m_cr, label, place.x, place.baseline, place.align, kInkColor);
    }

    void DrawEmptyMarks()
    {
        const FrameSeries& frames = m_geometry.Model().frames;
        const double y = m_area.Bottom() + 1;
        cairo_new_path(m_cr);
        const auto mark = [&](double x0, double x1) {
            cairo_rectangle(m_cr, x0, y, std::max(x1 - x0, 2.0), kEmptyMarkHeight);
        };
        if (m_geometry.Decimated()) {
            for (int c = 0; c < m_geometry.Columns(); ++c)
                if (frames.Span(m_geometry.ColumnFirst(c), m_geometry.ColumnEnd(c)).HasZeroLength())
                    mark(ColumnX(c), ColumnX(c) + 1);
        } else {
            for (uint32_t f = m_geometry.VisibleFirst(); f < m_geometry.VisibleEnd(); ++f)
                if (frames.Bytes(f) == 0) {
                    const auto [x0, x1] = m_geometry.Edges(f, 1);
                    mark(x0, x1);
                }
        }
        SetColor(m_cr, kEmptyColor);
        cairo_fill(m_cr);
    }

    cairo_t* m_cr;
    const PlotGeometry& m_geometry;
    const PlotArea& m_area;
    const PlotWords& m_words;
};

} // namespace

void DrawMarks(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
{
    Marks(cr, geometry, words).Draw();
}
