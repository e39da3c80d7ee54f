#pragma once

// The graph's layout in pixels, named once. Above the bars: the title, then
// the legend in up to two rows; left of them the size axis, right of them the
// bitrate axis; below them the time and frame labels and the statistics strip
// in up to two rows. The margins hold all of it at the smallest size the
// window and the command line allow.

// The smallest picture the layout is made for.
inline constexpr int kPlotMinWidth = 640;
inline constexpr int kPlotMinHeight = 360;

inline constexpr double kTopMargin = 64;
inline constexpr double kBottomMargin = 72;
inline constexpr double kSideMargin = 76;

inline constexpr double kTitleFont = 15;
inline constexpr double kLabelFont = 11.5;
inline constexpr double kTitleBaseline = 20;

// Legend and notes: rows of entries, a swatch before each text.
inline constexpr double kLegendTop = 28;
inline constexpr double kLegendRowHeight = 16;
inline constexpr int kLegendRows = 2;
inline constexpr double kSwatchWidth = 12, kSwatchHeight = 10;
inline constexpr double kSwatchToText = 18; // from a swatch's left to its text
inline constexpr double kEntryGap = 16; // after an entry's text
inline constexpr double kSwatchTextBaseline = 9;

// Axes.
inline constexpr double kTickLength = 4;
inline constexpr double kTickLabelGap = 7; // from the plot's edge to a value label
inline constexpr double kTickLabelRaise = 4; // a value label's baseline below its tick
inline constexpr double kAxisTitleRaise = 9; // unit names above the plot's top corners
inline constexpr double kNameInset = 4; // axis names from the left edge
inline constexpr double kNameGap = 6; // tick labels start this far right of the names
inline constexpr double kTimeBaseline = 15; // below the empty marks
inline constexpr double kFrameBaseline = 15; // below the time labels
inline constexpr double kMinTimeTickSpacing = 100; // wide enough for "00:00:00.000"
inline constexpr double kMinFrameTickSpacing = 70;
inline constexpr double kMinSizeTickSpacing = 40;

// The statistics strip: rows of items below the frame labels.
inline constexpr double kStripFirstBaseline = 51; // below the plot
inline constexpr double kStripRowHeight = 14;
inline constexpr int kStripRows = 2;
inline constexpr double kStripItemGap = 24;

// Marks in and beside the plot.
inline constexpr double kEmptyMarkHeight = 5;
inline constexpr double kKeyTickHeight = 5; // key frames of a column of many frames
inline constexpr double kBarGapFrom = 4; // bars this wide get a one-pixel gap
inline constexpr double kRateHeadroom = 1.08; // the line stays clear of the title
inline constexpr double kRateLineWidth = 1.2;
inline constexpr double kAverageLineWidth = 1.5;
inline constexpr double kAverageDash[] = {6, 4};
inline constexpr double kEnvelopeAlpha = 0.16; // the line's range within a column

// Labels on the plot: text on a paper box, clear of the line they name.
inline constexpr double kLabelPadding = 3;
inline constexpr double kLabelAscent = 12;
inline constexpr double kLabelDescent = 4;
inline constexpr double kLabelFromLine = 5; // the average's label above its line
inline constexpr double kLabelInset = 6; // from the plot's right edge
inline constexpr double kPeakMarkHalfWidth = 6;
inline constexpr double kPeakMarkHeight = 10;
inline constexpr double kPeakMarkLift = 2; // the mark's tip above the line's peak
inline constexpr double kPeakLabelGap = 10; // from the mark to its label
inline constexpr double kHighlightMinHalfWidth = 2; // the hovered bar's outline, however thin the bar
inline constexpr double kHighlightLineWidth = 1.5;

// The --vbv strip, taken from the picture's bottom under the statistics
// strip: the buffer's fullness from empty (its bottom) to full (its top).
inline constexpr double kBufferStripHeight = 96; // all the strip takes
inline constexpr double kBufferStripGap = 14; // above its box
inline constexpr double kBufferStripBottom = 16; // below its box, for the underflow marks
inline constexpr double kBufferNameInset = 4; // its name inside the box's top left
inline constexpr double kBufferNameBaseline = 14; // its paper clear of the box's top edge
inline constexpr double kUnderflowMarkHalfWidth = 4;
inline constexpr double kUnderflowMarkHeight = 7;

// The --compare legend: a row per file in a box at the plot's top left.
inline constexpr double kCompareBoxInset = 8; // from the plot's corner
inline constexpr double kCompareRowHeight = 16;
inline constexpr double kCompareFigureGap = 14; // between a row's name and figures
