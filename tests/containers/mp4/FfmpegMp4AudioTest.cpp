// Audio and subtitle tracks of real files written by ffmpeg, in every sample
// entry form it writes, compared with what ffprobe says of the stream and
// with its packets, one by one, from the raw sample tables (edit lists
// ignored).
#include "base/FileReader.h"
#include "containers/mp4/Mp4Reader.h"
#include "tests/containers/mp4/ProbeStreamFields.h"
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// ffmpeg numbers its inputs in order: the picture is input 0 and the tone input 1, which is how
// the cases' -map arguments name them.
constexpr const char* kPicture = "-f lavfi -i testsrc=d=1:r=25:s=64x48 ";
constexpr const char* kTone = "-f lavfi -i sine=d=1:sample_rate=48000 ";

struct AudioCase {
    const char* name;
    // These are appended after kPicture and kTone, so they may map either input by number.
    std::string args; // after the picture and the tone
    const char* muxer;
    const char* codec; // our name for it
    // The same selector goes to PickOf for the reader and to ffprobe, so both look at one stream.
    const char* stream = "a:0"; // as ffprobe's -select_streams names it
    FrameIndexKind index = FrameIndexKind::Table;
};

// SecondAudioTrackInMov maps the tone twice and picks a:1, the pcm_s16le copy. Both fragmented
// rows expect a fragment index, even the one whose tables come before the fragments.
const AudioCase kCases[] = {
    {"AacInMov", "-c:v mpeg4 -c:a aac", "mov", "aac"},
    {"AacStereoInMp4", "-c:v mpeg4 -c:a aac -ac 2 -ar 44100", "mp4", "aac"},
    {"Mp3InMp4", "-c:v mpeg4 -c:a libmp3lame", "mp4", "mp3"},
    // ffprobe names MPEG audio in an esds mp3 whatever its layer.
    {"Mp2InMp4", "-c:v mpeg4 -c:a mp2", "mp4", "mp2"},
    {"Ac3SixChannelsInMp4", "-c:v mpeg4 -c:a ac3 -ac 6", "mp4", "ac3"},
    {"Eac3InMp4", "-c:v mpeg4 -c:a eac3 -ac 2", "mp4", "eac3"},
    {"OpusInMp4", "-c:v mpeg4 -c:a libopus", "mp4", "opus"},
    {"FlacAt96kInMp4", "-c:v mpeg4 -c:a flac -ar 96000 -strict -2", "mp4", "flac"},
    {"AlacInMp4", "-c:v mpeg4 -c:a alac", "mp4", "alac"},
    {"AlacInMov", "-c:v mpeg4 -c:a alac", "mov", "alac"},
    {"Pcm16BigEndianStereoInMov", "-c:v mpeg4 -c:a pcm_s16be -ac 2", "mov", "pcm_s16be"},
    {"Pcm24LittleEndianInMov", "-c:v mpeg4 -c:a pcm_s24le", "mov", "pcm_s24le"},
    {"Pcm24BigEndianInMov", "-c:v mpeg4 -c:a pcm_s24be", "mov", "pcm_s24be"},
    {"Pcm32LittleEndianInMov", "-c:v mpeg4 -c:a pcm_s32le", "mov", "pcm_s32le"},
    {"PcmFloatInMov", "-c:v mpeg4 -c:a pcm_f32le", "mov", "pcm_f32le"},
    {"PcmDoubleInMov", "-c:v mpeg4 -c:a pcm_f64be", "mov", "pcm_f64be"},
    {"PcmUnsigned8InMov", "-c:v mpeg4 -c:a pcm_u8", "mov", "pcm_u8"},
    {"PcmSigned8InMov", "-c:v mpeg4 -c:a pcm_s8", "mov", "pcm_s8"},
    {"ALawInMov", "-c:v mpeg4 -c:a pcm_alaw", "mov", "pcm_alaw"},
    {"MuLawInMov", "-c:v mpeg4 -c:a pcm_mulaw", "mov", "pcm_mulaw"},
    {"LinearPcmVersion2InMov", "-c:v mpeg4 -c:a pcm_s16le -ar 96000 -ac 3", "mov", "pcm_s16le"},
    {"SecondAudioTrackInMov", "-map 0:v -map 1:a -map 1:a -c:v mpeg4 -c:a:0 aac -c:a:1 pcm_s16le", "mov", "pcm_s16le",
     "a:1"},
    {"FragmentedAac", "-c:v libx264 -c:a aac -movflags frag_keyframe+empty_moov", "mp4", "aac", "a:0",
     FrameIndexKind::Fragments},
    {"FragmentedAacAfterTables", "-c:v libx264 -c:a aac -movflags frag_keyframe", "mp4", "aac", "a:0",
     FrameIndexKind::Fragments},
};

