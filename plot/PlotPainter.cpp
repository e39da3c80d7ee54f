#include "plot/PlotPainter.h"

#include "plot/PlotFont.h"
#include "plot/PlotStyle.h"
#include "plot/PlotText.h"
#include "plot/PlotWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Layout in pixels: title and legend above the bars, two rows of axis labels
// and the statistics strip below, a size axis left and a bitrate axis right.
constexpr double kTitleBaseline = 20;
constexpr double kLegendTop = 30;
constexpr double kTopMargin = 56;
constexpr double kBottomMargin = 64;
constexpr double kSideMargin = 76;
constexpr double kTitleFont = 15;
constexpr double kLabelFont = 11.5;
constexpr double kEmptyMarkHeight = 5;
constexpr double kTickLength = 4;
constexpr double kNameInset = 4;             // axis names from the left edge
constexpr double kMinTimeTickSpacing = 100;   // wide enough for "00:00:00.000"
constexpr double kMinFrameTickSpacing = 70;
constexpr double kMinSizeTickSpacing = 40;
constexpr double kRateHeadroom = 1.08;         // the line stays clear of the title
constexpr double kBarGapFrom = 4;              // bars this wide get a one-pixel gap

void SetColor(cairo_t* cr, const PlotColor& color) { cairo_set_source_rgb(cr, color.r, color.g, color.b); }

enum class Align { Left, Center, Right };

