/*
 * Draws what surrounds the plot with cairo: the title, the legend with its notes, and the
 * statistics strip. The streams view hands all three to its stack variants. Legend entries and
 * notes share one flow position, m_x and m_row, which MakeRoom wraps to a new row. Notes drawn
 * after DrawLegend therefore follow its entries on the same rows. The strip lays out its items
 * separately through DrawStripItems, with its own row count, under the plot area.
 */
#include "plot/PlotChrome.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"
#include "plot/PlotStack.h"
#include "plot/PlotText.h"
#include "plot/StreamLabel.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* kTitleGap = "   ";
constexpr int kRoundedDecimals = 3;

} // namespace

PlotChrome::PlotChrome(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
    : m_cr(cr), m_geometry(geometry), m_words(words), m_x(geometry.Area().left)
{
}

void PlotChrome::DrawTitle()
{
    if (m_geometry.View().kind == PlotKind::Streams) {
        DrawStackTitle();
        return;
    }
    const PlotModel& model = m_geometry.Model();
    const PlotSource& source = model.source;
    std::string title = source.name;
    if (source.Video()) {
        // A video title adds its size, its frame rate at up to three decimals when known, and its
        // codec when named.
        title += kTitleGap + std::to_string(source.width) + "×" + std::to_string(source.height);
        if (source.frameRate)
            title += kTitleGap + TrimmedDecimal(ValueOf(*source.frameRate), 3) + " " + m_words.fps;
        if (!source.codec.empty())
            title += kTitleGap + source.codec;
    } else {
        // The stream's kind first: its packets are no frames.
        const StreamDescription stream{source.kind, 0, source.codec, 0, 0, source.sampleRate, source.channels};
        // Other streams name their kind and then the format StreamFormat builds from the
        // description, when that is not empty.
        title += kTitleGap + std::string(KindWord(m_words, source.kind));
        if (const std::string format = StreamFormat(m_words, stream); !format.empty())
            title += kTitleGap + format;
    }
    // The count is always shown, while the duration needs a time base.
    title += kTitleGap + Units().count.With(GroupedDigits(model.frames.Count()));
    if (source.HasRate())
        title += kTitleGap + StreamClock(source.endTicks, source.timeBase);
    cairo_set_font_size(m_cr, kTitleFont);
    SetColor(m_cr, kInkColor);
    Text(m_cr, title, m_geometry.Area().left, kTitleBaseline, Align::Left);
}

void PlotChrome::MakeRoom(double width)
{
    const PlotArea& area = m_geometry.Area();
    // An entry wraps only when it is not first on its row, would pass the area's right edge, and a
    // row remains. On the last row, entries run past the edge instead.
    if (m_x > area.left && m_x + width > area.Right() && m_row + 1 < kLegendRows) {
        ++m_row;
        m_x = area.left;
    }
}

template <class Swatch>
void PlotChrome::Entry(const std::string& text, const Swatch& swatch)
{
    cairo_set_font_size(m_cr, kLabelFont);
    const double textWidth = TextWidth(m_cr, text);
    MakeRoom(kSwatchToText + textWidth);
    // Rows are spaced kLegendRowHeight apart from kLegendTop.
    const double y = kLegendTop + m_row * kLegendRowHeight;
    swatch(m_x, y);
    SetColor(m_cr, kInkColor);
    Text(m_cr, text, m_x + kSwatchToText, y + kSwatchTextBaseline, Align::Left);
    // The entry gap follows every entry, so the next one starts clear of this one's text.
    m_x += kSwatchToText + textWidth + kEntryGap;
}

void PlotChrome::BoxEntry(const std::string& text, const PlotColor& color)
{
    Entry(text, [&](double x, double y) {
        cairo_rectangle(m_cr, x, y, kSwatchWidth, kSwatchHeight);
        SetColor(m_cr, color);
        cairo_fill(m_cr);
    });
}

std::string PlotChrome::BarsName() const
{
    const PlotModel& model = m_geometry.Model();
    // The GOP view's bars have a fixed name. The seconds view's bars are named from their
    // grouping: a count of frames, or seconds from a fraction.
    if (m_geometry.View().kind == PlotKind::Gops)
        return m_words.gopBars;
    const Grouping& bars = model.secondsBars;
    if (bars.kind == Grouping::Kind::Frames)
        return m_words.frameBars.With(GroupedDigits(bars.frames));
    // A zero denominator shows 0 seconds rather than dividing by it.
    const double seconds =
        bars.secondsDen == 0 ? 0.0 : static_cast<double>(bars.secondsNum) / static_cast<double>(bars.secondsDen);
    return m_words.secondBars.With(TrimmedDecimal(seconds, kRoundedDecimals));
}

const UnitWords& PlotChrome::Units() const
{
    return UnitsOf(m_words, m_geometry.Model().source.Video());
}

void PlotChrome::DrawOtherFramesLegend()
{
    const FrameSeries& frames = m_geometry.Model().frames;
    // A stream without frame types gets a single entry for all its frames.
    if (!frames.Typed()) {
        BoxEntry(Units().plain, kFrameColor);
        return;
    }
    // Only the types the stream's frames have.
    const std::pair<FrameType, PlotColor> kinds[] = {{FrameType::I, kIFrameColor},
                                                     {FrameType::P, kPFrameColor},
                                                     {FrameType::B, kBFrameColor},
                                                     {FrameType::Unknown, kUntypedFrameColor}};
    // Entries follow the order I, P, B, unknown, skipping types no frame has.
    for (const auto& [type, color] : kinds)
        if (frames.OtherFramesOfType(type))
            BoxEntry(TypeWords(m_words, type).legend, color);
}

void PlotChrome::DrawLegend()
{
    if (m_geometry.View().kind == PlotKind::Streams) {
        DrawStackLegend();
        return;
    }
    // Half the swatch's height, plus half a pixel, puts the line on a pixel centre.
    const double middle = kSwatchHeight / 2 + 0.5;
    if (m_geometry.View().kind == PlotKind::Frames) {
        if (m_geometry.Model().source.Video())
            BoxEntry(m_words.keyFrame, kKeyColor);
        DrawOtherFramesLegend();
        // The empty-frame swatch is a thin strip at the swatch's bottom, as tall as the empty
        // mark.
        Entry(Units().empty, [&](double x, double y) {
            cairo_rectangle(m_cr, x, y + kSwatchHeight - kEmptyMarkHeight, kSwatchWidth, kEmptyMarkHeight);
            SetColor(m_cr, kEmptyColor);
            cairo_fill(m_cr);
        });
    } else if (m_geometry.View().kind == PlotKind::Seconds || m_geometry.Model().source.GopsKnown()) {
        BoxEntry(BarsName(), kGroupColor);
    }
    // The sliding rate, average and peak entries describe the rate line, so they appear only when
    // it is drawn.
    if (!m_geometry.HasRate())
        return;
    Entry(m_geometry.Model().RateName(m_words.slidingRate), [&](double x, double y) {
        cairo_move_to(m_cr, x, y + middle);
        cairo_line_to(m_cr, x + kSwatchWidth, y + middle);
        SetColor(m_cr, kRateColor);
        cairo_set_line_width(m_cr, kAverageLineWidth);
        cairo_stroke(m_cr);
    });
    Entry(m_words.average, [&](double x, double y) {
        const double dashes[] = {4, 2};
        // A dash of 4 on and 2 off. It is reset after the stroke so later lines are solid.
        cairo_set_dash(m_cr, dashes, 2, 0);
        cairo_move_to(m_cr, x, y + middle);
        cairo_line_to(m_cr, x + kSwatchWidth + 2, y + middle);
        SetColor(m_cr, kAverageColor);
        cairo_set_line_width(m_cr, kAverageLineWidth);
        cairo_stroke(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
    });
    Entry(m_words.peak, [&](double x, double y) {
        cairo_move_to(m_cr, x + kSwatchWidth / 2, y + kSwatchHeight);
        cairo_line_to(m_cr, x, y);
        cairo_line_to(m_cr, x + kSwatchWidth, y);
        cairo_close_path(m_cr);
        SetColor(m_cr, kPeakColor);
        cairo_fill(m_cr);
    });
}

void PlotChrome::DrawNote(const std::string& text)
{
    cairo_set_font_size(m_cr, kLabelFont);
    const double width = TextWidth(m_cr, text);
    // Notes wrap with the same flow as the legend, so they follow its last entry.
    MakeRoom(width);
    SetColor(m_cr, kPeakColor);
    Text(m_cr, text, m_x, kLegendTop + m_row * kLegendRowHeight + kSwatchTextBaseline, Align::Left);
    m_x += width + kEntryGap;
}

void PlotChrome::DrawShortfall()
{
    const PlotModel& model = m_geometry.Model();
    if (model.source.cut)
        DrawNote(m_words.cutFile);
    // Shown only when the headers promise more frames than were read.
    if (model.source.headerFrames > model.frames.Count())
        DrawNote(
            m_words.fewerFrames.With(GroupedDigits(model.source.headerFrames), GroupedDigits(model.frames.Count())));
    if (!model.source.keyFramesKnown)
        DrawNote(m_words.keyFramesUnknown);
}

void PlotChrome::DrawStrip()
{
    if (m_geometry.View().kind == PlotKind::Streams) {
        DrawStackStrip();
        return;
    }
    const PlotSummary& s = m_geometry.Model().summary;
    const PlotWords& w = m_words;
    const std::string kbps = std::string(" ") + w.kbps;
    std::vector<std::string> items;
    if (s.averageKbps)
        items.push_back(std::string(w.average) + " " + GroupedRounded(*s.averageKbps, kRoundedDecimals) + kbps);
    const PlotSource& source = m_geometry.Model().source;
    if (s.peakKbps)
        items.push_back(std::string(w.peak) + " " + GroupedRounded(*s.peakKbps, kRoundedDecimals) + kbps +
                        Units().peakFrom.With(GroupedDigits(source.firstFrame + s.peakFirstFrame)));
    // Without GOPs a single note stands in for the figures. With them, figures appear only when at
    // least one GOP was counted.
    if (!source.GopsKnown())
        items.push_back(w.noGopsFigure);
    else if (s.gopCount > 0)
        items.push_back(std::string(w.gop) + " " + w.min + " " + GroupedDigits(s.gopMin) + " / " + w.average + " " +
                        GroupedRounded(s.gopAverage, kRoundedDecimals) + " / " + w.max + " " + GroupedDigits(s.gopMax));
    if (source.Video())
        items.push_back(std::string(w.keyFrame) + " " + GroupedDigits(s.keyFrames));
    items.push_back(std::string(Units().empty) + " " + GroupedDigits(s.emptyFrames));
    DrawStripItems(items);
}

void PlotChrome::DrawStripItems(const std::vector<std::string>& items)
{
    cairo_set_font_size(m_cr, kLabelFont);
    SetColor(m_cr, kInkColor);
    const PlotArea& area = m_geometry.Area();
    // The strip may reach the picture's right edge less kNameInset, beyond the plot area.
    const double right = m_geometry.Width() - kNameInset;
    double x = area.left;
    int row = 0;
    for (const std::string& item : items) {
        const double width = TextWidth(m_cr, item);
        // The same wrapping rule as MakeRoom, with the strip's own row and kStripRows limit.
        if (x > area.left && x + width > right && row + 1 < kStripRows) {
            ++row;
            x = area.left;
        }
        Text(m_cr, item, x, area.Bottom() + kStripFirstBaseline + row * kStripRowHeight, Align::Left);
        x += width + kStripItemGap;
    }
}

void PlotChrome::DrawStackTitle()
{
    const PlotModel& model = m_geometry.Model();
    std::string title = model.source.name;
    // Without a stack, the title is the file's name alone.
    if (const StreamStack* stack = model.stack.get()) {
        title += kTitleGap + m_words.streamCount.With(GroupedDigits(stack->Streams().size()));
        title += kTitleGap + GroupedDigits(stack->FileBytes()) + " B";
        if (stack->Seconds() > 0)
            title += kTitleGap + StreamClock(stack->EndTicks(), stack->Clock());
    }
    cairo_set_font_size(m_cr, kTitleFont);
    SetColor(m_cr, kInkColor);
    Text(m_cr, title, m_geometry.Area().left, kTitleBaseline, Align::Left);
}

void PlotChrome::DrawStackLegend()
{
    const StreamStack* stack = m_geometry.Model().stack.get();
    // A stack with no seconds has nothing to average, so no legend.
    if (!stack || stack->Seconds() == 0)
        return;
    for (size_t part = 0; part < stack->Streams().size(); ++part)
        BoxEntry(StreamLabel(m_words, stack->Streams()[part]), StackPartColor(*stack, part));
    // The container's share comes after every stream.
    BoxEntry(m_words.container, StackPartColor(*stack, stack->ContainerPart()));
}

void PlotChrome::DrawStackStrip()
{
    const StreamStack* stack = m_geometry.Model().stack.get();
    if (!stack || stack->Seconds() == 0)
        return;
    const std::string kbps = std::string(" ") + m_words.kbps;
    const auto rate = [&](const std::string& name, const std::optional<Fraction>& value) {
        // A part with no average shows "-".
        return name + " " + (value ? GroupedRounded(*value, kRoundedDecimals) + kbps : std::string("-"));
    };
    // The first item is the word alone, heading the figures after it.
    std::vector<std::string> items{m_words.average};
    for (size_t part = 0; part < stack->Parts(); ++part)
        items.push_back(rate(StackPartName(m_words, *stack, part), stack->AverageKbps(part)));
    items.push_back(rate(m_words.total, stack->TotalAverageKbps()));
    if (const auto peak = stack->HighestSecond(0, stack->Seconds())) {
        // The second's index times the clock's rate gives its start in ticks. For example, second
        // 12 at rate 1000 starts at 12000, and it ends SecondTicks later.
        const uint64_t start = uint64_t{*peak} * stack->Clock().rate;
        items.push_back(rate(m_words.peak, stack->TotalKbps(*peak)) +
                        m_words.aside.With(StreamClock(start, stack->Clock()) + m_words.range +
                                           StreamClock(start + stack->SecondTicks(*peak), stack->Clock())));
    }
    DrawStripItems(items);
}
