// Files made with the MP4 builder, one row per rule of the reader: the frames
// must be the recipe's own, their times summed from its durations by a plain loop.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/Mp4Builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The test's starting recipe is MakeSamples of these three constants. kDuration is also the
// denominator of the expected nominal rate, so a case that changes any duration must set
// nominalRateKnown to false.
constexpr uint32_t kFrames = 10;
constexpr uint32_t kKeyInterval = 4;
constexpr uint32_t kDuration = 40;

// Every field after adjust is an expected result of the reader. The defaults describe a plain MP4
// read from H.264 sample tables, with no presentation start and a known rate. Cases fill these
// fields by position, so their order here is the order the rows rely on.
struct HandMadeCase {
    const char* name;
    std::function<void(Mp4Recipe&)> adjust;
    Container container = Container::Mp4;
    CodecId codec = CodecId::H264;
    FrameIndexKind index = FrameIndexKind::Table;
    std::optional<int64_t> presentationStart = std::nullopt;
    bool nominalRateKnown = true;
};

// Setting cttsVersion is what makes the test expect presentation ticks. The offsets go to the
// first samples in order, and later samples keep the offset they already had. at() throws if the
// list is longer than the sample count.
void WithCompositionOffsets(Mp4Recipe& r, uint8_t version, std::initializer_list<int32_t> offsets)
{
    r.cttsVersion = version;
    size_t i = 0;
    for (int32_t o : offsets)
        r.samples.at(i++).compositionOffset = o;
}

// A plain function, so a row can pass it as adjust without a lambda.
void Fragmented(Mp4Recipe& r)
{
    r.fragments = 3;
}

