#include "plot/PlotHit.h"
#include "plot/PlotLayout.h"
#include "plot/PlotPainter.h"
#include "plot/PlotStack.h"
#include "plot/PlotStyle.h"
#include "plot/PlotText.h"
#include "tests/plot/PlotFixtures.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <random>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;

// A painted image surface whose pixels the tests read back.
class Picture {
public:
    Picture(const PlotModel& model, const PlotView& view, int width = kWidth, int height = kHeight,
            PlotLanguage language = PlotLanguage::Japanese)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), m_area(PlotAreaFor(width, height))
    {
        cairo_t* cr = cairo_create(m_surface);
        PaintPlot(cr, model, view, width, height, language);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    ~Picture() { cairo_surface_destroy(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const PlotArea& Area() const { return m_area; }

    uint32_t Pixel(double x, double y) const
    {
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) + static_cast<int>(y) * cairo_image_surface_get_stride(m_surface);
        return reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x)] & 0xFFFFFF;
    }
    // Cairo may round a channel either way; one step apart is the same colour.
    bool Is(double x, double y, const PlotColor& color) const { return Same(Pixel(x, y), color); }

    static bool Same(uint32_t pixel, const PlotColor& color)
    {
        const auto near = [](uint32_t channel, double value) {
            return std::abs(static_cast<double>(channel) - value * 255) <= 1.0;
        };
        return near(pixel >> 16 & 0xFF, color.r) && near(pixel >> 8 & 0xFF, color.g) && near(pixel & 0xFF, color.b);
    }

private:
    cairo_surface_t* m_surface;
    PlotArea m_area;
};

// The x of the middle of a frame's bar when the whole stream is shown.
double FrameMiddle(const Picture& picture, uint32_t frame, uint32_t frames)
{
    return picture.Area().left + (frame + 0.5) * picture.Area().width / frames;
}

// Ten frames drawn wide, without a frame rate so that no line crosses them.
std::vector<TestFrame> TenFrames()
{
    return {{500, true}, {200, false}, {300, false},  {0, false},   {250, false},
            {800, true}, {100, false}, {1000, false}, {150, false}, {50, false}};
}

TEST(PlotPainterTest, KeyAndOtherFramesHaveTheirColours)
{
    const auto model = MakeModel(TenFrames(), 0, 0);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const double y = picture.Area().Bottom() - 3;
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 0, 10), y, kKeyColor));
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 5, 10), y, kKeyColor));
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 1, 10), y, kFrameColor));
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 7, 10), y, kFrameColor));
}

// A typed stream's frames: key frames of each type, and the others of each.
std::vector<TestFrame> TypedFrames()
{
    return {{900, true, FrameType::I},        {300, false, FrameType::P},     {100, false, FrameType::B},
            {120, false, FrameType::B},       {500, false, FrameType::I},     {280, false, FrameType::P},
            {200, false, FrameType::Unknown}, {700, true, FrameType::Unknown}};
}

// What each frame's bar is painted in: key frames vermillion whatever their
// type, the others by type.
PlotColor ExpectedBarColor(const TestFrame& frame)
{
    if (frame.key)
        return kKeyColor;
    switch (frame.type) {
    case FrameType::I: return kIFrameColor;
    case FrameType::P: return kPFrameColor;
    case FrameType::B: return kBFrameColor;
    case FrameType::Unknown: break;
    }
    return kUntypedFrameColor;
}

TEST(PlotPainterTest, TypedFramesHaveTheirTypesColours)
{
    const std::vector<TestFrame> frames = TypedFrames();
    const auto model = MakeTypedModel(frames);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const double y = picture.Area().Bottom() - 3;
    const auto count = static_cast<uint32_t>(frames.size());
    for (uint32_t f = 0; f < count; ++f)
        EXPECT_TRUE(picture.Is(FrameMiddle(picture, f, count), y, ExpectedBarColor(frames[f]))) << "frame " << f;
}