void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}

class FfmpegMp4Audio : public testing::TestWithParam<AudioCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

// "a:1" as a pick.
StreamPick PickOf(const std::string& stream)
{
    // The first letter picks the kind ('a' is audio, any other letter subtitle) and the digits
    // after the colon the index within it. "a:1" gives Audio 1 and "s:0" gives Subtitle 0.
    // std::stoul throws where no digits follow.
    return StreamPick::OfKind(stream[0] == 'a' ? StreamKind::Audio : StreamKind::Subtitle,
                              static_cast<uint32_t>(std::stoul(stream.substr(2))));
}

TEST_P(FfmpegMp4Audio, StreamAndPacketsMatchFfprobe)
{
    const AudioCase& c = GetParam();
    // The muxer doubles as the file extension, so mov cases write .mov files.
    const auto path =
        MakeFfmpegFile(std::string("mp4-audio-") + c.name, kPicture + std::string(kTone) + c.args, c.muxer, c.muxer);
    const ReadResult read = ReadMp4File(path, PickOf(c.stream));
    // On failure the reader's error code is printed as a number.
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    const ParsedStream& a = *read.stream;
    const auto fields = ProbeStreamFields(path, c.stream);

    EXPECT_EQ(a.kind, StreamKind::Audio);
    EXPECT_EQ(a.codec.Name(), c.codec);
    // ProbeStreamFields returns text, so the reader's numbers are compared as strings; fields.at
    // throws if ffprobe did not report the field.
    EXPECT_EQ(std::to_string(a.sampleRate), fields.at("sample_rate"));
    EXPECT_EQ(std::to_string(a.channels), fields.at("channels"));
    EXPECT_EQ(a.index, c.index);
    EXPECT_FALSE(a.cut);

    const ProbedStream probed = ProbeStreamPackets(path, c.stream, "-ignore_editlist 1");
    ASSERT_EQ(probed.timeBaseNum, 1u);
    // Only ffprobe's denominator enters the expected time base, which is why a numerator of 1 is
    // asserted first.
    EXPECT_EQ(a.timeBase, (TimeBase{probed.timeBaseDen, 1}));
    ASSERT_EQ(a.frames.Count(), probed.packets.size());
    ASSERT_FALSE(probed.packets.empty());
    // The reader counts decode ticks from zero while ffprobe may start elsewhere. If ffprobe's
    // first dts is -1024 and a later one 1024, the reader must give 2048 there. value() throws
    // when the first packet has no dts.
    const int64_t firstDts = probed.packets.front().dts.value();
    for (size_t i = 0; i < probed.packets.size(); ++i) {
        const TimedPacket& p = probed.packets[i];
        EXPECT_EQ(a.frames.Bytes(i), p.size) << "packet " << i;
        EXPECT_EQ(a.frames.Key(i), p.key) << "packet " << i;
        // Asserted before *p.dts is read, so a packet without a dts stops the test instead of
        // dereferencing an empty value.
        ASSERT_TRUE(p.dts) << "packet " << i;
        EXPECT_EQ(static_cast<int64_t>(a.frames.DecodeTicks(i)), *p.dts - firstDts) << "packet " << i;
    }
    // The stream ends where ffprobe's duration, taken from the tables, says.
    ASSERT_TRUE(a.lastFrameTicks);
    // The last packet's start plus its length gives the stream's span in ticks: a last decode time
    // of 46080 with 1024 more makes 47104, which must equal ffprobe's duration_ts.
    EXPECT_EQ(std::to_string(a.frames.DecodeTicks(a.frames.Count() - 1) + *a.lastFrameTicks),
              ProbeStreamFields(path, c.stream, "-ignore_editlist 1").at("duration_ts"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FfmpegMp4Audio, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AudioCase>& param) { return std::string(param.param.name); });

// A file of every kind of track: each is declared in file order as ffprobe
// lists it, and, every stream asked for, each has ffprobe's packets.
TEST(FfmpegMp4Streams, EveryTrackIsDeclaredInFileOrder)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    const std::filesystem::path srt = TestTempPath("mp4-streams.srt");
    {
        // The stream closes at the end of the enclosing block, so the cues are on disk before
        // ffmpeg reads the file.
        std::ofstream text(srt);
        text << "1\n00:00:00,500 --> 00:00:01,000\nhello\n\n2\n00:00:01,200 --> 00:00:02,000\nworld\n";
    }
    // The picture, tone and subtitle inputs give three tracks, and -write_tmcd with -timecode adds
    // a fourth, the data track. That makes the four streams asserted below.
    const auto path = MakeFfmpegFile("mp4-streams",
                                     std::string(kPicture) + kTone + "-i '" + srt.string() +
                                         "' -map 0 -map 1 -map 2 -c:v mpeg4 -c:a aac -c:s mov_text "
                                         "-metadata:s:a:0 language=jpn -metadata:s:s:0 language=eng "
                                         "-timecode 01:00:00:00 -write_tmcd 1",
                                     "mp4", "mp4");
    FileReader file;
    ASSERT_EQ(file.Open(path.c_str()), OpenError::None);
    ReadOptions everyStream;
    everyStream.everyStream = true;
    // AtIndex(1) picks the audio track by its place in the file, and everyStream makes
    // read.streams declare every track.
    const ReadResult read = ReadMp4(file, StreamPick::AtIndex(1), everyStream);
    ASSERT_TRUE(read.stream);
    ASSERT_EQ(read.streams.size(), 4u);
    EXPECT_EQ(read.stream->kind, StreamKind::Audio);

    // Expected kinds by file position: the mapped inputs in order, then the timecode track.
    const StreamKind kinds[] = {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle, StreamKind::Data};
    for (size_t i = 0; i < read.streams.size(); ++i) {
        const ParsedStream& declared = read.streams[i];
        const std::string index = std::to_string(i);
        const auto fields = ProbeStreamFields(path, index);
        EXPECT_EQ(declared.kind, kinds[i]) << i;
        EXPECT_EQ(StreamKindName(declared.kind), fields.at("codec_type")) << i;
        // ffprobe names no data codec; the track's entry is what there is.
        EXPECT_EQ(declared.codec.Name(), declared.kind == StreamKind::Data ? "tmcd" : fields.at("codec_name")) << i;
        // A language of 0 packs no letters; ffprobe reads it as a Macintosh code.
        const std::string language = fields.count("TAG:language") ? fields.at("TAG:language") : "";
        // A missing language tag counts as empty, "und" maps to empty, and the data track is
        // expected to carry no language at all.
        EXPECT_EQ(declared.language, declared.kind == StreamKind::Data || language == "und" ? "" : language) << i;
        // Only the picked stream's frames are read, and they sit in read.stream. The declared
        // entry at index 1 stays empty, as the last check confirms.
        const ParsedStream& withFrames = i == 1 ? *read.stream : declared;
        EXPECT_EQ(withFrames.frames.Count(), ProbeStreamPackets(path, index, "-ignore_editlist 1").packets.size()) << i;
    }
    EXPECT_TRUE(read.streams[1].frames.Count() == 0) << "the picked stream's frames are in `stream` alone";
}

} // namespace
