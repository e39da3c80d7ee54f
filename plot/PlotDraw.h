#pragma once

#include "plot/PlotStyle.h"

#include <cairo.h>

#include <string>

// The few Cairo strokes every part of the graph uses: a colour, text placed by
// one of its ends or its middle, text on a paper box.

enum class Align { Left, Center, Right };

// A rectangle in surface pixels, for keeping labels apart.
struct PlotBox {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool Overlaps(const PlotBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

void SetColor(cairo_t* cr, const PlotColor& color);
double TextWidth(cairo_t* cr, const std::string& text);
void Text(cairo_t* cr, const std::string& text, double x, double baseline, Align align);
// The paper box of a label written as Text would write it.
PlotBox LabelBox(cairo_t* cr, const std::string& text, double x, double baseline, Align align);
// Text on an opaque paper box, readable over bars and lines.
void BoxedText(cairo_t* cr, const std::string& text, double x, double baseline, Align align, const PlotColor& ink);