// Pixels of a colour above the plot area, where the legend is.
int LegendPixels(const Picture& picture, const PlotColor& color)
{
    int pixels = 0;
    for (int y = 0; y < static_cast<int>(picture.Area().top); ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels += picture.Is(x, y, color) ? 1 : 0;
    return pixels;
}

TEST(PlotPainterTest, LegendNamesOnlyTheTypesTheFramesHave)
{
    std::vector<TestFrame> withoutB = TypedFrames();
    std::erase_if(withoutB, [](const TestFrame& f) { return f.type == FrameType::B; });
    const auto typed = MakeTypedModel(TypedFrames());
    const auto noB = MakeTypedModel(withoutB);
    const Picture all(*typed, WholeView(*typed, PlotKind::Frames));
    const Picture some(*noB, WholeView(*noB, PlotKind::Frames));
    EXPECT_GT(LegendPixels(all, kBFrameColor), 0);
    EXPECT_EQ(LegendPixels(some, kBFrameColor), 0);
    EXPECT_GT(LegendPixels(some, kIFrameColor), 0);
}

TEST(PlotPainterTest, HitOnATypedFrameGivesItsType)
{
    const auto typed = MakeTypedModel(TypedFrames());
    const auto untyped = MakeModel(TypedFrames(), 0, 0);
    const PlotHit b{PlotKind::Frames, 2};
    EXPECT_NE(DescribeHit(*typed, b, PlotLanguage::English).find("B frame"), std::string::npos);
    EXPECT_NE(DescribeHit(*typed, b).find("Bフレーム"), std::string::npos);
    EXPECT_EQ(DescribeHit(*untyped, b, PlotLanguage::English).find("B frame"), std::string::npos);
}

TEST(PlotPainterTest, ZeroLengthFrameLeavesItsColumnEmptyAndIsMarkedOnTheAxis)
{
    const auto model = MakeModel(TenFrames(), 0, 0);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const double x = FrameMiddle(picture, 3, 10);
    for (double y = picture.Area().top; y < picture.Area().Bottom(); y += 1)
        ASSERT_TRUE(picture.Is(x, y, kAreaColor) || picture.Is(x, y, kGridColor)) << "y " << y;
    EXPECT_TRUE(picture.Is(x, picture.Area().Bottom() + 3, kEmptyColor));
    EXPECT_FALSE(picture.Is(FrameMiddle(picture, 4, 10), picture.Area().Bottom() + 3, kEmptyColor));
}

TEST(PlotPainterTest, TallestBarTouchesThePlotTop)
{
    const auto model = MakeModel(TenFrames(), 0, 0);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const double top = picture.Area().top;
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 7, 10), top, kFrameColor));
    EXPECT_FALSE(picture.Is(FrameMiddle(picture, 5, 10), top, kKeyColor)) << "the next tallest stays below";
}

TEST(PlotPainterTest, ZoomedViewScalesToTheTallestFrameOnShow)
{
    const auto model = MakeModel(TenFrames(), 0, 0);
    // Frames 0..4: frame 0 (500 bytes, key) is the tallest there.
    const PlotView view{PlotKind::Frames, 0.0, 5.0};
    const Picture picture(*model, view);
    EXPECT_TRUE(picture.Is(FrameMiddle(picture, 0, 5), picture.Area().top, kKeyColor));
}

// Height in pixels of the run of `color` in a column, read from the bottom up.
int RunHeight(const Picture& picture, int column, const PlotColor& color)
{
    const double x = picture.Area().left + column + 0.5;
    int height = 0;
    for (double y = picture.Area().Bottom() - 0.5; y >= picture.Area().top; y -= 1, ++height)
        if (!picture.Is(x, y, color))
            break;
    return height;
}

