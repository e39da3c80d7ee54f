/*
 * Checks the tab-separated line TsvFormat writes for each row: first and last frame, start and end
 * time, bitrate in kbps padded to a fixed width, and size. Line feeds one row, one tick per frame,
 * to a fresh TsvFormat, and Fields splits the result back into its six columns. Times are
 * truncated to hundredths. Bitrates are computed exactly and rounded half away from zero to three
 * decimals. Sizes are truncated after dividing by the unit. A missing rate gives zero times and a
 * dash.
 */
#include "StringOutput.h"
#include "report/TsvFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TimeBase k25{25, 1};

struct Shape {
    SizeUnit unit = SizeUnit::Byte;
    SizeMode mode = SizeMode::Total;
};

// The line of frames first..last, one tick each, holding `bytes` bytes.
std::string Line(TimeBase timeBase, Shape shape, uint32_t first, uint32_t last, uint64_t bytes)
{
    StringOutput out;
    TsvFormat tsv(out, timeBase, shape.unit, shape.mode);
    // Ticks run from first to last + 1. Widening to 64 bits first keeps a last frame of 0xFFFFFFFF
    // from wrapping the end to 0.
    tsv.OnRow({first, last, first, uint64_t{last} + 1, bytes, last - first + 1, 0, 0});
    return out.text;
}

// Fields of a line, split at tabs, without the line end.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // Drops the final character, which must be the line end.
    fields.push_back(line.substr(start, line.size() - start - 1));
    return fields;
}

TEST(TsvLineTest, ThirtyFramesPerSecondFirstFrame)
{
    // 1000 bytes in 1/30 s are 8000 × 30 = 240000 bit/s. The end, 0.0333 s, truncates to
    // 00:00:00.03.
    EXPECT_EQ(Line({30, 1}, {}, 0, 0, 1000), "0\t0\t00:00:00.00\t00:00:00.03\t       240.000\t1000\n");
}

struct TimeCase {
    const char* name;
    TimeBase timeBase;
    uint32_t frame;
    const char* start;
};

class LineTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(LineTimeTest, StartIsExactAndTruncatedToHundredths)
{
    const TimeCase& c = GetParam();
    EXPECT_EQ(Fields(Line(c.timeBase, {}, c.frame, c.frame, 0))[2], c.start);
    // The previous frame's line must end exactly where this one starts.
    if (c.frame > 0) {
        EXPECT_EQ(Fields(Line(c.timeBase, {}, c.frame - 1, c.frame - 1, 0))[3], c.start)
            << "the line before ends where this one starts";
    }
}

// At 25 fps frame 3 starts at exactly 0.12 s, so truncation must not give .11. 2500000/25 = 100000
// s = 27:46:40. At NTSC, frame 300 starts at 300 × 1001/30000 = 10.01 s. 0xFFFFFFFF seconds are
// 1193046 h 28 min 15 s. At scale 0xFFFFFFFF the start is (2^32 - 1)^2 = 18446744065119617025 s,
// or 5124095573644338 h 3 min 45 s; a count of hundredths of that would not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Times, LineTimeTest,
    ::testing::Values(TimeCase{"Frame3At25IsNotAHundredthEarly", k25, 3, "00:00:00.12"},
                      TimeCase{"Frame25At25IsOneSecond", k25, 25, "00:00:01.00"},
                      TimeCase{"HoursPast24", k25, 2500000, "27:46:40.00"},
                      TimeCase{"Frame300AtNtscIs10s01", {30000, 1001}, 300, "00:00:10.01"},
                      TimeCase{"NtscTruncatesItsHundredths", {30000, 1001}, 1, "00:00:00.03"},
                      TimeCase{"HundredHours", {1, 1}, 360000, "100:00:00.00"},
                      TimeCase{"LargestFrameAtOnePerSecond", {1, 1}, 0xFFFFFFFF, "1193046:28:15.00"},
                      TimeCase{"TinyRateNeedsMoreThan64Bits", {1, 0xFFFFFFFF}, 0xFFFFFFFF, "5124095573644338:03:45.00"},
                      TimeCase{"FrameZero", {30000, 1001}, 0, "00:00:00.00"}),
    [](const auto& test) { return test.param.name; });