double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void Text(cairo_t* cr, const std::string& text, double x, double baseline, Align align)
{
    const double width = TextWidth(cr, text);
    if (align == Align::Center) x -= width / 2;
    if (align == Align::Right) x -= width;
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

// Text on a pale box, readable over bars and the line.
void BoxedText(cairo_t* cr, const std::string& text, double x, double baseline, Align align, const PlotColor& ink)
{
    const double width = TextWidth(cr, text);
    const double left = align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
    cairo_rectangle(cr, left - 3, baseline - 12, width + 6, 16);
    cairo_set_source_rgba(cr, kPaperColor.r, kPaperColor.g, kPaperColor.b, 0.85);
    cairo_fill(cr);
    SetColor(cr, ink);
    Text(cr, text, x, baseline, align);
}

// 1, 2 or 5 times a power of ten, at least rough.
double NiceStep(double rough)
{
    if (!(rough > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough * (1 - 1e-9)) return m * power;
    return 10 * power;
}

int DecimalsFor(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

// A time step in seconds from the ones a reader expects on a clock.
double TimeStep(double rough)
{
    static constexpr std::array<double, 14> kClockSteps{1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    if (rough < 1) return NiceStep(rough);
    for (double step : kClockSteps)
        if (step >= rough) return step;
    return NiceStep(rough / 3600) * 3600;
}

struct SizeUnit {
    double divisor;
    const char* name;
};

SizeUnit SizeUnitFor(double largest)
{
    if (largest >= 10'000'000) return {1'000'000, "MB"};
    if (largest >= 10'000) return {1'000, "KB"};
    return {1, "B"};
}

uint32_t FloorFrame(double frame) { return frame <= 0 ? 0 : static_cast<uint32_t>(std::min(frame, 4294967295.0)); }
uint32_t CeilFrame(double frame) { return FloorFrame(std::ceil(frame)); }

class Painter {
public:
    Painter(cairo_t* cr, const PlotModel& model, const PlotView& view, int width, int height)
        : m_cr(cr), m_model(model), m_view(view), m_width(width), m_height(height),
          m_area(PlotAreaFor(width, height)), m_framesPerColumn(view.Frames() / m_area.width), m_legendEnd(m_area.left)
    {
    }

    void Paint()
    {
        cairo_save(m_cr);
        cairo_set_font_face(m_cr, PlotFontFace());
        SetColor(m_cr, kPaperColor);
        cairo_paint(m_cr);
        cairo_rectangle(m_cr, m_area.left, m_area.top, m_area.width, m_area.height);
        SetColor(m_cr, kAreaColor);
        cairo_fill(m_cr);

        DrawTitle();
        if (m_model.frames.Count() == 0 || m_view.Frames() <= 0) {
            Note(plot_words::kNoFrames);
            DrawFrame();
            cairo_restore(m_cr);
            return;
        }
        ChooseScales();
        DrawValueAxis();
        cairo_save(m_cr);
        cairo_rectangle(m_cr, m_area.left, m_area.top, m_area.width, m_area.height);
        cairo_clip(m_cr);
        if (m_view.kind == PlotKind::Frames) DrawFrameBars();
        else DrawGroupBars();
        DrawHighlight();
        if (HasRate()) {
            DrawAverage();
            DrawRateLine();
            DrawPeak();
        }
        cairo_restore(m_cr);
        if (m_view.kind == PlotKind::Frames) DrawEmptyMarks();
        if (m_view.kind == PlotKind::Frames && HasRate()) DrawRateAxis();
        DrawFrame();
        DrawTimeAxis();
        DrawLegend();
        DrawStrip();
        if (!HasRate()) Note(plot_words::kNoRate);
        cairo_restore(m_cr);
    }

private:
    bool HasRate() const { return m_model.source.HasRate(); }
    // The bitrate of a window of these bytes, for placing it.
    double Kbps(uint64_t windowBytes) const
    {
        const auto kbps = m_model.WindowKbps(windowBytes);
        return kbps ? ValueOf(*kbps) : 0;
    }
    bool Decimated() const { return m_framesPerColumn >= 1; }
    int Columns() const { return static_cast<int>(m_area.width); }
    const GroupSeries& Groups() const { return m_view.kind == PlotKind::Seconds ? m_model.seconds : m_model.gops; }

    double X(double frame) const { return m_area.left + (frame - m_view.first) / m_framesPerColumn; }
    // Frames [first, end) that column c covers when decimated; every frame
    // falls in exactly one column.
    uint32_t ColumnFirst(int c) const { return FloorFrame(m_view.first + c * m_framesPerColumn); }
    uint32_t ColumnEnd(int c) const
    {
        return c + 1 == Columns() ? CeilFrame(m_view.end) : ColumnFirst(c + 1);
    }
    uint32_t VisibleFirst() const { return FloorFrame(m_view.first); }
    uint32_t VisibleEnd() const { return std::min(CeilFrame(m_view.end), m_model.frames.Count()); }

    double ValueY(double value) const
    {
        return m_area.Bottom() - std::min(value / m_valueTop, 1.0) * m_area.height;
    }
    double RateY(double kbps) const
    {
        const double top = m_view.kind == PlotKind::Frames ? m_rateTop : m_valueTop;
        return m_area.Bottom() - std::min(kbps / top, 1.0) * m_area.height;
    }

    void ChooseScales()
    {
        if (HasRate()) {
            const WindowSpan windows = m_model.frames.WindowRange(VisibleFirst(), VisibleEnd());
            const double highest = windows.Empty() ? 0 : Kbps(windows.maxBytes);
            const double average = m_model.summary.averageKbps ? ValueOf(*m_model.summary.averageKbps) : 0;
            m_rateTop = std::max(highest, average) * kRateHeadroom;
            if (!(m_rateTop > 0)) m_rateTop = 1;
        }
        if (m_view.kind == PlotKind::Frames) {
            m_valueTop = m_model.frames.Span(VisibleFirst(), VisibleEnd()).maxBytes;
        } else {
            uint32_t first = 0, end = 0;
            Groups().BarsOver(VisibleFirst(), VisibleEnd(), first, end);
            const GroupPeak peak = Groups().Peak(first, end);
            m_valueTop = std::max(peak.Empty() ? 0 : peak.bitsPerSecond / 1000, m_rateTop);
        }
        if (!(m_valueTop > 0)) m_valueTop = 1;
    }

    void FillBar(double x0, double x1, double value)
    {
        if (value <= 0) return;
        // Whole pixels keep bars crisp and a key part stacked on a bar clean;
        // a frame that holds any data shows at least one pixel.
        const double y = std::min(std::round(ValueY(value)), m_area.Bottom() - 1);
        cairo_rectangle(m_cr, x0, y, x1 - x0, m_area.Bottom() - y);
    }

    // Pixel edges of a frame or bar that starts at first and runs frames long.
    std::pair<double, double> Edges(double first, double frames) const
    {
        double x0 = std::round(X(first));
        double x1 = std::round(X(first + frames));
        if (x1 - x0 >= kBarGapFrom) x1 -= 1;
        return {x0, std::max(x1, x0 + 1)};
    }

    void DrawFrameBars()
    {
        const FrameSeries& frames = m_model.frames;
        // One path a colour, one fill each: a million frames cost as many
        // rectangles as there are columns. A column's bar is its largest frame;
        // the key colour rises to its largest key frame.
        struct Bar {
            double x0, x1, bytes;
        };
        std::vector<Bar> otherBars, keyBars;
        if (Decimated()) {
            for (int c = 0; c < Columns(); ++c) {
                const FrameSpan span = frames.Span(ColumnFirst(c), ColumnEnd(c));
                const double x = m_area.left + c;
                if (span.maxBytes > span.maxKeyBytes) otherBars.push_back({x, x + 1, static_cast<double>(span.maxBytes)});
                if (span.key) keyBars.push_back({x, x + 1, static_cast<double>(span.maxKeyBytes)});
            }
        } else {
            for (uint32_t f = VisibleFirst(); f < VisibleEnd(); ++f) {
                const auto [x0, x1] = Edges(f, 1);
                (frames.Key(f) ? keyBars : otherBars).push_back({x0, x1, static_cast<double>(frames.Bytes(f))});
            }
        }
        for (const auto& [bars, color] : {std::pair{&otherBars, kFrameColor}, std::pair{&keyBars, kKeyColor}}) {
            cairo_new_path(m_cr);
            for (const Bar& bar : *bars) FillBar(bar.x0, bar.x1, bar.bytes);
            SetColor(m_cr, color);
            cairo_fill(m_cr);
        }
    }

    void DrawGroupBars()
    {
        const GroupSeries& groups = Groups();
        cairo_new_path(m_cr);
        uint32_t first = 0, end = 0;
        groups.BarsOver(VisibleFirst(), VisibleEnd(), first, end);
        if (end - first <= static_cast<uint32_t>(Columns() / 3)) {
            for (uint32_t b = first; b < end; ++b) {
                const auto [x0, x1] = Edges(groups.Bar(b).firstFrame, groups.Bar(b).frames);
                FillBar(x0, x1, groups.BitsPerSecond(b) / 1000);
            }
        } else {
            for (int c = 0; c < Columns(); ++c) {
                uint32_t from = 0, to = 0;
                groups.BarsOver(ColumnFirst(c), ColumnEnd(c), from, to);
                const GroupPeak peak = groups.Peak(from, to);
                if (!peak.Empty()) FillBar(m_area.left + c, m_area.left + c + 1, peak.bitsPerSecond / 1000);
            }
        }
        SetColor(m_cr, kGroupColor);
        cairo_fill(m_cr);
    }

    // An outline around the highlighted frame's or bar's column, at least a
    // few pixels wide so that it shows among decimated columns.
    void DrawHighlight()
    {
        if (!m_view.highlighted) return;
        const uint32_t i = *m_view.highlighted;
        const bool frames = m_view.kind == PlotKind::Frames;
        if (i >= (frames ? m_model.frames.Count() : Groups().Count())) return;
        const auto [x0, x1] = frames ? Edges(i, 1) : Edges(Groups().Bar(i).firstFrame, Groups().Bar(i).frames);
        const double value = frames ? m_model.frames.Bytes(i) : Groups().BitsPerSecond(i) / 1000;
        const double y = std::min(std::round(ValueY(value)), m_area.Bottom() - 1);
        const double middle = (x0 + x1) / 2, half = std::max((x1 - x0) / 2, 2.0);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, middle - half - 0.5, y - 1.5, 2 * half + 1, m_area.Bottom() - y + 1);
        SetColor(m_cr, kInkColor);
        cairo_set_line_width(m_cr, 1.5);
        cairo_stroke(m_cr);
    }

    void DrawRateLine()
    {
        const FrameSeries& frames = m_model.frames;
        cairo_new_path(m_cr);
        if (Decimated()) {
            // Each column spans the lowest to the highest window it covers,
            // stretched to meet its neighbour: whole-pixel rectangles, which
            // fill far faster than a stroke of thousands of zigzags.
            double previousTop = 0, previousBottom = 0;
            for (int c = 0; c < Columns(); ++c) {
                const WindowSpan span = frames.WindowRange(ColumnFirst(c), ColumnEnd(c));
                if (span.Empty()) continue;
                double top = std::round(RateY(Kbps(span.maxBytes)));
                double bottom = std::round(RateY(Kbps(span.minBytes)));
                if (c > 0) {
                    top = std::min(top, previousBottom);
                    bottom = std::max(bottom, previousTop);
                }
                cairo_rectangle(m_cr, m_area.left + c, top - 1, 1, bottom - top + 2);
                previousTop = top;
                previousBottom = bottom;
            }
            SetColor(m_cr, kRateColor);
            cairo_fill(m_cr);
            return;
        }
        const uint32_t first = VisibleFirst() > 0 ? VisibleFirst() - 1 : 0;
        const uint32_t end = std::min(VisibleEnd() + 1, frames.Count());
        for (uint32_t f = first; f < end; ++f)
            cairo_line_to(m_cr, X(f + 0.5), RateY(Kbps(frames.WindowBytes(f))));
        SetColor(m_cr, kRateColor);
        cairo_set_line_width(m_cr, 1.2);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m_cr);
    }

    void DrawAverage()
    {
        if (!m_model.summary.averageKbps) return;
        const double y = std::round(RateY(ValueOf(*m_model.summary.averageKbps))) + 0.5;
        const double dashes[] = {6, 4};
        cairo_set_dash(m_cr, dashes, 2, 0);
        cairo_move_to(m_cr, m_area.left, y);
        cairo_line_to(m_cr, m_area.Right(), y);
        SetColor(m_cr, kAverageColor);
        cairo_set_line_width(m_cr, 1.5);
        cairo_stroke(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
        cairo_set_font_size(m_cr, kLabelFont);
        BoxedText(m_cr, std::string(plot_words::kAverage) + " " + GroupedRounded(*m_model.summary.averageKbps, 3) + " " +
                            plot_words::kKbps, m_area.Right() - 6, y - 5, Align::Right, kAverageColor);
    }

    void DrawPeak()
    {
        if (!m_model.summary.peakKbps) return;
        // The line reaches the peak at the last frame of the peak's window.
        const double frame = m_model.summary.peakFirstFrame + m_model.frames.WindowFrames() - 1 + 0.5;
        if (frame < m_view.first || frame > m_view.end) return;
        const double x = Decimated() ? m_area.left + std::floor((frame - m_view.first) / m_framesPerColumn) + 0.5
                                     : X(frame);
        const double y = RateY(ValueOf(*m_model.summary.peakKbps));
        cairo_move_to(m_cr, x, y - 2);
        cairo_line_to(m_cr, x - 6, y - 12);
        cairo_line_to(m_cr, x + 6, y - 12);
        cairo_close_path(m_cr);
        SetColor(m_cr, kPeakColor);
        cairo_fill(m_cr);
        cairo_set_font_size(m_cr, kLabelFont);
        const std::string label = std::string(plot_words::kPeak) + " " + GroupedRounded(*m_model.summary.peakKbps, 3) +
                                  " " + plot_words::kKbps;
        const double width = TextWidth(m_cr, label);
        const bool right = x + 10 + width < m_area.Right();
        BoxedText(m_cr, label, right ? x + 10 : x - 10, y - 3, right ? Align::Left : Align::Right, kInkColor);
    }

    void DrawEmptyMarks()
    {
        const FrameSeries& frames = m_model.frames;
        const double y = m_area.Bottom() + 1;
        cairo_new_path(m_cr);
        const auto mark = [&](double x0, double x1) { cairo_rectangle(m_cr, x0, y, std::max(x1 - x0, 2.0), kEmptyMarkHeight); };
        if (Decimated()) {
            for (int c = 0; c < Columns(); ++c)
                if (frames.Span(ColumnFirst(c), ColumnEnd(c)).HasZeroLength()) mark(m_area.left + c, m_area.left + c + 1);
        } else {
            for (uint32_t f = VisibleFirst(); f < VisibleEnd(); ++f)
                if (frames.Bytes(f) == 0) {
                    const auto [x0, x1] = Edges(f, 1);
                    mark(x0, x1);
                }
        }
        SetColor(m_cr, kEmptyColor);
        cairo_fill(m_cr);
    }

    void DrawFrame()
    {
        SetColor(m_cr, kInkColor);
        cairo_set_line_width(m_cr, 1);
        cairo_rectangle(m_cr, m_area.left - 0.5, m_area.top - 0.5, m_area.width + 1, m_area.height + 1);
        cairo_stroke(m_cr);
    }

    // Ticks at round values from 0 to top on a vertical axis; gridlines across.
    void VerticalTicks(double top, double divisor, bool left, const char* title)
    {
        const double step = NiceStep(top / std::max(2.0, m_area.height / kMinSizeTickSpacing));
        const int decimals = DecimalsFor(step / divisor);
        cairo_set_font_size(m_cr, kLabelFont);
        for (double value = 0; value <= top * (1 + 1e-9); value += step) {
            const double y = std::round(m_area.Bottom() - value / top * m_area.height) + 0.5;
            if (left) {
                SetColor(m_cr, kGridColor);
                cairo_move_to(m_cr, m_area.left, y);
                cairo_line_to(m_cr, m_area.Right(), y);
                cairo_stroke(m_cr);
            }
            SetColor(m_cr, kInkColor);
            const double edge = left ? m_area.left : m_area.Right();
            cairo_move_to(m_cr, edge, y);
            cairo_line_to(m_cr, left ? edge - kTickLength : edge + kTickLength, y);
            cairo_stroke(m_cr);
            Text(m_cr, TrimmedDecimal(value / divisor, decimals), left ? edge - 7 : edge + 7, y + 4,
                 left ? Align::Right : Align::Left);
        }
        SetColor(m_cr, kFaintInkColor);
        Text(m_cr, title, left ? m_area.left : m_area.Right(), m_area.top - 9, left ? Align::Right : Align::Left);
    }

    void DrawValueAxis()
    {
        cairo_set_line_width(m_cr, 1);
        if (m_view.kind != PlotKind::Frames) {
            VerticalTicks(m_valueTop, 1, true, plot_words::kKbps);
            return;
        }
        const SizeUnit unit = SizeUnitFor(m_valueTop);
        VerticalTicks(m_valueTop, unit.divisor, true, unit.name);
    }

    void DrawRateAxis() { VerticalTicks(m_rateTop, 1, false, plot_words::kKbps); }

    void DrawTimeAxis()
    {
        cairo_set_font_size(m_cr, kLabelFont);
        cairo_set_line_width(m_cr, 1);
        const double timeBaseline = m_area.Bottom() + kEmptyMarkHeight + 15;
        const double frameBaseline = timeBaseline + 15;
        const double spacingColumns = HasRate() ? kMinTimeTickSpacing : kMinFrameTickSpacing;
        const double roughFrames = spacingColumns * m_framesPerColumn;
        const double secondsPerFrame = m_model.SecondsPerFrame();
        // Ticks at round times with the frame shown at each, or at round frame
        // numbers when the stream has no time.
        const double step = HasRate() ? TimeStep(roughFrames * secondsPerFrame) : std::max(1.0, NiceStep(roughFrames));
        const double unitFrames = HasRate() ? 1 / secondsPerFrame : 1;
        const double firstUnit = std::ceil(m_view.first / unitFrames / step - 1e-9) * step;
        const int decimals = DecimalsFor(step);
        const char* timeName = HasRate() ? plot_words::kTime : plot_words::kFrameNumber;
        SetColor(m_cr, kFaintInkColor);
        Text(m_cr, timeName, kNameInset, timeBaseline, Align::Left);
        if (HasRate()) Text(m_cr, plot_words::kFrames, kNameInset, frameBaseline, Align::Left);
        // Labels start right of the names.
        const double clear = kNameInset + std::max(TextWidth(m_cr, timeName), HasRate() ? TextWidth(m_cr, plot_words::kFrames) : 0) + 6;
        const auto label = [&](const std::string& text, double x, double baseline) {
            if (x - TextWidth(m_cr, text) / 2 >= clear) Text(m_cr, text, x, baseline, Align::Center);
        };
        for (double unit = firstUnit; unit * unitFrames <= m_view.end + 1e-9; unit += step) {
            const double frame = unit * unitFrames;
            const double x = std::round(X(frame)) + 0.5;
            SetColor(m_cr, kInkColor);
            cairo_move_to(m_cr, x, m_area.Bottom());
            cairo_line_to(m_cr, x, m_area.Bottom() + kTickLength);
            cairo_stroke(m_cr);
            const std::string frameText = GroupedDigits(FloorFrame(frame + 1e-6));
            if (HasRate()) {
                label(ClockTime(unit, decimals), x, timeBaseline);
                SetColor(m_cr, kFaintInkColor);
                label(frameText, x, frameBaseline);
            } else {
                label(frameText, x, timeBaseline);
            }
        }
    }

    void DrawTitle()
    {
        const PlotSource& source = m_model.source;
        std::string title = source.name + "   " + std::to_string(source.width) + "×" + std::to_string(source.height);
        if (HasRate()) title += "   " + TrimmedDecimal(ValueOf({source.timeBase.rate, source.timeBase.scale}), 3) + " " + plot_words::kFps;
        if (!source.codec.empty()) title += "   " + source.codec;
        title += "   " + GroupedDigits(m_model.frames.Count()) + " " + plot_words::kFrames;
        if (HasRate()) title += "   " + StreamClock(m_model.frames.Count(), source.timeBase);
        cairo_set_font_size(m_cr, kTitleFont);
        SetColor(m_cr, kInkColor);
        Text(m_cr, title, m_area.left, kTitleBaseline, Align::Left);
    }

    void DrawLegend()
    {
        cairo_set_font_size(m_cr, kLabelFont);
        double x = m_area.left;
        const double y = kLegendTop;
        const auto entry = [&](const char* text, auto&& swatch) {
            swatch(x, y);
            SetColor(m_cr, kInkColor);
            Text(m_cr, text, x + 18, y + 9, Align::Left);
            x += 18 + TextWidth(m_cr, text) + 16;
        };
        const auto box = [&](const PlotColor& color) {
            return [&, color](double bx, double by) {
                cairo_rectangle(m_cr, bx, by, 12, 10);
                SetColor(m_cr, color);
                cairo_fill(m_cr);
            };
        };
        if (m_view.kind == PlotKind::Frames) {
            entry(plot_words::kKeyFrame, box(kKeyColor));
            entry(plot_words::kOtherFrame, box(kFrameColor));
            entry(plot_words::kEmptyFrame, [&](double bx, double by) {
                cairo_rectangle(m_cr, bx, by + 5, 12, kEmptyMarkHeight);
                SetColor(m_cr, kEmptyColor);
                cairo_fill(m_cr);
            });
        } else {
            entry(m_view.kind == PlotKind::Seconds ? plot_words::kSecondBars : plot_words::kGopBars, box(kGroupColor));
        }
        m_legendEnd = x;
        if (!HasRate()) return;
        entry(plot_words::kSlidingRate, [&](double bx, double by) {
            cairo_move_to(m_cr, bx, by + 5.5);
            cairo_line_to(m_cr, bx + 12, by + 5.5);
            SetColor(m_cr, kRateColor);
            cairo_set_line_width(m_cr, 1.5);
            cairo_stroke(m_cr);
        });
        entry(plot_words::kAverage, [&](double bx, double by) {
            const double dashes[] = {4, 2};
            cairo_set_dash(m_cr, dashes, 2, 0);
            cairo_move_to(m_cr, bx, by + 5.5);
            cairo_line_to(m_cr, bx + 14, by + 5.5);
            SetColor(m_cr, kAverageColor);
            cairo_set_line_width(m_cr, 1.5);
            cairo_stroke(m_cr);
            cairo_set_dash(m_cr, nullptr, 0, 0);
        });
        entry(plot_words::kPeak, [&](double bx, double by) {
            cairo_move_to(m_cr, bx + 6, by + 10);
            cairo_line_to(m_cr, bx, by);
            cairo_line_to(m_cr, bx + 12, by);
            cairo_close_path(m_cr);
            SetColor(m_cr, kPeakColor);
            cairo_fill(m_cr);
        });
        m_legendEnd = x;
    }

    void DrawStrip()
    {
        const PlotSummary& s = m_model.summary;
        std::string strip;
        const auto item = [&strip](const std::string& text) { strip += (strip.empty() ? "" : "    ") + text; };
        if (s.averageKbps) item(std::string(plot_words::kAverage) + " " + GroupedRounded(*s.averageKbps, 3) + " " + plot_words::kKbps);
        if (s.peakKbps)
            item(std::string(plot_words::kPeak) + " " + GroupedRounded(*s.peakKbps, 3) + " " + plot_words::kKbps + "（" +
                 plot_words::kFrames + " " + GroupedDigits(s.peakFirstFrame) + "〜）");
        if (s.gopCount > 0)
            item("GOP " + std::string(plot_words::kMin) + " " + GroupedDigits(s.gopMin) + " / " + plot_words::kAverage +
                 " " + GroupedRounded(s.gopAverage, 3) + " / " + plot_words::kMax + " " + GroupedDigits(s.gopMax));
        item(std::string(plot_words::kKeyFrame) + " " + GroupedDigits(s.keyFrames));
        item(std::string(plot_words::kEmptyFrame) + " " + GroupedDigits(s.emptyFrames));
        cairo_set_font_size(m_cr, kLabelFont);
        SetColor(m_cr, kInkColor);
        Text(m_cr, strip, m_area.left, m_height - 8, Align::Left);
    }

    // A note goes at the end of the legend's row, clear of the bars.
    void Note(const char* text)
    {
        cairo_set_font_size(m_cr, kLabelFont);
        SetColor(m_cr, kPeakColor);
        Text(m_cr, text, m_legendEnd, kLegendTop + 9, Align::Left);
    }

    cairo_t* m_cr;
    const PlotModel& m_model;
    PlotView m_view;
    int m_width, m_height;
    PlotArea m_area;
    double m_framesPerColumn;
    double m_legendEnd;
    double m_valueTop = 1, m_rateTop = 1;
};

}  // namespace

PlotArea PlotAreaFor(int width, int height)
{
    PlotArea area;
    area.left = kSideMargin;
    area.top = kTopMargin;
    area.width = std::max(1.0, std::floor(width - 2 * kSideMargin));
    area.height = std::max(1.0, std::floor(height - kTopMargin - kBottomMargin));
    return area;
}

void PaintPlot(cairo_t* cr, const PlotModel& model, const PlotView& view, int width, int height)
{
    Painter(cr, model, view, width, height).Paint();
}

std::optional<PlotHit> HitTest(const PlotModel& model, const PlotView& view, int width, int height, double x,
                               double y)
{
    const PlotArea area = PlotAreaFor(width, height);
    if (x < area.left || x >= area.Right() || y < area.top || y >= area.Bottom() || model.frames.Count() == 0)
        return std::nullopt;
    const double framesPerColumn = view.Frames() / area.width;
    // The frames under the pointer: its column's when decimated, else one.
    uint32_t first, end;
    if (framesPerColumn >= 1) {
        const double column = std::floor(x - area.left);
        first = FloorFrame(view.first + column * framesPerColumn);
        end = std::max(first + 1, FloorFrame(view.first + (column + 1) * framesPerColumn));
    } else {
        first = FloorFrame(view.first + (x - area.left) * framesPerColumn);
        end = first + 1;
    }
    end = std::min(end, model.frames.Count());
    if (first >= end) return std::nullopt;
    if (view.kind == PlotKind::Frames) {
        // The tallest bar is the one the column shows.
        const uint32_t tallest = model.frames.Span(first, end).maxBytes;
        for (uint32_t f = first; f < end; ++f)
            if (model.frames.Bytes(f) == tallest) return PlotHit{view.kind, f};
        return std::nullopt;
    }
    const GroupSeries& groups = view.kind == PlotKind::Seconds ? model.seconds : model.gops;
    uint32_t from = 0, to = 0;
    groups.BarsOver(first, end, from, to);
    const GroupPeak peak = groups.Peak(from, to);
    if (peak.Empty()) return std::nullopt;
    return PlotHit{view.kind, peak.bar};
}

std::string DescribeHit(const PlotModel& model, const PlotHit& hit)
{
    const TimeBase& timeBase = model.source.timeBase;
    const bool hasRate = model.source.HasRate();
    std::string text;
    if (hit.kind == PlotKind::Frames) {
        const uint32_t f = hit.index;
        text = std::string(plot_words::kFrames) + " " + GroupedDigits(f);
        if (hasRate) text += "   " + StreamClock(f, timeBase);
        text += "   " + GroupedDigits(model.frames.Bytes(f)) + " B   ";
        text += model.frames.Key(f) ? plot_words::kKey : plot_words::kNotKey;
        if (hasRate)
            text += "   " + std::string(plot_words::kSlidingRate) + " " +
                    GroupedRounded(*model.WindowKbps(model.frames.WindowBytes(f)), 3) + " " + plot_words::kKbps;
        return text;
    }
    const GroupSeries& groups = hit.kind == PlotKind::Seconds ? model.seconds : model.gops;
    const GroupBar& bar = groups.Bar(hit.index);
    const uint32_t last = bar.firstFrame + bar.frames - 1;
    text = (hit.kind == PlotKind::Gops ? "GOP " : "") + std::string(plot_words::kFrames) + " " +
           GroupedDigits(bar.firstFrame) + "〜" + GroupedDigits(last);
    text += "   " + std::string(plot_words::kLength) + " " + GroupedDigits(bar.frames) + " " + plot_words::kFrames;
    if (hasRate) {
        text += "   " + StreamClock(bar.firstFrame, timeBase) + "〜" + StreamClock(bar.firstFrame + bar.ticks, timeBase);
        if (const auto kbps = KbpsOf(bar.bytes, bar.ticks, timeBase))
            text += "   " + GroupedRounded(*kbps, 3) + " " + plot_words::kKbps;
    }
    text += "   " + GroupedDigits(bar.bytes) + " B";
    return text;
}
