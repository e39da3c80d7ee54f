// ffmpeg-made files cut short: the reader keeps exactly the frames whose bytes
// lie wholly inside what is left, as ffprobe's packet positions tell them.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct CutCase {
    const char* name;
    const char* args;
    FrameIndexKind index;
    double keptFraction; // of the file's bytes
};

const CutCase kCases[] = {
    {"TablesFirstCutInMdat",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -c:v libx264 -preset veryfast -g 12 -movflags faststart",
     FrameIndexKind::Table, 0.6},
    {"FragmentsCutInMdat",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -c:v libx264 -preset veryfast -g 12 -movflags frag_keyframe+empty_moov",
     FrameIndexKind::Fragments, 0.6},
    // Without a base offset in tfhd, each track fragment's data follow the one
    // before it: the audio's here.
    {"FragmentsWithImplicitBasesCutInMdat",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -f lavfi -i sine=d=2 -map 1:a -map 0:v -c:a aac -c:v libx264 -preset "
     "veryfast "
     "-g 12 -movflags frag_keyframe+empty_moov+omit_tfhd_offset",
     FrameIndexKind::Fragments, 0.6},
    {"FragmentsCutInMoof",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -c:v libx264 -preset veryfast -g 5 -movflags frag_keyframe+empty_moov",
     FrameIndexKind::Fragments, 0.0},
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutMp4 : public testing::TestWithParam<CutCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(CutMp4, KeepsTheFramesWhoseBytesArePresent)
{
    const CutCase& c = GetParam();
    const auto whole = MakeFfmpegFile(c.name, c.args, "mp4", "mp4");
    const ProbedStream probed = ProbeTimedPackets(whole, 0, "-ignore_editlist 1");
    ASSERT_GT(probed.packets.size(), 10u);
    uint64_t cutAt = static_cast<uint64_t>(static_cast<double>(std::filesystem::file_size(whole)) * c.keptFraction);
    if (c.keptFraction == 0.0) {
        // Just inside the moof that follows the tenth frame's data: the frames
        // before it are complete, the moof is not.
        const TimedPacket& tenth = probed.packets[9];
        cutAt = static_cast<uint64_t>(tenth.pos) + tenth.size + 20;
    }
    size_t complete = 0;
    while (complete < probed.packets.size() &&
           static_cast<uint64_t>(probed.packets[complete].pos) + probed.packets[complete].size <= cutAt)
        ++complete;
    ASSERT_LT(complete, probed.packets.size());

    const ReadResult read = ReadMp4File(TruncatedCopy(whole, std::string(c.name) + "-cut", cutAt));
    ASSERT_TRUE(read.stream);
    const ParsedStream& v = *read.stream;
    EXPECT_TRUE(v.cut);
    EXPECT_EQ(v.index, c.index);
    ASSERT_EQ(v.frames.Count(), complete);
    for (size_t i = 0; i < complete; ++i) {
        EXPECT_EQ(v.frames.Bytes(i), probed.packets[i].size) << "frame " << i;
        EXPECT_EQ(v.frames.Key(i), probed.packets[i].key) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CutMp4, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

} // namespace