// The frames [first, end) of column c when `frames` fill the plot's width.
std::pair<uint32_t, uint32_t> ColumnFrames(const PlotArea& area, int c, uint32_t frames)
{
    const double perColumn = frames / area.width;
    const auto first = static_cast<uint32_t>(c * perColumn);
    const auto end = c + 1 == static_cast<int>(area.width) ? frames : static_cast<uint32_t>((c + 1) * perColumn);
    return {first, end};
}

// Without a frame rate no line crosses the bars: each column's bar rises to
// its mean frame, a paler band above it to its largest, and the columns with a
// key frame carry a tick at the plot's top.
TEST(PlotPainterTest, ColumnOfManyFramesShowsItsMeanAndItsLargest)
{
    constexpr uint32_t kFrames = 100'003;
    std::mt19937 random(21);
    std::vector<TestFrame> frames(kFrames);
    for (TestFrame& frame : frames)
        frame = {static_cast<uint32_t>(random() % 1000), random() % 300 == 0};
    frames[54'321] = {5'000, false}; // one frame far above the rest decides the scale
    const auto model = MakeModel(frames, 0, 0);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const PlotArea& area = picture.Area();

    for (int c = 0; c < static_cast<int>(area.width); ++c) {
        const auto [first, end] = ColumnFrames(area, c, kFrames);
        uint32_t largest = 0;
        uint64_t bytes = 0;
        bool key = false;
        for (uint32_t f = first; f < end; ++f) {
            largest = std::max(largest, frames[f].bytes);
            bytes += frames[f].bytes;
            key = key || frames[f].key;
        }
        const double mean = static_cast<double>(bytes) / (end - first);
        const double meanHeight = std::max(1.0, mean / 5'000.0 * area.height);
        const double largestHeight = std::max(1.0, largest / 5'000.0 * area.height);
        const int meanRun = RunHeight(picture, c, kFrameColor);
        ASSERT_NEAR(meanRun, meanHeight, 1.0) << "column " << c;
        // The band runs from the mean to the largest, under any key tick.
        const double x = area.left + c + 0.5;
        const double bandTop = std::min(area.Bottom() - largestHeight + 1.5, area.top + kKeyTickHeight + 0.5);
        if (largestHeight > meanRun + 2) {
            ASSERT_TRUE(picture.Is(x, area.Bottom() - meanRun - 0.5, kFrameRangeColor)) << "column " << c;
            ASSERT_TRUE(picture.Is(x, std::max(area.Bottom() - largestHeight + 1.5, bandTop), kFrameRangeColor))
                << "column " << c;
        }
        ASSERT_EQ(picture.Is(x, area.top + 0.5, kKeyColor), key) << "column " << c;
    }
}

// A million frames of 25 fps, a key frame every 250 six times the size of the
// others: the bars show the ordinary frames' colour up to their mean, key
// frames stay ticks, and the bitrate line stays a thin line.
TEST(PlotPainterTest, MillionFramesStayReadable)
{
    constexpr uint32_t kFrames = 1'000'000;
    constexpr uint32_t kKeyInterval = 250;
    std::mt19937 random(5);
    std::vector<TestFrame> frames(kFrames);
    for (uint32_t f = 0; f < kFrames; ++f) {
        const bool key = f % kKeyInterval == 0;
        frames[f] = {static_cast<uint32_t>((key ? 60'000 : 10'000) + random() % 4'000), key};
    }
    const auto model = MakeModel(frames, 25, 1);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const PlotArea& area = picture.Area();
    uint32_t largestFrame = 0;
    for (const TestFrame& frame : frames)
        largestFrame = std::max(largestFrame, frame.bytes);

    int keyPixels = 0, linePixels = 0;
    for (double y = area.top + 0.5; y < area.Bottom(); y += 1)
        for (double x = area.left + 0.5; x < area.Right(); x += 1) {
            keyPixels += picture.Is(x, y, kKeyColor);
            linePixels += picture.Is(x, y, kRateColor);
        }
    const int columns = static_cast<int>(area.width);
    EXPECT_LE(keyPixels, columns * kKeyTickHeight) << "key frames are ticks, not bars";
    EXPECT_GE(keyPixels, columns * (kKeyTickHeight - 1)) << "every column holds a key frame";
    EXPECT_LE(linePixels, columns * 4) << "the line is a line, not a band";
    EXPECT_GE(linePixels, columns) << "the line is drawn";

    for (int c = 0; c < columns; c += 7) {
        const auto [first, end] = ColumnFrames(area, c, kFrames);
        uint64_t bytes = 0;
        for (uint32_t f = first; f < end; ++f)
            bytes += frames[f].bytes;
        const double mean = static_cast<double>(bytes) / (end - first);
        ASSERT_NEAR(RunHeight(picture, c, kFrameColor), mean / largestFrame * area.height, 1.0) << "column " << c;
    }
}

TEST(PlotPainterTest, HitFindsTheFrameUnderThePointer)
{
    const auto model = MakeModel(TenFrames());
    const PlotView view = WholeView(*model, PlotKind::Frames);
    const PlotArea area = PlotAreaFor(kWidth, kHeight);
    const double x = area.left + 7.5 * area.width / 10;
    const auto hit = HitTest(*model, view, kWidth, kHeight, x, area.top + 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 7U);
    const std::string text = DescribeHit(*model, *hit);
    EXPECT_NE(text.find("00:00:00.28"), std::string::npos) << text; // 7 / 25 s
    EXPECT_NE(text.find("1,000 B"), std::string::npos) << text;
    EXPECT_FALSE(HitTest(*model, view, kWidth, kHeight, area.left - 1, area.top + 10)) << "outside the bars";
}

TEST(PlotPainterTest, HitInAZoomedOutColumnIsItsTallestFrame)
{
    std::vector<TestFrame> frames(10'000, {10, false});
    frames[5'003] = {99, true};
    const auto model = MakeModel(frames);
    const PlotArea area = PlotAreaFor(kWidth, kHeight);
    const double x = area.left + std::floor(5'003 / (10'000 / area.width)) + 0.5;
    const auto hit = HitTest(*model, WholeView(*model, PlotKind::Frames), kWidth, kHeight, x, area.Bottom() - 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 5'003U);
}

TEST(PlotPainterTest, HitInTheGopViewDescribesTheGop)
{
    const auto model = MakeModel(TenFrames());
    const PlotArea area = PlotAreaFor(kWidth, kHeight);
    const auto hit = HitTest(*model, WholeView(*model, PlotKind::Gops), kWidth, kHeight,
                             area.left + 6.5 * area.width / 10, area.Bottom() - 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PlotKind::Gops);
    EXPECT_EQ(hit->index, 1U);
    const std::string text = DescribeHit(*model, *hit);
    EXPECT_NE(text.find("5〜9"), std::string::npos) << text;
    // 2,100 bytes in 5 frames of 1/25 s: 84 kbit/s
    EXPECT_NE(text.find("84.000 kbit/s"), std::string::npos) << text;
}

TEST(PlotPainterTest, HitIsDescribedInEitherLanguage)
{
    const auto model = MakeModel(TenFrames());
    const PlotHit frame{PlotKind::Frames, 7};
    const PlotHit gop{PlotKind::Gops, 1};
    EXPECT_EQ(DescribeHit(*model, frame, PlotLanguage::English).rfind("Frame 7   ", 0), 0U);
    EXPECT_NE(DescribeHit(*model, frame, PlotLanguage::English).find("not key"), std::string::npos);
    EXPECT_NE(DescribeHit(*model, gop, PlotLanguage::English).find("GOP Frames 5–9   length 5 frames"),
              std::string::npos);
    EXPECT_EQ(DescribeHit(*model, frame).rfind("フレーム 7   ", 0), 0U) << "Japanese unless asked";
    EXPECT_NE(DescribeHit(*model, gop).find("長さ 5 フレーム"), std::string::npos);
}

// At the smallest size the window and the command line allow, the legend and
// the statistics strip wrap inside the picture: the first legend row stays
// left of the bitrate axis and nothing reaches the right edge.
TEST(PlotPainterTest, SmallestPictureKeepsItsWordsInside)
{
    std::vector<TestFrame> frames(3'000, {1'000, false});
    for (uint32_t f = 0; f < frames.size(); f += 250)
        frames[f] = {9'000, true};
    // With a frame rate every view, without one the frames view and its note.
    const auto timed = MakeModel(frames, 30000, 1001);
    const auto untimed = MakeModel(frames, 0, 0);
    const std::pair<const PlotModel*, PlotKind> kViews[] = {{timed.get(), PlotKind::Frames},
                                                            {timed.get(), PlotKind::Seconds},
                                                            {timed.get(), PlotKind::Gops},
                                                            {untimed.get(), PlotKind::Frames}};
    for (PlotLanguage language : {PlotLanguage::Japanese, PlotLanguage::English}) {
        for (const auto& [model, kind] : kViews) {
            const Picture picture(*model, WholeView(*model, kind), kPlotMinWidth, kPlotMinHeight, language);
            const PlotArea& area = picture.Area();
            for (double y = 0.5; y < kPlotMinHeight; y += 1)
                for (double x = kPlotMinWidth - 2.5; x < kPlotMinWidth; x += 1)
                    ASSERT_TRUE(picture.Is(x, y, kPaperColor)) << "x " << x << " y " << y;
            for (double y = kLegendTop; y < kLegendTop + kLegendRowHeight; y += 1)
                for (double x = area.Right() + 1.5; x < kPlotMinWidth; x += 1)
                    ASSERT_TRUE(picture.Is(x, y, kPaperColor)) << "x " << x << " y " << y;
        }
    }
}

// Pixels of a label's ink on its paper box in a rectangle of the picture:
// the ink's colour or a blend of it with paper at least half way to it, as
// the edges of glyphs are drawn.
int CountInk(const Picture& picture, double left, double top, double right, double bottom, const PlotColor& ink)
{
    int count = 0;
    for (double y = top + 0.5; y < bottom; y += 1)
        for (double x = left + 0.5; x < right; x += 1) {
            const uint32_t pixel = picture.Pixel(x, y);
            const double channels[] = {(pixel >> 16 & 0xFF) / 255.0, (pixel >> 8 & 0xFF) / 255.0,
                                       (pixel & 0xFF) / 255.0};
            const double inks[] = {ink.r, ink.g, ink.b};
            // The share of ink, the same in every channel for a blend.
            const double share = (1.0 - channels[1]) / (1.0 - inks[1]);
            bool blend = share >= 0.5 && share <= 1.02;
            for (int c = 0; c < 3; ++c)
                blend = blend && std::abs(1.0 - share * (1.0 - inks[c]) - channels[c]) < 0.03;
            count += blend;
        }
    return count;
}

// A peak just above the average near the right end would put its label on
// the average's, or the average's label on its mark: the average's label stays
// whole, as it is without a peak, and the peak's label is written too.
TEST(PlotPainterTest, PeakAndAverageLabelsStayApart)
{
    std::vector<TestFrame> frames(2'000, {1'000, false});
    for (uint32_t f = 0; f < frames.size(); f += 50)
        frames[f].key = true;
    for (uint32_t f = 1'950; f < 1'975; ++f)
        frames[f].bytes = 1'030;
    auto model = MakeModel(frames, 25, 1);
    ASSERT_TRUE(model->summary.peakKbps && model->summary.averageKbps);
    const PlotView view = WholeView(*model, PlotKind::Frames);
    const PlotGeometry geometry(*model, view, kWidth, kHeight);
    const PlotArea& area = geometry.Area();
    const double averageY = std::round(geometry.RateY(ValueOf(*model->summary.averageKbps)));
    // The plot without the rows of the average's dashed line.
    const auto ink = [&](const Picture& picture, const PlotColor& color) {
        return CountInk(picture, area.left, area.top, area.Right(), averageY - 1, color) +
               CountInk(picture, area.left, averageY + 3, area.Right(), area.Bottom(), color);
    };

    const Picture withPeak(*model, view);
    model->summary.peakKbps.reset();
    const Picture withoutPeak(*model, view);
    ASSERT_GT(ink(withoutPeak, kAverageColor), 50) << "the average's label is written";
    EXPECT_EQ(ink(withPeak, kAverageColor), ink(withoutPeak, kAverageColor));
    EXPECT_GT(ink(withPeak, kInkColor), ink(withoutPeak, kInkColor) + 50) << "the peak's label is written";
}

TEST(PlotPainterTest, GroupViewsDrawTheirBars)
{
    const auto model = MakeModel(TenFrames());
    for (PlotKind kind : {PlotKind::Seconds, PlotKind::Gops}) {
        const Picture picture(*model, WholeView(*model, kind));
        EXPECT_TRUE(picture.Is(FrameMiddle(picture, 6, 10), picture.Area().Bottom() - 3, kGroupColor));
    }
}

// A typed stream drawn a hundred frames a column: each column's mean bar is
// stacked from the bytes of key frames, then the other I, P and B frames,
// each part as tall as its frames' bytes over the column's frames, in its
// type's colour; the columns with a key frame keep their tick.
TEST(PlotPainterTest, ColumnOfManyTypedFramesStacksItsMeanByType)
{
    constexpr uint32_t kFrames = 60'000;
    constexpr uint32_t kGop = 250;
    std::vector<TestFrame> frames(kFrames);
    for (uint32_t f = 0; f < kFrames; ++f) {
        if (f % kGop == 0)
            frames[f] = {6'000, true, FrameType::I};
        else if (f % kGop == kGop / 2)
            frames[f] = {3'000, false, FrameType::I};
        else
            frames[f] = f % 3 == 0 ? TestFrame{1'200, false, FrameType::P} : TestFrame{300, false, FrameType::B};
    }
    const auto model = MakeTypedModel(frames);
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    const PlotArea& area = picture.Area();
    ASSERT_GT(kFrames / area.width, 50); // a column holds many frames

    for (int c = 0; c < static_cast<int>(area.width); ++c) {
        const auto [first, end] = ColumnFrames(area, c, kFrames);
        std::array<double, 4> heights{}; // key frames, then I, P and B
        bool key = false;
        for (uint32_t f = first; f < end; ++f) {
            const size_t part = frames[f].key                    ? 0
                                : frames[f].type == FrameType::I ? 1
                                : frames[f].type == FrameType::P ? 2
                                                                 : 3;
            heights[part] += frames[f].bytes / 6'000.0 * area.height / (end - first);
            key = key || frames[f].key;
        }
        // From the foot up, each colour's run in turn.
        const double x = area.left + c + 0.5;
        double y = area.Bottom() - 0.5;
        const PlotColor colors[] = {kKeyColor, kIFrameColor, kPFrameColor, kBFrameColor};
        for (size_t part = 0; part < heights.size(); ++part) {
            int run = 0;
            for (; y >= area.top + kKeyTickHeight && picture.Is(x, y, colors[part]); y -= 1)
                ++run;
            ASSERT_NEAR(run, heights[part], 1.5) << "column " << c << " part " << part;
        }
        ASSERT_EQ(picture.Is(x, area.top + 0.5, kKeyColor), key) << "column " << c;
    }
}

// An audio stream's packets are all key packets, which says nothing: they
// are drawn as packets, and its GOPs view has no bars.
TEST(PlotPainterTest, AudioPacketsAreNoKeyFramesAndHaveNoGops)
{
    std::vector<TestFrame> packets = TenFrames();
    for (TestFrame& packet : packets)
        packet.key = true;
    MemoryVideoStream audio(packets, 0, 0);
    audio.kind = StreamKind::Audio;
    const auto model = LoadPlotModel(audio, "test.avi");
    const Picture frames(*model, WholeView(*model, PlotKind::Frames));
    const double y = frames.Area().Bottom() - 3;
    EXPECT_TRUE(frames.Is(FrameMiddle(frames, 0, 10), y, kFrameColor));
    EXPECT_TRUE(frames.Is(FrameMiddle(frames, 5, 10), y, kFrameColor));
    EXPECT_FALSE(frames.Is(frames.Area().left + 0.5, frames.Area().top + 0.5, kKeyColor));
    const Picture gops(*model, WholeView(*model, PlotKind::Gops));
    for (uint32_t f = 0; f < 10; ++f)
        EXPECT_TRUE(gops.Is(FrameMiddle(gops, f, 10), y, kAreaColor)) << f;
}

// Ten seconds of a video stream of 1,000 bytes a second and an audio stream
// of 500, in a file whose other 2,500 bytes are the container's: 8, 4 and
// 2 kbit/s each second.
std::unique_ptr<PlotModel> StackedModel(uint32_t seconds, const std::vector<uint32_t>& videoBytes = {})
{
    std::vector<TimedFrame> video, audio;
    uint64_t payload = 0;
    for (uint32_t s = 0; s < seconds; ++s) {
        video.push_back({videoBytes.empty() ? 1000 : videoBytes[s], s});
        audio.push_back({500, s});
        payload += video.back().bytes + audio.back().bytes;
    }
    // Declared audio first: the stack puts video at the foot all the same.
    const TimedStream audioStream(StreamKind::Audio, {1, 1}, 0, audio, seconds);
    const TimedStream videoStream(StreamKind::Video, {1, 1}, 0, video, seconds);
    const IVideoStream* streams[] = {&audioStream, &videoStream};
    auto model = MakeModel(TenFrames());
    model->stack = std::make_shared<StreamStack>(streams, payload + payload / 6);
    return model;
}

// From the foot up, the height of each colour's run at a column's middle.
std::vector<int> Runs(const Picture& picture, double x, const std::vector<PlotColor>& colors)
{
    std::vector<int> runs;
    double y = picture.Area().Bottom() - 0.5;
    for (const PlotColor& color : colors) {
        int run = 0;
        for (; y >= picture.Area().top && picture.Is(x, y, color); y -= 1)
            ++run;
        runs.push_back(run);
    }
    return runs;
}

TEST(PlotPainterTest, StreamsViewStacksEachSecondsParts)
{
    const auto model = StackedModel(10);
    const PlotView view = WholeView(*model, PlotKind::Streams);
    ASSERT_EQ(view.end, 10.0);
    const Picture picture(*model, view);
    const PlotArea& area = picture.Area();
    const double top = 14 * kRateHeadroom;
    for (uint32_t second = 0; second < 10; ++second) {
        const std::vector<int> runs = Runs(picture, FrameMiddle(picture, second, 10),
                                           {kVideoStreamColors[0], kAudioStreamColors[0], kContainerColor});
        EXPECT_NEAR(runs[0], 8 / top * area.height, 1.5) << second;
        EXPECT_NEAR(runs[1], 4 / top * area.height, 1.5) << second;
        EXPECT_NEAR(runs[2], 2 / top * area.height, 1.5) << second;
    }
}

TEST(PlotPainterTest, HitInTheStreamsViewGivesEachPartOfTheSecond)
{
    const auto model = StackedModel(10);
    const PlotArea area = PlotAreaFor(kWidth, kHeight);
    const auto hit = HitTest(*model, WholeView(*model, PlotKind::Streams), kWidth, kHeight,
                             area.left + 3.5 * area.width / 10, area.Bottom() - 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PlotKind::Streams);
    EXPECT_EQ(hit->index, 3U);
    EXPECT_EQ(DescribeHit(*model, *hit), "00:00:03.00〜00:00:04.00   映像 1 8.000 kbit/s   音声 1 4.000 kbit/s   "
                                         "コンテナ 2.000 kbit/s   合計 14.000 kbit/s");
    EXPECT_EQ(DescribeHit(*model, *hit, PlotLanguage::English),
              "00:00:03.00–00:00:04.00   Video 1 8.000 kbit/s   Audio 1 4.000 kbit/s   Container 2.000 kbit/s   "
              "Total 14.000 kbit/s");
}

// Twenty thousand seconds, many a column: each column stacks its seconds'
// parts taken together, the video's from a second's 1,000 bytes to 3,000
// and back, under the paler band of its busiest second.
TEST(PlotPainterTest, ColumnOfManySecondsStacksTheirPartsTogether)
{
    constexpr uint32_t kSeconds = 20'000;
    std::vector<uint32_t> videoBytes(kSeconds);
    for (uint32_t s = 0; s < kSeconds; ++s)
        videoBytes[s] = 1000 + (s * 7 % 2001);
    const auto model = StackedModel(kSeconds, videoBytes);
    const Picture picture(*model, WholeView(*model, PlotKind::Streams));
    const PlotArea& area = picture.Area();
    const StreamStack& stack = *model->stack;
    double highest = 0;
    for (uint32_t s = 0; s < kSeconds; ++s)
        highest = std::max(highest, static_cast<double>(stack.TotalBytes(s)) * 8 / 1000.0);
    const double top = highest * kRateHeadroom;
    for (int c = 0; c < static_cast<int>(area.width); c += 37) {
        const auto [first, end] = ColumnFrames(area, c, kSeconds);
        std::array<double, 3> kbps{};
        double busiest = 0;
        for (uint32_t s = first; s < end; ++s) {
            for (size_t part = 0; part < 3; ++part)
                kbps[part] += static_cast<double>(stack.Bytes(s, part)) * 8 / 1000.0 / (end - first);
            busiest = std::max(busiest, static_cast<double>(stack.TotalBytes(s)) * 8 / 1000.0);
        }
        const std::vector<int> runs =
            Runs(picture, area.left + c + 0.5,
                 {kVideoStreamColors[0], kAudioStreamColors[0], kContainerColor, kGroupRangeColor});
        for (size_t part = 0; part < 3; ++part)
            EXPECT_NEAR(runs[part], kbps[part] / top * area.height, 1.5) << "column " << c << " part " << part;
        EXPECT_NEAR(runs[0] + runs[1] + runs[2] + runs[3], busiest / top * area.height, 1.5) << "column " << c;
    }
}

TEST(PlotPainterTest, StreamsViewWithoutItsStreamsSaysSo)
{
    auto model = MakeModel(TenFrames());
    const Picture unread(*model, WholeView(*model, PlotKind::Streams));
    EXPECT_TRUE(unread.Is(unread.Area().left + 300, unread.Area().Bottom() - 3, kAreaColor));
    EXPECT_FALSE(HitTest(*model, WholeView(*model, PlotKind::Streams), kWidth, kHeight, 300, 200));
    model->stack = std::make_shared<StreamStack>(std::span<const IVideoStream* const>{}, 1000);
    EXPECT_EQ(WholeView(*model, PlotKind::Streams).end, 0.0);
    EXPECT_FALSE(HitTest(*model, WholeView(*model, PlotKind::Streams), kWidth, kHeight, 300, 200));
}

TEST(PlotPainterTest, EmptyStreamPaintsWithoutBars)
{
    const auto model = MakeModel({});
    const Picture picture(*model, WholeView(*model, PlotKind::Frames));
    EXPECT_TRUE(picture.Is(picture.Area().left + 300, picture.Area().Bottom() - 3, kAreaColor));
    EXPECT_FALSE(HitTest(*model, WholeView(*model, PlotKind::Frames), kWidth, kHeight, 300, 200));
}

} // namespace
