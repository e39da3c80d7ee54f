#pragma once

#include "plot/PlotGeometry.h"
#include "plot/PlotStyle.h"
#include "plot/PlotWords.h"

#include <cairo.h>

#include <string>
#include <vector>

// What surrounds the plot: the title, the legend with any note after it, and
// the statistics strip. Legend and strip flow into a second row when the
// picture is narrow.
class PlotChrome {
public:
    PlotChrome(cairo_t* cr, const PlotGeometry& geometry, const PlotWords& words);

    void DrawTitle();
    void DrawLegend();
    // A note goes after the legend, clear of the bars.
    void DrawNote(const std::string& text);
    // What the file lacks: that it is cut short, holds fewer frames than its
    // headers promise, or cannot tell its key frames.
    void DrawShortfall();
    void DrawStrip();

private:
    // Moves the flow to a new row when an entry this wide does not fit.
    void MakeRoom(double width);
    template <class Swatch>
    void Entry(const std::string& text, const Swatch& swatch);
    void BoxEntry(const std::string& text, const PlotColor& color);
    // The legend's entries for the frames that are not key frames.
    void DrawOtherFramesLegend();
    // The streams view's: the file's title, a legend entry a part, the
    // parts' averages and the highest second.
    void DrawStackTitle();
    void DrawStackLegend();
    void DrawStackStrip();
    void DrawStripItems(const std::vector<std::string>& items);
    std::string BarsName() const;
    // Frames or packets, as the stream's kind has them.
    const UnitWords& Units() const;

    cairo_t* m_cr;
    const PlotGeometry& m_geometry;
    const PlotWords& m_words;
    double m_x; // where the legend's next entry starts
    int m_row = 0;
};
