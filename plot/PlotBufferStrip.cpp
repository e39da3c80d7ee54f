/*
 * Draws the decoder-buffer strip under the plot: a framed box labelled 0% and 100%, a line of
 * fullness across the graph's columns, and triangles below the box where frames underflowed. It
 * draws frame by frame when frames are wide, and otherwise takes each column's lowest fullness
 * through Column. The strip's name carries the total underflow count and turns the underflow
 * colour when any occurred.
 */
#include "plot/PlotBufferStrip.h"

#include "plot/PlotDraw.h"
#include "plot/PlotLayout.h"
#include "plot/PlotText.h"

#include <algorithm>
#include <vector>

namespace {

// The lowest fullness of the frames [first, end) and whether one underflowed:
// the side of the buffer that matters.
struct ColumnBuffer {
    // Fullness starts at 1, full, so taking the minimum finds the lowest. any stays false when no
    // frame of the column lies inside the series, and the caller skips such columns.
    float least = 1;
    bool underflow = false;
    bool any = false;
};

ColumnBuffer Column(const BufferSeries& buffer, uint32_t first, uint32_t end)
{
    ColumnBuffer column;
    // Columns past the series' last frame are cut to its size.
    end = std::min<uint32_t>(end, static_cast<uint32_t>(buffer.fullness.size()));
    for (uint32_t f = first; f < end; ++f) {
        column.least = std::min(column.least, buffer.fullness[f]);
        column.any = true;
    }
    column.underflow = buffer.UnderflowsIn(first, end) > 0;
    return column;
}

// Builds a triangle path with its tip at (x, y), opening downward. It adds to the current path so
// all marks are filled at once.
void UnderflowMark(cairo_t* cr, double x, double y)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - kUnderflowMarkHalfWidth, y + kUnderflowMarkHeight);
    cairo_line_to(cr, x + kUnderflowMarkHalfWidth, y + kUnderflowMarkHeight);
    cairo_close_path(cr);
}

} // namespace

void DrawBufferStrip(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words, double top)
{
    const auto& buffer = geometry.Model().buffer;
    if (!buffer)
        return;
    const PlotArea& area = geometry.Area();
    // The height has a floor of one pixel so the box never collapses when the layout constants
    // leave no room.
    const PlotArea box{area.left, top + kBufferStripGap, area.width,
                       std::max(1.0, kBufferStripHeight - kBufferStripGap - kBufferStripBottom)};
    // Part 0 maps to the box's bottom and 1 to its top.
    const auto y = [&](double part) { return box.Bottom() - part * box.height; };

    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top, box.width, box.height);
    SetColor(cr, kAreaColor);
    cairo_fill_preserve(cr);
    SetColor(cr, kInkColor);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_font_size(cr, kLabelFont);
    SetColor(cr, kFaintInkColor);
    Text(cr, "100%", box.left - kTickLabelGap, box.top + kTickLabelRaise, Align::Right);
    Text(cr, "0%", box.left - kTickLabelGap, box.Bottom() + kTickLabelRaise, Align::Right);

    // The line: frame by frame when a frame is wider than a pixel, else each
    // column's lowest; the underflows under the box.
    cairo_rectangle(cr, box.left, box.top, box.width, box.height + kBufferStripBottom);
    // The clip reaches kBufferStripBottom below the box, so the marks drawn under it stay visible.
    cairo_clip(cr);
    // Drops the clip's rectangle, so the first line_to starts the line, as cairo does on an empty
    // path.
    cairo_new_path(cr);
    std::vector<double> marks;
    // Each frame is plotted at its centre, with no column summary.
    if (!geometry.Decimated()) {
        for (uint32_t f = geometry.VisibleFirst(); f < geometry.VisibleEnd(); ++f) {
            const double x = geometry.X(f + 0.5);
            cairo_line_to(cr, x, y(buffer->fullness[f]));
            if (buffer->UnderflowsIn(f, f + 1) > 0)
                marks.push_back(x);
        }
    } else {
        // One point for each pixel column, at the column's centre.
        for (int c = 0; c < geometry.Columns(); ++c) {
            const ColumnBuffer column = Column(*buffer, geometry.ColumnFirst(c), geometry.ColumnEnd(c));
            if (!column.any)
                continue;
            const double x = area.left + c + 0.5;
            cairo_line_to(cr, x, y(column.least));
            if (column.underflow)
                marks.push_back(x);
        }
    }
    SetColor(cr, kBufferColor);
    cairo_set_line_width(cr, kRateLineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Stroke cleared the path, so the marks build a fresh one that a single fill paints.
    for (const double x : marks)
        UnderflowMark(cr, x, box.Bottom() + 1);
    SetColor(cr, kUnderflowColor);
    cairo_fill(cr);
    cairo_reset_clip(cr);

    // Counts every underflow of the buffer, including those outside the visible range.
    const auto underflows = static_cast<uint32_t>(buffer->underflows.size());
    const std::string name =
        std::string(words.bufferFullness) + "   " + words.underflows.With(GroupedDigits(underflows));
    // On paper: a full buffer's line runs along the box's top, through the name.
    BoxedText(cr, name, box.left + kBufferNameInset, box.top + kBufferNameBaseline, Align::Left,
              underflows > 0 ? kUnderflowColor : kInkColor);
    cairo_restore(cr);
}
