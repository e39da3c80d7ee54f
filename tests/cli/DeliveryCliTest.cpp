// --range, --window, --vbv and --compare through the real program: ranges at
// their edges, the peak over a window of any length, the buffer of an encode
// made under a rate limit, and a graph that names each compared file. Every
// expectation comes from the fixture's own numbers or ffprobe's packets,
// worked out by plain loops here.
#include "base/WideInt.h"
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/FfmpegFixtures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFps = 25; // one tick a frame
constexpr uint32_t kFrames = 100;

// Sizes that rise and fall unevenly, so that each window length has its own peak.
uint32_t SizeOf(uint32_t frame)
{
    // Evaluated as ((frame × 37) % 11) × 300, so sizes run from 1000 to 5500 bytes. For example,
    // frame 1 gives 37 % 11 = 4, so 1000 + 1200 = 2200. Frame 30 gives 1110 % 11 = 10, so 1000 +
    // 3000 + 500 = 4500.
    return 1000 + frame * 37 % 11 * 300 + (frame / 30) * 500;
}

const fs::path& Steady()
{
    // Built once, on the first call, and then shared by every test. Key frames fall every 25
    // frames (0, 25, 50, 75), and the 100 frames at 25 fps span exactly 4 s.
    static const fs::path path = [] {
        const fs::path made = TempPath("delivery.avi");
        AviRecipe recipe;
        recipe.rate = kFps;
        for (uint32_t i = 0; i < kFrames; ++i)
            recipe.frames.push_back({SizeOf(i), i % 25 == 0});
        WriteAviFile(recipe, made);
        return made;
    }();
    return path;
}

std::string Quote(const fs::path& path)
{
    // Wraps the path in single quotes, the form used by every command string passed to RunReport.
    return "'" + path.string() + "'";
}

// The value of `name: value` in --stats' lines.
std::string Figure(const std::string& lines, const std::string& name)
{
    std::istringstream in(lines);
    // Only a line that begins with the exact name and a colon matches. The value starts two
    // characters later, after ": ". A line holding only "name: " yields an empty string, which is
    // how a value with nothing after it is compared.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(name + ":"))
            return line.size() > name.size() + 2 ? line.substr(name.size() + 2) : "";
    // A missing name records a non-fatal failure and still returns an empty string, so the
    // caller's comparison also fails.
    ADD_FAILURE() << name << " missing from\n" << lines;
    return "";
}

// thousandths as "w.ttt".
std::string Thousandths(uint64_t value)
{
    std::string digits = std::to_string(value % 1000);
    // Pads the remainder to three digits. 1234 gives "1.234" and 5 gives "0.005".
    return std::to_string(value / 1000) + "." + std::string(3 - digits.size(), '0') + digits;
}

// num ÷ den in thousandths, halves up.
uint64_t RoundedThousandths(WideUint num, WideUint den)
{
    // Computes floor(num × 1000 ÷ den + ½) in the wide type, so that num × 2000 cannot overflow.
    // For 2 ÷ 3 this is (4000 + 3) ÷ 6 = 667, and for 1 ÷ 2000 it is (2000 + 2000) ÷ 4000 = 1, a
    // half rounded up.
    return static_cast<uint64_t>((num * 2000 + den) / (den * 2));
}

struct WindowCase {
    const char* name;
    const char* window;
    uint32_t frames; // the whole frames nearest to it at 25 fps, halves up
};

class WindowPeak : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowPeak, IsTheBusiestRunOfTheWindowsFrames)
{
    const WindowCase& c = GetParam();
    const RunResult run = RunReport("--stats --window " + std::string(c.window) + " " + Quote(Steady()));
    ASSERT_EQ(run.status, 0) << run.err;
    // Tries every window that fits wholly inside the 100 frames. The strict > keeps the earliest
    // start when two windows tie, so the test expects that frame as the peak's first frame.
    uint64_t best = 0;
    uint32_t bestFirst = 0;
    for (uint32_t first = 0; first + c.frames <= kFrames; ++first) {
        uint64_t bytes = 0;
        for (uint32_t f = first; f < first + c.frames; ++f)
            bytes += SizeOf(f);
        if (bytes > best) {
            best = bytes;
            bestFirst = first;
        }
    }
    // bytes × 8 ÷ (frames ÷ 25 s) ÷ 1000.
    EXPECT_EQ(Figure(run.out, "peak_kbps"), Thousandths(RoundedThousandths(best * 8 * kFps, c.frames * 1000ULL)));
    // With 25 frames, the expected kbps is best × 8 × 25 ÷ 25000, which is best bytes × 8 ÷ 1000.
    EXPECT_EQ(Figure(run.out, "peak_first_frame"), std::to_string(bestFirst));
}