struct SizeCase {
    const char* name;
    Shape shape;
    uint32_t first;
    uint32_t last;
    uint64_t bytes;
    const char* size;
};

class SizeColumnTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeColumnTest, DividesAndTruncates)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(Fields(Line(k25, c.shape, c.first, c.last, c.bytes))[5], c.size);
}

// 999 B is 0 KB and 2999999 B is 2 MB after truncation. An average of 7500 B over 3 frames is 2500
// B, then 2.5 KB, truncated to 2. 6442450941 is three times 2^31 - 1, past 32 bits. 2147483648 is
// 2^31, which a signed 32-bit field cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeColumnTest,
    ::testing::Values(SizeCase{"KilobytesAreDecimal", {SizeUnit::Kilo}, 0, 0, 999, "0"},
                      SizeCase{"Megabytes", {SizeUnit::Mega}, 0, 0, 2999999, "2"},
                      SizeCase{"AverageTruncatedTwice", {SizeUnit::Kilo, SizeMode::Average}, 0, 2, 7500, "2"},
                      SizeCase{"AverageBytes", {SizeUnit::Byte, SizeMode::Average}, 0, 2, 7501, "2500"},
                      SizeCase{
                          "ShortLastGroupAveragedOverItsFrames", {SizeUnit::Byte, SizeMode::Average}, 9, 9, 700, "700"},
                      SizeCase{"TotalsBeyond32BitsDoNotWrap", {}, 0, 2, 6442450941, "6442450941"},
                      SizeCase{"TotalsBeyond31BitsStayPositive", {}, 0, 1, 2147483648, "2147483648"}),
    [](const auto& test) { return test.param.name; });

TEST(TsvLineTest, BitrateCountsTheFramesOfTheGroup)
{
    // Group 9..9 of one frame: 1000 bytes in one 25th of a second is 200 kbps.
    EXPECT_EQ(Fields(Line(k25, {}, 9, 9, 1000))[4], "       200.000");
    // Three frames with 3000 bytes last 0.12 s: the same 200 kbps.
    EXPECT_EQ(Fields(Line(k25, {}, 0, 2, 3000))[4], "       200.000");
}

TEST(TsvLineTest, NoFrameRateGivesZeroTimesAndADash)
{
    // A zero rate and a zero scale each count as no rate. The dash is padded to the 14-character
    // bitrate width, and the size is unaffected.
    for (const TimeBase timeBase : {TimeBase{0, 1}, TimeBase{25, 0}}) {
        const auto fields = Fields(Line(timeBase, {}, 5, 9, 1234));
        EXPECT_EQ(fields[2], "00:00:00.00");
        EXPECT_EQ(fields[3], "00:00:00.00");
        EXPECT_EQ(fields[4], "             -");
        EXPECT_EQ(fields[5], "1234");
    }
}

struct BitrateCase {
    const char* name;
    TimeBase timeBase;
    uint32_t frames;
    uint64_t bytes;
    const char* kbps;
};

class LineBitrateTest : public ::testing::TestWithParam<BitrateCase> {};

TEST_P(LineBitrateTest, IsExactAndRoundedHalfAwayFromZero)
{
    const BitrateCase& c = GetParam();
    EXPECT_EQ(Fields(Line(c.timeBase, {}, 0, c.frames - 1, c.bytes))[4], c.kbps);
}

