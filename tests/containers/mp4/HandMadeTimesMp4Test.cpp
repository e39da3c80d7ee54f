// Times as the file states them: the last sample lasts its own duration, empty
// edits move the presentation start by their length, and a fragment whose
// tfdt goes back is carried on from the frames before it.
#include "tests/containers/mp4/ProbeStreamFields.h"
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/Mp4Builder.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrames = 10;
constexpr uint32_t kDuration = 40;

Mp4Recipe Recipe()
{
    Mp4Recipe r;
    r.samples = MakeSamples(kFrames, 4, kDuration);
    return r;
}

// Where each box of `type` starts, in order.
std::vector<size_t> BoxOffsets(const Bytes& bytes, std::string_view type)
{
    std::vector<size_t> offsets;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), type.begin(), type.end())) != bytes.end(); ++at)
        offsets.push_back(static_cast<size_t>(at - bytes.begin()) - 4);
    return offsets;
}

TEST(LastSample, LastsItsOwnDuration)
{
    struct Row {
        const char* name;
        uint32_t fragments;
        uint32_t lastDuration;
        std::optional<uint64_t> lastFrameTicks;
    };
    const Row rows[] = {
        {"TableShortLastSample", 0, 13, 13},
        {"TableLongLastSample", 0, 1000, 1000},
        {"TableLastSampleOfNoDuration", 0, 0, std::nullopt},
        {"FragmentsShortLastSample", 3, 13, 13},
        {"FragmentsLastSampleOfNoDuration", 3, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        Mp4Recipe r = Recipe();
        r.fragments = row.fragments;
        r.samples.back().duration = row.lastDuration;
        const ReadResult read = ReadMp4Bytes(BuildMp4(r), row.name);
        ASSERT_TRUE(read.stream) << row.name;
        EXPECT_EQ(read.stream->lastFrameTicks, row.lastFrameTicks) << row.name;
        EXPECT_FALSE(read.stream->nominalRate.Known()) << row.name;
    }
}

// The movie's timescale and the edits' durations are patched into the
// builder's moov: mvhd's timescale after its version, flags and two times,
// each elst entry's duration after the entry count.
struct EditCase {
    const char* name;
    uint32_t movieTimescale;
    std::vector<int64_t> mediaTimes; // -1: an empty edit
    std::vector<uint32_t> durations; // in the movie's ticks
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditCase kEditCases[] = {
    {"HalfASecondBeforeMediaTime0", 600, {-1, 0}, {300, 6000}},
    {"HalfASecondBeforeMediaTime80", 600, {-1, 80}, {300, 6000}},
    {"RoundedDownToTheTrackTick", 90000, {-1, 80}, {45001, 6000}},
    {"HalfATickRoundsAwayFromZero", 2000, {-1, 80}, {1, 6000}},
    {"EachEmptyEditRoundedOnItsOwn", 2000, {-1, -1, 80}, {1, 1, 6000}},
    {"NoMovieTimescale", 0, {-1, 80}, {300, 6000}},
    {"OnlyEmptyEdits", 600, {-1, -1}, {300, 300}},
    {"EmptyEditAfterTheMedia", 600, {120, -1}, {300, 300}},
};

class EmptyEdits : public testing::TestWithParam<EditCase> {};

TEST_P(EmptyEdits, MoveThePresentationStart)
{
    const EditCase& c = GetParam();
    Mp4Recipe r = Recipe();
    r.editMediaTimes = c.mediaTimes;
    Bytes file = BuildMp4(r);
    PatchBe32(file, BoxOffset(file, "mvhd") + 8 + 4 + 8, c.movieTimescale);
    for (size_t i = 0; i < c.durations.size(); ++i)
        PatchBe32(file, BoxOffset(file, "elst") + 8 + 4 + 4 + 12 * i, c.durations[i]);

    // Each empty edit before the first media in the track's ticks, to the
    // nearest, halves up; a movie without a timescale tells none.
    std::optional<int64_t> expected;
    int64_t empty = 0;
    for (size_t i = 0; i < c.mediaTimes.size() && !expected; ++i) {
        if (c.mediaTimes[i] != -1)
            expected = c.mediaTimes[i] + empty;
        else if (c.movieTimescale != 0)
            empty += (int64_t{2} * c.durations[i] * r.timescale + c.movieTimescale) / (int64_t{2} * c.movieTimescale);
    }
    const ReadResult read = ReadMp4Bytes(file, c.name);
    ASSERT_TRUE(read.stream);
    EXPECT_EQ(read.stream->presentationStart, expected);
    ASSERT_EQ(read.streams.size(), 1u);
    EXPECT_EQ(read.streams[0].presentationStart, expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, EmptyEdits, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

// Fragments of 4, 4 and 2 samples, each with a tfdt, some patched. Where a
// tfdt moves time on it is followed; where it goes back the fragment carries
// on from the frames before it, its frames keeping their own spacing.
struct DecodeTimeCase {
    const char* name;
    std::vector<std::optional<uint64_t>> tfdt; // each fragment's, none: as built
    uint32_t discontinuities;
};

void PrintTo(const DecodeTimeCase& c, std::ostream* os)
{
    *os << c.name;
}

const DecodeTimeCase kDecodeTimeCases[] = {
    {"AsBuilt", {}, 0},
    {"SpliceBackToZero", {std::nullopt, 0}, 1},
    {"BackIntoThePreviousFragment", {std::nullopt, std::nullopt, 8 * kDuration - 10}, 1},
    {"TwoSplices", {std::nullopt, 0, 0}, 2},
    {"GapForward", {std::nullopt, 4 * kDuration + 1000, 8 * kDuration + 1000}, 0},
    {"FirstFragmentLate", {5000, 5000 + 4 * kDuration, 5000 + 8 * kDuration}, 0},
};

class FragmentDecodeTimes : public testing::TestWithParam<DecodeTimeCase> {};

TEST_P(FragmentDecodeTimes, AreFollowedForwardAndCarriedOnBack)
{
    const DecodeTimeCase& c = GetParam();
    Mp4Recipe r = Recipe();
    r.fragments = 3;
    Bytes file = BuildMp4(r);
    const std::vector<size_t> tfdts = BoxOffsets(file, "tfdt");
    ASSERT_EQ(tfdts.size(), 3u);
    for (size_t f = 0; f < c.tfdt.size(); ++f) {
        if (!c.tfdt[f])
            continue;
        // Version 1: 64 bits after the version and flags.
        PatchBe32(file, tfdts[f] + 12, static_cast<uint32_t>(*c.tfdt[f] >> 32));
        PatchBe32(file, tfdts[f] + 16, static_cast<uint32_t>(*c.tfdt[f]));
    }
    const ReadResult read = ReadMp4Bytes(file, c.name);
    ASSERT_TRUE(read.stream);
    const ParsedStream& v = *read.stream;
    ASSERT_EQ(v.frames.Count(), kFrames);
    EXPECT_EQ(v.discontinuities, c.discontinuities);

    const size_t firstOfFragment[] = {0, 4, 8};
    int64_t next = 0, first = 0;
    for (size_t f = 0; f < 3; ++f) {
        const int64_t stated = f < c.tfdt.size() && c.tfdt[f] ? static_cast<int64_t>(*c.tfdt[f])
                                                              : static_cast<int64_t>(firstOfFragment[f] * kDuration);
        int64_t at = f == 0 || stated >= next ? stated : next;
        if (f == 0)
            first = at;
        const size_t end = f == 2 ? kFrames : firstOfFragment[f + 1];
        for (size_t i = firstOfFragment[f]; i < end; ++i, at += kDuration)
            EXPECT_EQ(static_cast<int64_t>(v.frames.DecodeTicks(i)), at - first) << "frame " << i;
        next = at;
    }
}

INSTANTIATE_TEST_SUITE_P(Fragments, FragmentDecodeTimes, testing::ValuesIn(kDecodeTimeCases),
                         [](const testing::TestParamInfo<DecodeTimeCase>& param) {
                             return std::string(param.param.name);
                         });

// Frames of a 25 fps source, two in five dropped, in ticks of 1/12800 s: the
// last lasts 512 ticks, one source frame. The stream ends where ffprobe says,
// and its rate is the average over that length, as ffprobe's average is.
TEST(FfmpegTimes, VariableRateEndsWhereTheLastSampleDoes)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    const auto path = MakeFfmpegFile("mp4-times-variable-rate",
                                     "-f lavfi -i testsrc=d=10:r=25:s=64x48 "
                                     "-vf \"select='not(eq(mod(n\\,5)\\,1))*not(eq(mod(n\\,5)\\,3))'\" "
                                     "-fps_mode vfr -c:v libx264 -video_track_timescale 12800",
                                     "mp4", "mp4");
    const OpenedVideo opened = OpenVideo(path.c_str());
    ASSERT_TRUE(opened.stream);
    const VideoStreamInfo info = opened.stream->Info();
    const auto fields = ProbeStreamFields(path, "v:0");
    EXPECT_EQ(std::to_string(info.frameCount), fields.at("nb_frames"));
    EXPECT_FALSE(info.nominalRate.Known());
    EXPECT_EQ(std::to_string(info.DurationTicks()), fields.at("duration_ts"));
    uint64_t num = 0, den = 0;
    ASSERT_EQ(std::sscanf(fields.at("avg_frame_rate").c_str(), "%lu/%lu", &num, &den), 2);
    EXPECT_EQ(uint64_t{info.frameCount} * info.timeBase.rate * den, num * info.DurationTicks() * info.timeBase.scale);
}

} // namespace