// At 25 fps, 0.5 s is 12.5 frames and rounds up to 13. 0.01 s is 0.25 of a frame but still counts
// as one frame. 3.3333 s is 83.33 frames, giving 83.
INSTANTIATE_TEST_SUITE_P(Lengths, WindowPeak,
                         testing::Values(WindowCase{"OneSecondByDefault", "1s", 25}, WindowCase{"TwoSeconds", "2s", 50},
                                         WindowCase{"HalfAFrameRoundsUp", "0.5s", 13},
                                         WindowCase{"ShorterThanAFrameIsOne", "0.01s", 1},
                                         WindowCase{"ThreeAndAThird", "3.3333s", 83}),
                         [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// status is the exit status expected from the program. first and last are checked only when it is
// 0.
struct RangeCase {
    const char* name;
    const char* range;
    int status;
    uint32_t first, last; // the rows' frames, when status is 0
};

class RangeEdges : public testing::TestWithParam<RangeCase> {};

// Frame f of the fixture starts at f ÷ 25 s and the last ends at 100 ÷ 25 s.
TEST_P(RangeEdges, KeepsTheStreamsNumbersAndTimes)
{
    const RangeCase& c = GetParam();
    const RunResult run = RunReport("--format csv --range " + std::string(c.range) + " " + Quote(Steady()));
    ASSERT_EQ(run.status, c.status) << run.err;
    if (c.status != 0) {
        // A failing range must say why on stderr, not merely exit non-zero.
        EXPECT_NE(run.err.find("the range holds no frame"), std::string::npos) << run.err;
        return;
    }
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line); // the header
    std::vector<std::string> rows;
    while (std::getline(in, line))
        rows.push_back(line);
    // Exactly one row per frame in the range, with no extra or missing rows.
    ASSERT_EQ(rows.size(), c.last - c.first + 1);
    for (uint32_t f = c.first; f <= c.last; ++f) {
        const std::string& row = rows[f - c.first];
        // Times are printed to six decimals, so thousandths get three zeros appended. Since 1000 ÷
        // 25 = 40 the division is exact; frame 42 gives 1680, which prints as "1.680000". The row
        // is expected to begin with the frame number twice.
        const std::string start = Thousandths(f * 1000 / kFps) + "000";
        const std::string end = Thousandths((f + 1) * 1000 / kFps) + "000";
        EXPECT_TRUE(row.starts_with(std::to_string(f) + "," + std::to_string(f) + "," + start + "," + end + ","))
            << row;
        // The size must appear as a whole comma-bounded field, so a size that is only part of a
        // longer number does not match.
        EXPECT_NE(row.find("," + std::to_string(SizeOf(f)) + ","), std::string::npos) << row;
    }

    // The statistics of the same range: its frames, from its first start to
    // the start of the frame after it.
    const RunResult stats = RunReport("--stats --range " + std::string(c.range) + " " + Quote(Steady()));
    ASSERT_EQ(stats.status, 0) << stats.err;
    uint64_t bytes = 0;
    for (uint32_t f = c.first; f <= c.last; ++f)
        bytes += SizeOf(f);
    EXPECT_EQ(Figure(stats.out, "frames"), std::to_string(c.last - c.first + 1));
    EXPECT_EQ(Figure(stats.out, "total_bytes"), std::to_string(bytes));
    // Frames 97 to 99 are 3 frames, so 3 × 1000 ÷ 25 = 120, which prints as "0.120".
    EXPECT_EQ(Figure(stats.out, "duration_s"), Thousandths((c.last + 1 - c.first) * 1000 / kFps));
}

// A range in seconds keeps the frames that start at or after its start and before its end. In
// 0.41s-0.52s, frame 11 starts at 0.44 and is kept, while frame 13 starts at exactly 0.52 and is
// left out. 0.41s-0.43s falls between frame 10 at 0.40 and frame 11 at 0.44, so it holds nothing.
// Frame numbers past 99 are cut to 99.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeEdges,
                         testing::Values(RangeCase{"WholeStreamByFrames", "0-99", 0, 0, 99},
                                         RangeCase{"OneFrame", "42-42", 0, 42, 42},
                                         RangeCase{"EndPastTheStream", "97-1000", 0, 97, 99},
                                         RangeCase{"StartPastTheStream", "100-120", 1, 0, 0},
                                         RangeCase{"WholeStreamBySeconds", "0s-4s", 0, 0, 99},
                                         RangeCase{"SecondsEndBeforeTheNextStart", "0.4s-0.5s", 0, 10, 12},
                                         RangeCase{"SecondsStartBetweenFrames", "0.41s-0.52s", 0, 11, 12},
                                         RangeCase{"SecondsBetweenTwoFrames", "0.41s-0.43s", 1, 0, 0},
                                         RangeCase{"SecondsOfOneFrame", "1.96s-1.961s", 0, 49, 49},
                                         RangeCase{"SecondsAfterTheLastStart", "3.97s-10s", 1, 0, 0}),
                         [](const testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

// An encode under -maxrate 500k -bufsize 1000k, hard to compress.
fs::path LimitedEncode()
{
    // The 2M average asked for sits above the 500k maxrate, so the buffer limits are what the
    // encode must keep to.
    return MakeFfmpegFile("vbv-x264",
                          "-f lavfi -i testsrc2=size=640x360:rate=25,noise=alls=30:allf=t -frames:v 150 -c:v libx264 "
                          "-preset veryfast -b:v 2M -maxrate 500k -bufsize 1000k",
                          "mp4", "mp4");
}

// first is the index of the first packet that underflowed, and it stays empty when none did.
// leastThousandths holds the lowest fullness, so 45.5% is stored as 45500.
struct BufferRun {
    uint32_t underflows = 0;
    std::optional<uint32_t> first;
    uint64_t leastThousandths = 0; // of a percent
};

// The bucket by ffprobe's packets, in bits × the time base's denominator.
BufferRun BucketOf(const ProbedStream& probed, uint64_t rateKbps, uint64_t bufferKbit, uint64_t initialPercent)
{
    using Wide = WideUint;
    // A tick is timeBaseNum ÷ timeBaseDen seconds, so scaling every bit count by timeBaseDen makes
    // each tick's inflow of rate × 1000 × timeBaseNum an exact integer. At 1/12800 and 500 kbit/s,
    // a tick adds 500000 units.
    const Wide capacity = Wide{bufferKbit} * 1000 * probed.timeBaseDen;
    Wide fullness = capacity * initialPercent / 100;
    Wide least = capacity;
    BufferRun run;
    // The first packet's dts is the origin, so that packet arrives with no refill at all.
    const int64_t dts0 = *probed.packets.front().dts;
    int64_t previous = dts0;
    for (uint32_t i = 0; i < probed.packets.size(); ++i) {
        const TimedPacket& p = probed.packets[i];
        const auto ticks = static_cast<uint64_t>(*p.dts - previous);
        previous = *p.dts;
        // Inflow beyond the capacity is lost, because a full buffer cannot take more.
        fullness = std::min(capacity, fullness + Wide{ticks} * rateKbps * 1000 * probed.timeBaseNum);
        const Wide bits = Wide{p.size} * 8 * probed.timeBaseDen;
        // A packet bigger than what the buffer holds counts as an underflow and empties the
        // buffer. Otherwise its bits are drawn out.
        if (bits > fullness) {
            ++run.underflows;
            if (!run.first)
                run.first = i;
            fullness = 0;
        } else {
            fullness -= bits;
        }
        // The minimum is taken after each packet is drawn out, so it is the low point the buffer
        // actually reaches.
        least = std::min(least, fullness);
    }
    // A minimum of a quarter of the capacity gives 25000, which prints as "25.000".
    run.leastThousandths = RoundedThousandths(least * 100, capacity);
    return run;
}

// vbv is the argument as given, rate:buffer[:initial]. rate, buffer and initial are what the model
// uses, with 100 where the argument has no third number.
struct EncodeCase {
    const char* name;
    const char* vbv;
    uint64_t rate, buffer, initial;
    bool underflows;
};

class LimitedEncodeBuffer : public testing::TestWithParam<EncodeCase> {};

TEST_P(LimitedEncodeBuffer, AgreesWithTheBucketOfTheProbedPackets)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    const EncodeCase& c = GetParam();
    const fs::path file = LimitedEncode();
    const RunResult run = RunReport("--stats --vbv " + std::string(c.vbv) + " " + Quote(file));
    ASSERT_EQ(run.status, 0) << run.err;
    const BufferRun expected = BucketOf(ProbeTimedPackets(file), c.rate, c.buffer, c.initial);
    // Checks the case against the model itself, so a case named for underflows really contains
    // some.
    EXPECT_EQ(expected.underflows > 0, c.underflows) << "the case is not the one it is named after";
    EXPECT_EQ(Figure(run.out, "vbv_rate_kbps"), std::to_string(c.rate));
    EXPECT_EQ(Figure(run.out, "vbv_buffer_kbit"), std::to_string(c.buffer));
    EXPECT_EQ(Figure(run.out, "vbv_underflow_frames"), std::to_string(expected.underflows));
    // With no underflow, the program is expected to print the name with an empty value.
    EXPECT_EQ(Figure(run.out, "vbv_first_underflow_frame"), expected.first ? std::to_string(*expected.first) : "");
    EXPECT_EQ(Figure(run.out, "vbv_min_fullness_pct"), Thousandths(expected.leastThousandths));
}

// x264 starts its own buffer 90% full.
INSTANTIATE_TEST_SUITE_P(Limits, LimitedEncodeBuffer,
                         testing::Values(EncodeCase{"ItsOwnLimitsNeverUnderflow", "500:1000:90", 500, 1000, 90, false},
                                         EncodeCase{"ItsOwnLimitsFull", "500:1000", 500, 1000, 100, false},
                                         EncodeCase{"ATenthOfTheBuffer", "500:100", 500, 100, 100, true},
                                         EncodeCase{"StartingEmpty", "500:1000:0", 500, 1000, 0, true}),
                         [](const testing::TestParamInfo<EncodeCase>& i) { return std::string(i.param.name); });

// A frame's row ends with the buffer after it: 160 kbit/s into 16 kbit,
// a frame of 1/25 s brings 6400 bits; half full at the start.
TEST(DeliveryCliTest, CsvRowsOfFramesEndWithTheBufferAfterEach)
{
    const RunResult run = RunReport("--format csv --vbv 160:16:50 " + Quote(Steady()));
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(line.ends_with(",empty_frames,vbv_fullness_pct")) << line;
    // 16 kbit is 16000 bits. 160 kbit/s over 1/25 s brings 6400 bits.
    const uint64_t capacity = 16000, fill = 6400;
    uint64_t fullness = capacity / 2;
    for (uint32_t f = 0; f < kFrames; ++f) {
        // Frame 0 gets no refill. It draws 8000 bits from the 8000 it starts with and leaves 0,
        // which prints as "0.000". Frame 1 then needs 17600 bits but gets only 6400, so it
        // underflows and also prints 0.
        if (f > 0)
            fullness = std::min(capacity, fullness + fill);
        const uint64_t bits = uint64_t{SizeOf(f)} * 8;
        fullness = bits > fullness ? 0 : fullness - bits;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_TRUE(line.ends_with("," + Thousandths(RoundedThousandths(fullness * 100, capacity))))
            << "frame " << f << ": " << line;
    }
}

struct SurfaceCloser {
    // Lets the unique_ptr destroy the surface when the Picture goes away.
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// A PNG's pixels as 0xRRGGBB.
class Picture {
public:
    // cairo returns a surface in an error state, not null, when the PNG cannot be loaded. Read
    // checks that state before any pixel is read.
    explicit Picture(const fs::path& png) : m_image(cairo_image_surface_create_from_png(png.c_str())) {}

    bool Read() const { return cairo_surface_status(m_image.get()) == CAIRO_STATUS_SUCCESS; }
    int Height() const { return cairo_image_surface_get_height(m_image.get()); }
    int Width() const { return cairo_image_surface_get_width(m_image.get()); }
    // Reads the four bytes at row y × stride and column x × 4. In cairo's native-endian 32-bit
    // layout these form 0xAARRGGBB, and the mask drops the alpha.
    uint32_t At(int x, int y) const
    {
        uint32_t pixel = 0;
        std::memcpy(
            &pixel,
            cairo_image_surface_get_data(m_image.get()) + y * cairo_image_surface_get_stride(m_image.get()) + x * 4, 4);
        return pixel & 0xFFFFFF;
    }

private:
    std::unique_ptr<cairo_surface_t, SurfaceCloser> m_image;
};

bool Near(uint32_t a, uint32_t b)
{
    // Each of red, green and blue must lie within 40. 0xC06010 is near 0xD55E00 because its
    // channels differ by 21, 2 and 16.
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 40)
            return false;
    return true;
}

constexpr uint32_t kVermillion = 0xD55E00;

// The underflow marks sit under the strip's box, which ends 16 pixels above
// the picture's bottom.
bool HasUnderflowMarks(const Picture& picture)
{
    // Scans every column of the seven rows from 15 to 9 pixels above the bottom, which lie below
    // the strip's box. For a height of 600 these are rows 585 to 591.
    for (int y = picture.Height() - 15; y < picture.Height() - 8; ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (Near(picture.At(x, y), kVermillion))
                return true;
    return false;
}

TEST(DeliveryCliTest, BufferStripMarksUnderflowsOnly)
{
    // The 160:16:50 run underflows from frame 1 on, as traced in the CSV test above. The
    // 100000:100000 run brings 4,000,000 bits a frame against at most 44000, and its strip is
    // expected to have no mark.
    const fs::path starved = TempPath("vbv-starved.png"), ample = TempPath("vbv-ample.png");
    ASSERT_EQ(RunReport("--plot " + Quote(starved) + " --vbv 160:16:50 " + Quote(Steady())).status, 0);
    ASSERT_EQ(RunReport("--plot " + Quote(ample) + " --vbv 100000:100000 " + Quote(Steady())).status, 0);
    const Picture withUnderflows(starved), without(ample);
    ASSERT_TRUE(withUnderflows.Read() && without.Read());
    EXPECT_TRUE(HasUnderflowMarks(withUnderflows));
    EXPECT_FALSE(HasUnderflowMarks(without));
}

TEST(DeliveryCliTest, CompareNamesEachFileInItsColour)
{
    AviRecipe recipe;
    recipe.frames = MakeFrames(60, 10, 3000);
    const fs::path second = TempPath("compare-second.avi");
    WriteAviFile(recipe, second);
    recipe.frames = MakeFrames(30, 5, 500);
    const fs::path third = TempPath("compare-third.avi");
    WriteAviFile(recipe, third);
    const std::string inputs = Quote(Steady()) + " " + Quote(second) + " " + Quote(third);

    const fs::path svg = TempPath("compare.svg");
    ASSERT_EQ(RunReport("--plot " + Quote(svg) + " --compare " + inputs).status, 0);
    const std::string text = ReadAll(svg);
    // The SVG must name each input by its file name, not by its full path.
    for (const fs::path& input : {Steady(), second, third})
        EXPECT_NE(text.find(input.filename().string()), std::string::npos) << input;

    // The legend's rows at the plot's top left (76 + 8 from the left, 64 + 8
    // from the top, 16 pixels a row), each begun by its file's colour:
    // black, orange, sky blue.
    const fs::path png = TempPath("compare.png");
    ASSERT_EQ(RunReport("--plot " + Quote(png) + " --compare " + inputs).status, 0);
    const Picture picture(png);
    ASSERT_TRUE(picture.Read());
    // The colours are listed in the order the inputs are given.
    const uint32_t colours[] = {0x000000, 0xE69F00, 0x56B4E9};
    for (int row = 0; row < 3; ++row) {
        // The sampled points are x = 93 and y = 80, 96 and 112, one for each legend row.
        const uint32_t pixel = picture.At(76 + 8 + 3 + 6, 64 + 8 + 3 + row * 16 + 5);
        EXPECT_TRUE(Near(pixel, colours[row])) << "row " << row << ": " << std::hex << pixel;
    }
}

} // namespace
