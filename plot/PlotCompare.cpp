/*
 * Overlays each compared file's bitrate line on the main graph's time axis and lists every file's
 * average and peak in a boxed legend. The legend gives row 0 to the main file and its first
 * colour. Compared file i takes colour i + 1 in both its line and its row, so the two match.
 * DrawLine finds each column's frames in the other file by their start times.
 */
#include "plot/PlotCompare.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRoundedDecimals = 3;

// One file's line: each pixel column's mean window bitrate, of the frames
// that start there on the graph's time axis. A column's time span is found
// in the other file's frames by search and its mean from their summaries:
// O(columns × log frames), however long either file is.
void DrawLine(cairo_t* cr, const PlotGeometry& geometry, const PlotModel& other, const PlotColor& color)
{
    const PlotModel& main = geometry.Model();
    const PlotArea& area = geometry.Area();
    // WindowKbps(1) is the rate one byte of window makes, and it scales window means to kbps.
    // Without it, without time on the main file, or without frames in the other file, no line is
    // drawn.
    const auto kbpsPerByte = other.WindowKbps(1);
    if (!kbpsPerByte || !main.source.HasRate() || other.frames.Count() == 0)
        return;
    const double perByte = ValueOf(*kbpsPerByte);
    const double otherTicksPerSecond = 1 / other.SecondsPerTick();
    // The other file's first frame that starts at or after a frame position
    // of the graph.
    const auto firstFrameFrom = [&](double position) {
        // Rounding up counts a frame that starts exactly at the position as the column's first.
        // Times past the tick range give the frame count, an empty tail.
        const double ticks = std::ceil(geometry.SecondsAt(position) * otherTicksPerSecond);
        return ticks >= static_cast<double>(UINT64_MAX) ? other.frames.Count()
                                                        : other.frames.FrameAtOrAfter(static_cast<uint64_t>(ticks));
    };
    const double first = geometry.View().first;
    const double perColumn = geometry.FramesPerColumn();
    cairo_new_path(cr);
    // Each column is [start, next column's start), so every frame falls in exactly one column.
    uint32_t columnFirst = firstFrameFrom(first);
    for (int c = 0; c < geometry.Columns(); ++c) {
        const uint32_t columnEnd = firstFrameFrom(first + (c + 1) * perColumn);
        // Columns where no frame starts add no point, and the line joins straight across them.
        if (columnEnd > columnFirst)
            cairo_line_to(cr, area.left + c + 0.5,
                          geometry.RateY(perByte * other.frames.WindowMean(columnFirst, columnEnd)));
        // Keeps the start from going back, so a column never counts frames twice.
        columnFirst = std::max(columnFirst, columnEnd);
    }
    SetColor(cr, color);
    cairo_set_line_width(cr, kRateLineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

std::string FigureText(const char* name, const std::optional<Fraction>& kbps, const PlotWords& words)
{
    // A missing figure shows a dash instead of a number.
    return std::string(name) + " " + (kbps ? GroupedRounded(*kbps, kRoundedDecimals) + " " + words.kbps : "–");
}

} // namespace

void DrawComparedLines(cairo_t* cr, const PlotGeometry& geometry)
{
    const PlotArea& area = geometry.Area();
    const auto& compared = geometry.Model().compared;
    cairo_save(cr);
    cairo_rectangle(cr, area.left, area.top, area.width, area.height);
    cairo_clip(cr);
    for (size_t i = 0; i < compared.size(); ++i)
        DrawLine(cr, geometry, *compared[i], kComparedColors[(i + 1) % std::size(kComparedColors)]);
    cairo_restore(cr);
}

void DrawCompareLegend(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words)
{
    const PlotModel& main = geometry.Model();
    if (main.compared.empty())
        return;
    // The main file comes first, matching colour 0.
    std::vector<const PlotModel*> models{&main};
    for (const auto& other : main.compared)
        models.push_back(other.get());

    cairo_save(cr);
    cairo_set_font_size(cr, kLabelFont);
    struct Row {
        std::string name, figures;
    };
    std::vector<Row> rows;
    double nameWidth = 0, figuresWidth = 0;
    for (const PlotModel* model : models) {
        const PlotSummary& s = model->summary;
        Row row{model->source.name,
                FigureText(words.average, s.averageKbps, words) + "   " + FigureText(words.peak, s.peakKbps, words)};
        nameWidth = std::max(nameWidth, TextWidth(cr, row.name));
        figuresWidth = std::max(figuresWidth, TextWidth(cr, row.figures));
        rows.push_back(std::move(row));
    }
    const PlotArea& area = geometry.Area();
    const double left = area.left + kCompareBoxInset, top = area.top + kCompareBoxInset;
    // The widest name sets where the figures start, so every row's figures line up in one column.
    const double width = kSwatchToText + nameWidth + kCompareFigureGap + figuresWidth + 2 * kLabelPadding;
    cairo_rectangle(cr, left, top, width, static_cast<double>(rows.size()) * kCompareRowHeight + 2 * kLabelPadding);
    SetColor(cr, kPaperColor);
    cairo_fill_preserve(cr);
    SetColor(cr, kGridColor);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double x = left + kLabelPadding;
        const double rowTop = top + kLabelPadding + static_cast<double>(i) * kCompareRowHeight;
        const double middle = rowTop + kSwatchHeight / 2 + 0.5;
        cairo_move_to(cr, x, middle);
        cairo_line_to(cr, x + kSwatchWidth, middle);
        // Colours repeat once rows outnumber them.
        SetColor(cr, kComparedColors[i % std::size(kComparedColors)]);
        cairo_set_line_width(cr, kAverageLineWidth);
        cairo_stroke(cr);
        SetColor(cr, kInkColor);
        Text(cr, rows[i].name, x + kSwatchToText, rowTop + kSwatchTextBaseline + 1, Align::Left);
        Text(cr, rows[i].figures, x + kSwatchToText + nameWidth + kCompareFigureGap, rowTop + kSwatchTextBaseline + 1,
             Align::Left);
    }
    cairo_restore(cr);
}