// 85955 × 8 × 15 = 10314600 bit/s, exactly 10314.600 kbps. 30 NTSC frames last 1.001 s, so 8000000
// bits give 7992.007992 kbps, rounded to 7992.008. At {1, 999}, 437 bytes give 0.0034995 kbps,
// which rounds down. At 0xFFFFFFFF fps, 0xFFFFFFFF bytes give 147573952520956936.2 kbps, wider
// than 14 characters and printed whole.
INSTANTIATE_TEST_SUITE_P(
    Bitrates, LineBitrateTest,
    ::testing::Values(BitrateCase{"FifteenFpsIsNot10314_599", {15, 1}, 1, 85955, "     10314.600"},
                      BitrateCase{"NtscGroup", {30000, 1001}, 30, 1000000, "      7992.008"},
                      // 1000, 3000 and 5000 bytes in 128 s: 0.0625, 0.1875 and 0.3125 kbps.
                      BitrateCase{"TieRoundsAwayFromZero", {1, 128}, 1, 1000, "         0.063"},
                      BitrateCase{"TieAboveAnOddDigit", {1, 128}, 1, 3000, "         0.188"},
                      BitrateCase{"TieAboveAnEvenDigit", {1, 128}, 1, 5000, "         0.313"},
                      BitrateCase{"JustBelowAHalfRoundsDown", {1, 999}, 1, 437, "         0.003"},
                      BitrateCase{"NothingIsZero", k25, 3, 0, "         0.000"},
                      BitrateCase{
                          "WiderThanTheColumnIsNotCut", {0xFFFFFFFF, 1}, 1, 0xFFFFFFFF, "147573952520956936.200"},
                      BitrateCase{"TinyRate", {1, 0xFFFFFFFF}, 1, 1, "         0.000"}),
    [](const auto& test) { return test.param.name; });

// Feeds several rows to one TsvFormat and returns all their lines.
std::string TsvLines(TimeBase timeBase, SizeUnit unit, SizeMode mode, const std::vector<ReportRow>& rows)
{
    StringOutput out;
    TsvFormat tsv(out, timeBase, unit, mode);
    for (const ReportRow& row : rows)
        tsv.OnRow(row);
    return out.text;
}

TEST(TsvFormatTest, HeaderThenTheWindowsColumns)
{
    StringOutput out;
    // The header is a separate call made before any row, giving the six column titles.
    WriteTsvHeader(out);
    TsvFormat tsv(out, {30, 1}, SizeUnit::Byte, SizeMode::Total);
    tsv.OnRow({0, 0, 0, 1, 1000, 1, 1, 0});
    EXPECT_EQ(out.text, "開始フレーム\t終了フレーム\t開始時間\t終了時間\t瞬間ビットレート(kbps)\tフレームサイズ\n"
                        "0\t0\t00:00:00.00\t00:00:00.03\t       240.000\t1000\n");
}

// 7700 B × 8 over 7/25 s is 220 kbps. The times are 3/25 = 0.12 s and 10/25 = 0.40 s.
TEST(TsvFormatTest, AverageDividesByTheRowsOwnFramesThenTheUnit)
{
    // A GOP of 7 frames holding 7700 bytes: 1100 a frame, 1 in KB.
    EXPECT_EQ(TsvLines({25, 1}, SizeUnit::Kilo, SizeMode::Average, {{3, 9, 3, 10, 7700, 7, 1, 0}}),
              "3\t9\t00:00:00.12\t00:00:00.40\t       220.000\t1\n");
    // 2999999 B in 1/25 s is 599999.8 kbps, while the size truncates to 2 MB.
    EXPECT_EQ(TsvLines({25, 1}, SizeUnit::Mega, SizeMode::Total, {{0, 0, 0, 1, 2999999, 1, 1, 0}}),
              "0\t0\t00:00:00.00\t00:00:00.04\t    599999.800\t2\n");
}

// Ticks 0..20 at 100 per second are 0.2 s, so 8000 bits give 40 kbps; two one-tick frames would
// give ten times that.
TEST(TsvFormatTest, BitrateFollowsTheRowsTicksNotItsFrameCount)
{
    // Frames that start 10 ticks apart last 10 ticks each.
    EXPECT_EQ(TsvLines({100, 1}, SizeUnit::Byte, SizeMode::Total, {{0, 1, 0, 20, 1000, 2, 0, 0}}),
              "0\t1\t00:00:00.00\t00:00:00.20\t        40.000\t1000\n");
}

TEST(TsvFormatTest, NoRateGivesZeroTimesAndADash)
{
    // A 0/0 time base gives the same output as a zero rate or scale alone.
    EXPECT_EQ(TsvLines({0, 0}, SizeUnit::Byte, SizeMode::Total, {{5, 9, 5, 10, 1234, 5, 0, 0}}),
              "5\t9\t00:00:00.00\t00:00:00.00\t             -\t1234\n");
}

} // namespace
