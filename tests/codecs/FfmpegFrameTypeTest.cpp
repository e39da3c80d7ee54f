// Real streams written by ffmpeg, typed packet by packet from the file's
// bytes and compared with the picture types ffprobe's decoders report.
#include "codecs/FrameTypeReader.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct FfmpegCase {
    const char* name;
    const char* args;
    const char* muxer;
    const char* extension;
    CodecId codec;
    NalFraming framing = NalFraming::AnnexB;
    bool configFromExtradata = false; // MP4's avcC, hvcC or av1C record
    // Where the packet's bytes start after the position ffprobe gives: IVF
    // and FLV give the position of their frame or tag header.
    size_t dataOffset = 0;
    bool keyFlagsFromPictures = true; // false where the muxer marks every packet key
    bool interFrames = true;
};

constexpr size_t kIvfFrameHeaderBytes = 12;
constexpr size_t kFlvTagAndVideoHeaderBytes = 12;

#define SOURCE "-f lavfi -i testsrc=d=1:r=25:s=64x48 -pix_fmt yuv420p "

const FfmpegCase kCases[] = {
    {"H264AnnexBInAvi", SOURCE "-c:v libx264 -preset ultrafast -g 10 -bf 2", "avi", "avi", CodecId::H264},
    {"H264SlicesInMp4", SOURCE "-c:v libx264 -preset veryfast -g 12 -bf 3 -slices 3", "mp4", "mp4", CodecId::H264,
     NalFraming::LengthPrefixed, true},
    {"HevcAnnexB", SOURCE "-c:v libx265 -x265-params log-level=error:keyint=10:bframes=2", "hevc", "hevc",
     CodecId::Hevc},
    {"HevcSlicesInMp4", SOURCE "-c:v libx265 -x265-params log-level=error:keyint=12:bframes=3:slices=2", "mp4", "mp4",
     CodecId::Hevc, NalFraming::LengthPrefixed, true},
    {"Mpeg4InAvi", SOURCE "-c:v mpeg4 -bf 2 -g 12", "avi", "avi", CodecId::Mpeg4Part2},
    {"Mpeg4Raw", SOURCE "-c:v mpeg4 -bf 1 -g 8", "m4v", "m4v", CodecId::Mpeg4Part2},
    {"Mpeg2", SOURCE "-c:v mpeg2video -bf 2 -g 12", "mpeg2video", "m2v", CodecId::Mpeg2},
    {"Mpeg1", SOURCE "-c:v mpeg1video -bf 2 -g 12", "mpeg1video", "m1v", CodecId::Mpeg1},
    {"Vp8WithAltRef", SOURCE "-c:v libvpx -g 10 -auto-alt-ref 1 -lag-in-frames 16", "ivf", "ivf", CodecId::Vp8,
     NalFraming::AnnexB, false, kIvfFrameHeaderBytes},
    {"Vp9WithAltRef", SOURCE "-c:v libvpx-vp9 -g 10 -auto-alt-ref 1 -lag-in-frames 16 -deadline good -cpu-used 8",
     "ivf", "ivf", CodecId::Vp9, NalFraming::AnnexB, false, kIvfFrameHeaderBytes},
    {"Av1Aom", SOURCE "-c:v libaom-av1 -cpu-used 8 -g 10", "ivf", "ivf", CodecId::Av1, NalFraming::AnnexB, false,
     kIvfFrameHeaderBytes},
    {"Av1AomInMp4", SOURCE "-c:v libaom-av1 -cpu-used 8 -g 12", "mp4", "mp4", CodecId::Av1, NalFraming::AnnexB, true},
    {"Av1Svt", "-f lavfi -i testsrc=d=1:r=25:s=64x64 -c:v libsvtav1 -preset 12 -g 10", "ivf", "ivf", CodecId::Av1,
     NalFraming::AnnexB, false, kIvfFrameHeaderBytes},
    {"SorensonInFlv", SOURCE "-c:v flv -g 10", "flv", "flv", CodecId::SorensonH263, NalFraming::AnnexB, false,
     kFlvTagAndVideoHeaderBytes},
    {"H263InAvi", "-f lavfi -i testsrc=d=1:r=25:s=128x96 -c:v h263 -g 10", "avi", "avi", CodecId::H263,
     NalFraming::AnnexB, false, 0, false},
    {"MjpegInAvi", SOURCE "-c:v mjpeg -pix_fmt yuvj420p", "avi", "avi", CodecId::Mjpeg, NalFraming::AnnexB, false, 0,
     true, false},
};

