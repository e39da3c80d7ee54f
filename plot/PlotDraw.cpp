/*
 * Wraps the Cairo calls that every part of the graph shares: setting a colour, measuring text,
 * placing text by its left end, right end or middle, and laying an opaque paper box under a label.
 * LabelBox and BoxedText place the string with the same LeftOf rule that Text uses, so a box found
 * for overlap checks matches what is drawn.
 */
#include "plot/PlotDraw.h"

#include "plot/PlotLayout.h"

void SetColor(cairo_t* cr, const PlotColor& color)
{
    cairo_set_source_rgb(cr, color.r, color.g, color.b);
}

double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance is how far the pen moves, so spaces count toward the width.
    return extents.x_advance;
}

namespace {

double LeftOf(double x, double width, Align align)
{
    // For example, width 40 at x 100 starts at 100 when Left, 60 when Right and 80 when Center.
    return align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
}

} // namespace

void Text(cairo_t* cr, const std::string& text, double x, double baseline, Align align)
{
    cairo_move_to(cr, LeftOf(x, TextWidth(cr, text), align), baseline);
    cairo_show_text(cr, text.c_str());
}

PlotBox LabelBox(cairo_t* cr, const std::string& text, double x, double baseline, Align align)
{
    const double width = TextWidth(cr, text);
    const double left = LeftOf(x, width, align);
    return {left - kLabelPadding, baseline - kLabelAscent, left + width + kLabelPadding, baseline + kLabelDescent};
}

void BoxedText(cairo_t* cr, const std::string& text, double x, double baseline, Align align, const PlotColor& ink)
{
    const PlotBox box = LabelBox(cr, text, x, baseline, align);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    SetColor(cr, kPaperColor);
    cairo_fill(cr);
    SetColor(cr, ink);
    Text(cr, text, x, baseline, align);
}
