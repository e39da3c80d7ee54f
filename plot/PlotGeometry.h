#pragma once

#include "plot/PlotModel.h"
#include "plot/PlotView.h"

#include <cstdint>
#include <utility>

// The rectangle of the bars, in surface pixels; its corners are whole pixels.
struct PlotArea {
    double left = 0, top = 0, width = 1, height = 1;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

PlotArea PlotAreaFor(int width, int height);
// The height the bars' graph of a view of this kind takes of a surface: all
// of it, less the buffer's strip at the bottom when the model has a buffer
// and the view is of the stream.
int GraphHeight(const PlotModel& model, PlotKind kind, int height);

uint32_t FloorFrame(double frame);
uint32_t CeilFrame(double frame);

// Where the view's frames and values land on a width × height surface: the
// plot area, the x of a frame, the frames of a pixel column, the y of a size
// or a bitrate. Painting and hit testing share it; it needs no Cairo.
class PlotGeometry {
public:
    PlotGeometry(const PlotModel& model, const PlotView& view, int width, int height);

    const PlotModel& Model() const { return m_model; }
    const PlotView& View() const { return m_view; }
    const PlotArea& Area() const { return m_area; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasRate() const { return m_model.source.HasRate(); }
    const GroupSeries& Groups() const { return m_view.kind == PlotKind::Seconds ? m_model.seconds : m_model.gops; }

    double FramesPerColumn() const { return m_framesPerColumn; }
    // A column holds a frame or more: columns are drawn from summaries.
    bool Decimated() const { return m_framesPerColumn >= 1; }
    int Columns() const { return static_cast<int>(m_area.width); }
    double X(double frame) const { return m_area.left + (frame - m_view.first) / m_framesPerColumn; }
    // The time at a frame position, in seconds from the first frame: frame f
    // at its start, a part of it that far into its duration. The streams
    // view's positions are seconds already.
    double SecondsAt(double frame) const;
    // Frames [first, end) that column c covers when decimated; every frame
    // falls in exactly one column.
    uint32_t ColumnFirst(int c) const { return FloorFrame(m_view.first + c * m_framesPerColumn); }
    uint32_t ColumnEnd(int c) const { return c + 1 == Columns() ? CeilFrame(m_view.end) : ColumnFirst(c + 1); }
    uint32_t VisibleFirst() const { return FloorFrame(m_view.first); }
    uint32_t VisibleEnd() const;
    // Pixel edges of a frame or bar that starts at first and runs frames long.
    std::pair<double, double> Edges(double first, double frames) const;

    // The top of the left axis: bytes in the frames view, kbit/s in the others.
    // The streams view's is its highest second's total, with room above it.
    double ValueTop() const { return m_valueTop; }
    // The top of the bitrate axis, in kbit/s.
    double RateTop() const { return m_rateTop; }
    double ValueY(double value) const;
    double RateY(double kbps) const;
    // The bitrate of a bitrate window of these bytes, for placing it.
    double Kbps(double windowBytes) const;

private:
    void ChooseScales();
    void ChooseStackScale();

    const PlotModel& m_model;
    PlotView m_view;
    int m_width, m_height;
    PlotArea m_area;
    double m_framesPerColumn;
    double m_valueTop = 1, m_rateTop = 1;
};
