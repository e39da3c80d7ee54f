/*
 * PaintPlot paints one whole picture onto a cairo context: it takes the graph's height left above
 * the buffer strip, builds the geometry from it, paints the paper and the plot area, then hands
 * the streams view to PaintStack or draws the frame-based views itself. Cairo paints in call
 * order, so the axes and bars come before the border, and the legend, strip and notes come last to
 * sit on top. PlotChrome shares the same context, geometry and words for the title, legend, notes
 * and strip. Each return path restores the state saved at the start.
 */
#include "plot/PlotPainter.h"

#include "plot/PlotAxes.h"
#include "plot/PlotBufferStrip.h"
#include "plot/PlotChrome.h"
#include "plot/PlotCompare.h"
#include "plot/PlotLayout.h"
#include "plot/PlotDraw.h"
#include "plot/PlotFont.h"
#include "plot/PlotMarks.h"
#include "plot/PlotStack.h"

namespace {

// Gives the plotting area its own pale fill, so it stands apart from the white paper painted just
// before.
void FillArea(cairo_t* cr, const PlotArea& area)
{
    cairo_rectangle(cr, area.left, area.top, area.width, area.height);
    SetColor(cr, kAreaColor);
    cairo_fill(cr);
}

// The file's streams stacked second by second: no bitrate line, no buffer,
// no compared files, which belong to the stream.
void PaintStack(cairo_t* cr, const PlotGeometry& geometry, PlotChrome& chrome, const PlotWords& words)
{
    chrome.DrawTitle();
    const StreamStack* stack = geometry.Model().stack.get();
    // With no stack, no seconds or an empty span there is nothing to scale the axes by, so only
    // the title, the note and the border are drawn.
    if (!stack || stack->Seconds() == 0 || geometry.View().Frames() <= 0) {
        chrome.DrawNote(words.noStreams);
        DrawBorder(cr, geometry);
        return;
    }
    DrawValueAxis(cr, geometry, words);
    DrawStackBars(cr, geometry);
    DrawBorder(cr, geometry);
    DrawTimeAxis(cr, geometry, words);
    chrome.DrawLegend();
    chrome.DrawStrip();
}

} // namespace

void PaintPlot(cairo_t* cr, const PlotModel& model, const PlotView& view, int width, int height, PlotLanguage language)
{
    // The --vbv strip takes the picture's bottom; the graph keeps the rest.
    const int graphHeight = GraphHeight(model, view.kind, height);
    // The geometry is sized by graphHeight rather than height; DrawBufferStrip is later given
    // graphHeight so that it starts below the graph.
    const PlotGeometry geometry(model, view, width, graphHeight);
    const PlotWords& words = PlotWordsFor(language);
    // Paired with a cairo_restore on every return path, so the font and colour set here do not
    // leak to the caller.
    cairo_save(cr);
    cairo_set_font_face(cr, PlotFontFace());
    SetColor(cr, kPaperColor);
    cairo_paint(cr);
    FillArea(cr, geometry.Area());

    PlotChrome chrome(cr, geometry, words);
    if (view.kind == PlotKind::Streams) {
        PaintStack(cr, geometry, chrome, words);
        cairo_restore(cr);
        return;
    }
    chrome.DrawTitle();
    // An empty stream or span gets a note naming what is missing, frames for a video source or
    // packets otherwise, and is drawn with no axes.
    if (model.frames.Count() == 0 || view.Frames() <= 0) {
        chrome.DrawNote(UnitsOf(words, model.source.Video()).none);
        chrome.DrawShortfall();
        DrawBorder(cr, geometry);
        cairo_restore(cr);
        return;
    }
    DrawValueAxis(cr, geometry, words);
    DrawMarks(cr, geometry, words);
    // The compared files' lines need a frame rate, so each rate-dependent step below tests
    // HasRate.
    if (geometry.HasRate())
        DrawComparedLines(cr, geometry);
    if (view.kind == PlotKind::Frames && geometry.HasRate())
        DrawRateAxis(cr, geometry, words);
    DrawBorder(cr, geometry);
    DrawTimeAxis(cr, geometry, words);
    chrome.DrawLegend();
    chrome.DrawStrip();
    DrawBufferStrip(cr, geometry, words, graphHeight);
    if (geometry.HasRate())
        DrawCompareLegend(cr, geometry, words);
    chrome.DrawShortfall();
    // The notes come after everything else so that they are drawn over the bars and lines.
    if (view.kind == PlotKind::Gops && !model.source.GopsKnown())
        chrome.DrawNote(words.noGops);
    if (!geometry.HasRate())
        chrome.DrawNote(words.noRate);
    cairo_restore(cr);
}
