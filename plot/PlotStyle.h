#pragma once

// Colours of the graph, from the Okabe–Ito palette, which readers with any
// common kind of colour blindness can tell apart.
struct PlotColor {
    double r, g, b;
};

inline constexpr PlotColor kKeyColor{0.835, 0.369, 0.0}; // vermillion
inline constexpr PlotColor kFrameColor{0.0, 0.447, 0.698}; // blue
// A typed stream's frames other than key frames, by type; P frames keep the
// bars' usual blue.
inline constexpr PlotColor kIFrameColor{0.800, 0.475, 0.655}; // reddish purple
inline constexpr PlotColor kPFrameColor = kFrameColor;
inline constexpr PlotColor kBFrameColor{0.337, 0.706, 0.914}; // sky blue
inline constexpr PlotColor kUntypedFrameColor{0.60, 0.60, 0.60}; // grey
inline constexpr PlotColor kGroupColor{0.337, 0.706, 0.914}; // sky blue
// Paler kin of the bars' colours: from a column's typical bar up to its largest.
inline constexpr PlotColor kFrameRangeColor{0.655, 0.800, 0.890};
inline constexpr PlotColor kGroupRangeColor{0.780, 0.890, 0.960};
inline constexpr PlotColor kRateColor{0.0, 0.0, 0.0}; // black
inline constexpr PlotColor kAverageColor{0.0, 0.620, 0.451}; // bluish green
inline constexpr PlotColor kPeakColor{0.800, 0.475, 0.655}; // reddish purple
inline constexpr PlotColor kEmptyColor{0.902, 0.624, 0.0}; // orange
// --compare's lines, a file each, in the palette's own order: the first file's
// black is the line's usual colour.
inline constexpr PlotColor kComparedColors[] = {
    {0.0, 0.0, 0.0},       {0.902, 0.624, 0.0}, {0.337, 0.706, 0.914}, {0.0, 0.620, 0.451},
    {0.941, 0.894, 0.259}, {0.0, 0.447, 0.698}, {0.835, 0.369, 0.0},   {0.800, 0.475, 0.655},
};
// The streams view's parts: each kind of stream in colours of its own, its
// streams taking them in turn; the container's own bytes in grey.
inline constexpr PlotColor kVideoStreamColors[] = {{0.0, 0.447, 0.698}, {0.337, 0.706, 0.914}}; // blue, sky blue
inline constexpr PlotColor kAudioStreamColors[] = {
    {0.902, 0.624, 0.0}, {0.835, 0.369, 0.0}, {0.941, 0.894, 0.259}}; // orange, vermillion, yellow
inline constexpr PlotColor kSubtitleStreamColors[] = {{0.0, 0.620, 0.451}}; // bluish green
inline constexpr PlotColor kDataStreamColors[] = {{0.800, 0.475, 0.655}}; // reddish purple
inline constexpr PlotColor kContainerColor{0.60, 0.60, 0.60};
inline constexpr PlotColor kUnderflowColor{0.835, 0.369, 0.0}; // vermillion
inline constexpr PlotColor kBufferColor{0.0, 0.447, 0.698}; // blue
inline constexpr PlotColor kInkColor{0.15, 0.15, 0.15};
inline constexpr PlotColor kFaintInkColor{0.45, 0.45, 0.45};
inline constexpr PlotColor kGridColor{0.88, 0.88, 0.88};
inline constexpr PlotColor kPaperColor{1.0, 1.0, 1.0};
inline constexpr PlotColor kAreaColor{0.985, 0.985, 0.985};

// The family the window uses, then fallbacks that also hold Japanese glyphs.
inline constexpr const char* kPlotFontFamilies = "IPAPGothic,IPAGothic,Noto Sans CJK JP,sans-serif";