// Each row's name also becomes its test name when the suite is instantiated. Names must therefore
// be unique and hold only letters, digits and underscores.
const HandMadeCase kCases[] = {
    {"OneSampleAChunk", [](Mp4Recipe&) {}},
    {"SeveralSamplesAChunkWithAShortLastChunk", [](Mp4Recipe& r) { r.samplesPerChunk = 4; }},
    {"WideChunkOffsets",
     [](Mp4Recipe& r) {
         r.wideChunkOffsets = true;
         r.samplesPerChunk = 3;
     }},
    {"CompactSizesOf4Bits",
     [](Mp4Recipe& r) {
         // Nine samples is an odd count, so the 4-bit size fields do not fill a whole number of
         // bytes.
         r.samples = MakeSamples(9, 3, kDuration, 1, 1);
         r.sizeFieldBits = 4;
     }},
    {"CompactSizesOf8Bits", [](Mp4Recipe& r) { r.sizeFieldBits = 8; }},
    {"CompactSizesOf16Bits",
     [](Mp4Recipe& r) {
         r.samples = MakeSamples(kFrames, 2, kDuration, 300, 257);
         r.sizeFieldBits = 16;
     }},
    {"OneSizeForAllSamples",
     [](Mp4Recipe& r) {
         r.samples = MakeSamples(kFrames, 5, kDuration, 7, 0);
         r.constantSizeField = true;
     }},
    {"EverySampleKeyWithoutStss", [](Mp4Recipe& r) { r.samples = MakeSamples(kFrames, 1, kDuration); }},
    {"CompositionOffsetsVersion0",
     [](Mp4Recipe& r) {
         // Offsets are added to the decode times summed from the durations. For example, frame 1
         // decodes at 40 and presents at 40 + 120 = 160.
         WithCompositionOffsets(r, 0, {80, 120, 0, 40, 80});
     }},
    {"CompositionOffsetsVersion1Negative",
     [](Mp4Recipe& r) {
         // Frame 2 decodes at 80 and presents at 80 - 40 = 40, earlier than its decode time.
         WithCompositionOffsets(r, 1, {0, 40, -40, 0, 40, -40});
     }},
    {"CompositionOffsetsVersion0ReadAsSigned",
     [](Mp4Recipe& r) {
         // The -40 is stored under version 0, yet the test still expects 80 - 40 = 40 for frame 2.
         // The reader must therefore take version-0 offsets as signed.
         WithCompositionOffsets(r, 0, {0, 80, -40, -40});
     }},
    {"VaryingDurationsGiveNoNominalRate",
     [](Mp4Recipe& r) {
         // Every later decode time shifts. Frame 4 decodes at 40 + 40 + 40 + 80 = 200, and frame 8
         // at 6 * 40 + 80 + 20 = 340.
         r.samples[3].duration = 80;
         r.samples[7].duration = 20;
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Table, std::nullopt, false},
    {"MoovAfterMdat", [](Mp4Recipe& r) { r.moovAfterMdat = true; }},
    {"MdatWith64BitSize", [](Mp4Recipe& r) { r.largeMdatHeader = true; }},
    {"MdatToTheEndOfTheFile", [](Mp4Recipe& r) { r.mdatSizeToEnd = true; }},
    {"QuickTimeBrandIsMov", [](Mp4Recipe& r) { r.majorBrand = "qt  "; }, Container::Mov},
    {"NoFtypIsQuickTime", [](Mp4Recipe& r) { r.majorBrand.clear(); }, Container::Mov},
    {"ThirdGenerationBrandIsMp4",
     [](Mp4Recipe& r) {
         // A 3GP brand is still expected to read as an MP4 container; only the sample entry
         // changes the codec.
         r.majorBrand = "3gp4";
         r.entryType = "mp4v";
     },
     Container::Mp4, CodecId::Mpeg4Part2},
    {"HevcSampleEntry",
     [](Mp4Recipe& r) {
         // The test compares width and height with the recipe's values, so these must come from
         // the hvc1 entry rather than from defaults.
         r.entryType = "hvc1";
         r.width = 320;
         r.height = 200;
     },
     Container::Mp4, CodecId::Hevc},
    {"AudioTrackFirst", [](Mp4Recipe& r) { r.audioTrackFirst = true; }},
    {"EditListStartsAfterAnEmptyEdit",
     [](Mp4Recipe& r) {
         // The expected start is the media time of the first edit that is not empty, 80.
         r.editMediaTimes = {-1, 80};
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Table, 80},
    {"FragmentsWithPerSampleFields", Fragmented, Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt,
     false},
    {"FragmentsWithTrackFragmentDefaults",
     [](Mp4Recipe& r) {
         // Nine samples split into three fragments. Every fragmented row expects no nominal rate,
         // even when all durations are equal.
         r.samples = MakeSamples(9, 3, kDuration, 12, 0);
         r.fragments = 3;
         r.fragmentDefaults = FragmentDefaults::Tfhd;
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt, false},
    {"FragmentsWithMovieDefaults",
     [](Mp4Recipe& r) {
         r.samples = MakeSamples(9, 3, kDuration, 12, 0);
         r.fragments = 3;
         r.fragmentDefaults = FragmentDefaults::Trex;
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt, false},
    {"FragmentsWithoutDecodeTimes",
     [](Mp4Recipe& r) {
         // Even without stated decode times, frames are expected to decode at the running sum of
         // durations, starting from 0.
         r.fragments = 3;
         r.fragmentDecodeTimes = false;
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt, false},
    {"FragmentsWithSignedCompositionOffsets",
     [](Mp4Recipe& r) {
         r.fragments = 2;
         // The signed offsets still make the test expect presentation ticks from the fragments.
         WithCompositionOffsets(r, 1, {0, 40, -40, 0, 40, -40});
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt, false},
    {"FragmentsAfterTheAudioTrack",
     [](Mp4Recipe& r) {
         r.fragments = 4;
         r.audioTrackFirst = true;
     },
     Container::Mp4, CodecId::H264, FrameIndexKind::Fragments, std::nullopt, false},
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const HandMadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HandMadeMp4 : public testing::TestWithParam<HandMadeCase> {};

TEST_P(HandMadeMp4, FramesAreTheRecipes)
{
    const HandMadeCase& c = GetParam();
    Mp4Recipe recipe;
    // The default samples are set before adjust runs, so a case may replace them wholesale. The
    // later checks use whatever samples the recipe holds after adjust.
    recipe.samples = MakeSamples(kFrames, kKeyInterval, kDuration);
    c.adjust(recipe);
    const ReadResult read = ReadMp4Bytes(BuildMp4(recipe), c.name);
    // On failure the error code is printed as a number.
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    const ParsedStream& v = *read.stream;

    EXPECT_EQ(v.container, c.container);
    EXPECT_EQ(v.codec.id, c.codec);
    EXPECT_EQ(v.width, recipe.width);
    EXPECT_EQ(v.height, recipe.height);
    EXPECT_EQ(v.timeBase, (TimeBase{recipe.timescale, 1}));
    EXPECT_EQ(v.index, c.index);
    EXPECT_EQ(v.presentationStart, c.presentationStart);
    // Every row builds a complete file, so none may be reported as cut.
    EXPECT_FALSE(v.cut);
    // The count the header states must match the recipe's, before any comparison of frames.
    EXPECT_EQ(v.headerFrames, recipe.samples.size());
    if (c.nominalRateKnown)
        EXPECT_EQ(v.nominalRate, (FrameRate{recipe.timescale, kDuration}));
    else
        EXPECT_FALSE(v.nominalRate.Known());

    // ASSERT rather than EXPECT, so the loop never indexes frames the reader does not have.
    ASSERT_EQ(v.frames.Count(), recipe.samples.size());
    EXPECT_EQ(v.frames.HasPresentation(), recipe.cttsVersion.has_value());
    // Frame i is expected to decode at the sum of the durations before it. With the defaults,
    // frame 3 decodes at 3 * 40 = 120.
    uint64_t decode = 0;
    for (size_t i = 0; i < recipe.samples.size(); ++i) {
        const Mp4Sample& s = recipe.samples[i];
        EXPECT_EQ(v.frames.Bytes(i), s.size) << "frame " << i;
        EXPECT_EQ(v.frames.Key(i), s.key) << "frame " << i;
        EXPECT_EQ(v.frames.DecodeTicks(i), decode) << "frame " << i;
        if (recipe.cttsVersion) {
            // The cast to signed lets a negative offset give a presentation time below the decode
            // time.
            EXPECT_EQ(v.frames.PresentationTicks(i), static_cast<int64_t>(decode) + s.compositionOffset)
                << "frame " << i;
        }
        // Added only after the checks, so frame 0 is expected at tick 0.
        decode += s.duration;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, HandMadeMp4, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandMadeCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
