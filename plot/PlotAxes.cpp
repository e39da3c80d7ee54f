/*
 * Draws the plot's border and its axes with cairo. The value and rate axes share VerticalTicks,
 * which spaces round values by NiceStep from the area's height and draws gridlines only on the
 * left axis. The time axis chooses a clock step when the stream has time, or a frame-number step
 * when it has none. It maps each tick's time to a frame position through the model, places the
 * tick on the frame axis, and labels a time row and, below it, a frame row.
 */
#include "plot/PlotAxes.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// 1, 2 or 5 times a power of ten, at least rough.
double NiceStep(double rough)
{
    // The negated test also catches zero, negatives and NaN, which log10 cannot take.
    if (!(rough > 0))
        return 1;
    // For example, rough 37 gives power 10. 10 and 20 fall short and 50 is returned. The tiny
    // tolerance keeps a rough of exactly 20, computed a hair above, from jumping to 50.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

int DecimalsFor(double step)
{
    // For example, step 0.05 gives ceil(1.30) = 2 decimals. Step 0.1 gives ceil(1 − 1e-9) = 1,
    // where the tolerance keeps rounding from asking for 2.
    return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// A time step in seconds from the ones a reader expects on a clock.
double TimeStep(double rough)
{
    // Values under a second use decimal steps, and values up to two hours use these. Above that,
    // hours are stepped decimally: rough 10000 s is 2.78 h, which rounds to 5 h, or 18000 s.
    static constexpr std::array<double, 14> kClockSteps{1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    if (rough < 1)
        return NiceStep(rough);
    for (double step : kClockSteps)
        if (step >= rough)
            return step;
    return NiceStep(rough / 3600) * 3600;
}

struct AxisUnit {
    double divisor;
    const char* name;
};

AxisUnit AxisUnitFor(double largest)
{
    // A unit is chosen only when at least ten of it fit, so the top label keeps two digits or
    // more. For example, 25000 bytes show as 25 KB.
    if (largest >= 10'000'000)
        return {1'000'000, "MB"};
    if (largest >= 10'000)
        return {1'000, "KB"};
    return {1, "B"};
}

// Ticks at round values from 0 to top on a vertical axis; gridlines across.
void VerticalTicks(cairo_t* cr, const PlotArea& area, double top, double divisor, bool left, const char* title)
{
    // Aims at one tick per kMinSizeTickSpacing pixels, with at least two intervals. For example,
    // at 300 pixels and a spacing of 40, 7.5 ticks over a top of 1000 give rough 133 and step 200.
    const double step = NiceStep(top / std::max(2.0, area.height / kMinSizeTickSpacing));
    const int decimals = DecimalsFor(step / divisor);
    cairo_set_font_size(cr, kLabelFont);
    cairo_set_line_width(cr, 1);
    const double edge = left ? area.left : area.Right();
    // Repeated addition can leave the top value a hair above top, and the tolerance keeps its
    // tick.
    for (double value = 0; value <= top * (1 + 1e-9); value += step) {
        // Rounding and then adding half a pixel centres the 1-pixel line on a pixel row, so it
        // stays sharp.
        const double y = std::round(area.Bottom() - value / top * area.height) + 0.5;
        // Only the left axis draws gridlines, so the right axis adds ticks without a second grid.
        if (left) {
            SetColor(cr, kGridColor);
            cairo_move_to(cr, area.left, y);
            cairo_line_to(cr, area.Right(), y);
            cairo_stroke(cr);
        }
        SetColor(cr, kInkColor);
        cairo_move_to(cr, edge, y);
        cairo_line_to(cr, left ? edge - kTickLength : edge + kTickLength, y);
        cairo_stroke(cr);
        Text(cr, TrimmedDecimal(value / divisor, decimals), left ? edge - kTickLabelGap : edge + kTickLabelGap,
             y + kTickLabelRaise, left ? Align::Right : Align::Left);
    }
    SetColor(cr, kFaintInkColor);
    Text(cr, title, edge, area.top - kAxisTitleRaise, left ? Align::Right : Align::Left);
}

} // namespace

void DrawBorder(cairo_t* cr, const PlotGeometry& geometry)
{
    const PlotArea& area = geometry.Area();
    SetColor(cr, kInkColor);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, area.left - 0.5, area.top - 0.5, area.width + 1, area.height + 1);
    cairo_stroke(cr);
}

void DrawValueAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
{
    // Bar views plot bitrates already in kbps. The frames view plots byte sizes scaled to B, KB or
    // MB.
    if (geometry.View().kind != PlotKind::Frames) {
        VerticalTicks(cr, geometry.Area(), geometry.ValueTop(), 1, true, words.kbps);
        return;
    }
    const AxisUnit unit = AxisUnitFor(geometry.ValueTop());
    VerticalTicks(cr, geometry.Area(), geometry.ValueTop(), unit.divisor, true, unit.name);
}

void DrawRateAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
{
    VerticalTicks(cr, geometry.Area(), geometry.RateTop(), 1, false, words.kbps);
}

void DrawTimeAxis(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
{
    const PlotArea& area = geometry.Area();
    const PlotView& view = geometry.View();
    // The streams view counts the file's seconds: times alone, no frames.
    const bool stack = view.kind == PlotKind::Streams;
    const bool hasRate = stack || geometry.HasRate();
    const bool frameRow = hasRate && !stack;
    cairo_set_font_size(cr, kLabelFont);
    cairo_set_line_width(cr, 1);
    const double timeBaseline = area.Bottom() + kEmptyMarkHeight + kTimeBaseline;
    const double frameBaseline = timeBaseline + kFrameBaseline;
    const double spacingColumns = hasRate ? kMinTimeTickSpacing : kMinFrameTickSpacing;
    const double roughFrames = spacingColumns * geometry.FramesPerColumn();
    const double secondsPerTick = geometry.Model().SecondsPerTick();
    // Ticks at round times with the frame shown at each, or at round frame
    // numbers when the stream has no time. Frames may last unequally long, so
    // times map to frames through the frames' own start times.
    const double viewSeconds = geometry.SecondsAt(view.end) - geometry.SecondsAt(view.first);
    // Converts the tick spacing in frames into seconds at the view's average frame duration. For
    // example, 500 frames over 20 s and roughFrames 50 give 2 s.
    const double roughSeconds = view.end > view.first ? viewSeconds * roughFrames / (view.end - view.first) : 1;
    // Frame numbers are whole, so a frame step is never below 1.
    const double step = hasRate ? TimeStep(roughSeconds) : std::max(1.0, NiceStep(roughFrames));
    // Units are the stream's own seconds or frame numbers, counted from
    // where a range of it starts.
    const PlotSource& source = geometry.Model().source;
    const double unitOffset = stack     ? 0
                              : hasRate ? static_cast<double>(source.startTicks) * secondsPerTick
                                        : source.firstFrame;
    const auto frameOf = [&](double unit) {
        if (stack)
            return unit;
        return hasRate ? geometry.Model().FramePositionAt((unit - unitOffset) / secondsPerTick) : unit - unitOffset;
    };
    // The first tick is the first multiple of step at or after the view's start. The tolerance
    // keeps an exact multiple from moving one step on.
    const double firstUnit =
        std::ceil(((hasRate ? geometry.SecondsAt(view.first) : view.first) + unitOffset) / step - 1e-9) * step;
    // With time, ticks stop at the stream's end time, which keeps them off a range past its last
    // frame.
    const double lastUnit =
        stack ? view.end : (hasRate ? static_cast<double>(source.endTicks) * secondsPerTick : view.end) + unitOffset;
    const int decimals = DecimalsFor(step);
    const UnitWords& units = UnitsOf(words, source.Video());
    const char* timeName = hasRate ? words.time : units.number;
    SetColor(cr, kFaintInkColor);
    Text(cr, timeName, kNameInset, timeBaseline, Align::Left);
    if (frameRow)
        Text(cr, units.one, kNameInset, frameBaseline, Align::Left);
    // Labels start right of the names.
    const double clear =
        kNameInset + std::max(TextWidth(cr, timeName), frameRow ? TextWidth(cr, units.one) : 0) + kNameGap;
    const auto label = [&](const std::string& text, double x, double baseline) {
        // A label whose left half would reach into the names is dropped, but its tick mark is
        // still drawn.
        if (x - TextWidth(cr, text) / 2 >= clear)
            Text(cr, text, x, baseline, Align::Center);
    };
    // Ticks end at the last unit or where the tick's frame passes the view's end, whichever comes
    // first.
    for (double unit = firstUnit; unit <= lastUnit + 1e-9 && frameOf(unit) <= view.end + 1e-9; unit += step) {
        const double frame = frameOf(unit);
        const double x = std::round(geometry.X(frame)) + 0.5;
        SetColor(cr, kInkColor);
        cairo_move_to(cr, x, area.Bottom());
        cairo_line_to(cr, x, area.Bottom() + kTickLength);
        cairo_stroke(cr);
        // The small nudge keeps a position a hair below a whole frame from naming the frame before
        // it.
        const std::string frameText = GroupedDigits(source.firstFrame + FloorFrame(frame + 1e-6));
        if (hasRate)
            label(ClockTime(unit, decimals), x, timeBaseline);
        else
            label(frameText, x, timeBaseline);
        if (frameRow) {
            SetColor(cr, kFaintInkColor);
            label(frameText, x, frameBaseline);
        }
    }
}