#undef SOURCE

void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char Letter(FrameType type)
{
    switch (type) {
    case FrameType::I: return 'I';
    case FrameType::P: return 'P';
    case FrameType::B: return 'B';
    default: return '?';
    }
}

// A packet this small codes no picture: it only shows one decoded before
// (AV1's and VP9's show_existing_frame), and may read as unknown.
constexpr uint32_t kRepeatPacketBytes = 16;

class FfmpegFrameTypes : public testing::TestWithParam<FfmpegCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(FfmpegFrameTypes, TypesMatchTheDecodedPictures)
{
    const FfmpegCase& c = GetParam();
    const std::filesystem::path file = MakeFfmpegFile(std::string("frametype-") + c.name, c.args, c.muxer, c.extension);
    const std::vector<uint8_t> bytes = FileBytes(file);
    const ProbedStream stream = ProbeTimedPackets(file);
    const std::map<int64_t, char> decoded = ProbeFramePictureTypes(file);
    const std::vector<uint8_t> config = c.configFromExtradata ? ProbeExtradata(file) : std::vector<uint8_t>{};
    ASSERT_FALSE(stream.packets.empty());
    ASSERT_TRUE(!c.configFromExtradata || !config.empty());

    // One reader gets whole packets; the other only the bytes it asks for,
    // as the frame index will give them.
    FrameTypeReader whole(c.codec, config, c.framing);
    FrameTypeReader firstBytes(c.codec, config, c.framing);
    size_t compared = 0;
    std::map<char, size_t> seen;
    for (const TimedPacket& p : stream.packets) {
        ASSERT_GE(p.pos, 0);
        const uint64_t at = static_cast<uint64_t>(p.pos) + c.dataOffset;
        ASSERT_LE(at + p.size, bytes.size());
        const std::span<const uint8_t> packet(bytes.data() + at, p.size);
        const FrameTypeInfo fromWhole = whole.Read(packet, packet);
        const std::span<const uint8_t> start = packet.first(std::min(packet.size(), firstBytes.BytesNeeded()));
        const std::span<const uint8_t> tail = packet.last(std::min(packet.size(), firstBytes.TailBytesNeeded()));
        const FrameTypeInfo fromFirst = firstBytes.Read(start, tail);

        const auto it = decoded.find(p.pos);
        if (it == decoded.end())
            continue; // a hidden frame: no picture comes out of it
        ++compared;
        ++seen[it->second];
        if (fromWhole.type == FrameType::Unknown) {
            EXPECT_LT(p.size, kRepeatPacketBytes) << "packet at " << p.pos << " decodes as " << it->second;
        } else {
            EXPECT_EQ(Letter(fromWhole.type), it->second) << "packet at " << p.pos;
        }
        if (fromFirst.type != FrameType::Unknown) {
            EXPECT_EQ(fromFirst, fromWhole) << "packet at " << p.pos << " from its first bytes";
        }
        if (fromWhole.type != FrameType::Unknown && c.keyFlagsFromPictures) {
            EXPECT_EQ(fromWhole.startsGop, p.key) << "packet at " << p.pos << " decodes as " << it->second;
        }
    }
    // Every decoded picture was met, and the stream held the types it should.
    EXPECT_EQ(compared, decoded.size());
    EXPECT_EQ(seen['P'] + seen['B'] > 0, c.interFrames);
    EXPECT_GT(seen['I'], 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FfmpegFrameTypes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FfmpegCase>& row) { return row.param.name; });

} // namespace
