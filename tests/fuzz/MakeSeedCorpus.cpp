// Writes the fuzzers' seed corpora into a folder of each container's under the
// folder given (avi/, flv/, mpegts/, matroska/, mp4/): small files from the
// tests' builders, one per layout they can make, and a few made by ffmpeg when
// it is there. Frames are tiny so that mutations reach the headers and indexes
// rather than frame data.
#include "tests/support/AviBuilder.h"
#include "tests/support/ByteSink.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/FlvBuilder.h"
#include "tests/support/MatroskaBuilder.h"
#include "tests/support/Mp4Builder.h"
#include "tests/support/TsBuilder.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by every builder below: seven frames, a key frame every third (frames 0, 3 and 6), and
// sizes that start at 5 bytes and grow by 3. Frame i therefore holds 5 + 3i bytes, from 5 up to
// 23.
constexpr uint32_t kSeedFrames = 7;
constexpr uint32_t kSeedKeyInterval = 3;
constexpr uint32_t kSeedFirstSize = 5;
constexpr uint32_t kSeedSizeStep = 3;

// A named AVI layout. WriteAviSeeds fills a fresh AviRecipe with the shared frames, then adjust
// changes only the fields that make this layout, and the name becomes the file name.
struct BuilderSeed {
    const char* name;
    std::function<void(AviRecipe&)> adjust;
};

// An adjust that does nothing writes the recipe as it comes. Every other entry sets only the
// fields its name refers to.
const BuilderSeed kBuilderSeeds[] = {
    {"idx1-relative", [](AviRecipe&) {}},
    {"idx1-absolute", [](AviRecipe& r) { r.index = AviIndexKind::Idx1Absolute; }},
    {"no-index", [](AviRecipe& r) { r.index = AviIndexKind::None; }},
    {"odml-one-part", [](AviRecipe& r) { r.index = AviIndexKind::OpenDml; }},
    {"odml-three-parts",
     [](AviRecipe& r) {
         r.index = AviIndexKind::OpenDml;
         // Three frames a part splits the seven frames over three parts of 3, 3 and 1 frames.
         r.framesPerPart = 3;
     }},
    {"odml-with-idx1",
     [](AviRecipe& r) {
         r.index = AviIndexKind::OpenDml;
         r.framesPerPart = 4;
         r.odmlAlsoIdx1 = true;
     }},
    {"odml-standard-index-in-strl",
     [](AviRecipe& r) {
         r.index = AviIndexKind::OpenDml;
         r.odmlStandardIndexInStrl = true;
     }},
    {"audio-first",
     [](AviRecipe& r) {
         r.audioFirst = true;
         r.audioChunkSize = 4;
     }},
    {"audio-first-odml",
     [](AviRecipe& r) {
         r.audioFirst = true;
         r.audioChunkSize = 4;
         r.index = AviIndexKind::OpenDml;
         r.framesPerPart = 4;
     }},
    {"rec-lists",
     [](AviRecipe& r) {
         r.recListFrames = 2;
         r.index = AviIndexKind::None;
     }},
    {"palette-changes", [](AviRecipe& r) { r.paletteChangeEvery = 2; }},
    {"junk-in-movi", [](AviRecipe& r) { r.junkInMovi = true; }},
    {"short-strh-named",
     [](AviRecipe& r) {
         r.shortStrh = true;
         r.emptyRcFrame = true;
         r.streamName = "video";
     }},
    {"top-down-no-rate",
     [](AviRecipe& r) {
         // A negative height and a zero rate are handed to the builder as they stand.
         r.height = -240;
         r.rate = 0;
     }},
    {"cut-tail", [](AviRecipe& r) { r.cutTail = 20; }},
};

// A seed made by ffmpeg: args holds the input and encoder options, and name becomes the file name.
// throughPipe is read only by WriteAviSeeds; CopyFfmpegSeeds ignores it.
struct FfmpegSeed {
    const char* name;
    const char* args;
    bool throughPipe;
};

const FfmpegSeed kFfmpegSeeds[] = {
    {"ffmpeg-mpeg4", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v mpeg4 -g 3", false},
    {"ffmpeg-mpeg4-bframes", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v mpeg4 -bf 2", false},
    {"ffmpeg-with-audio",
     "-f lavfi -i testsrc=size=16x16:rate=10 -f lavfi -i sine=d=0.3:r=8000 -t 0.3 -c:v mpeg4 -c:a pcm_u8", false},
    {"ffmpeg-piped", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 5 -c:v mpeg4", true},
};

// Files made by ffmpeg in the given muxer, when ffmpeg is there.
template <size_t N>
void CopyFfmpegSeeds(const FfmpegSeed (&seeds)[N], const std::string& muxer, const std::string& extension,
                     const std::filesystem::path& dir)
{
    // Without ffmpeg the folder keeps only the builder seeds; main has already said so on stderr.
    if (!FfmpegAvailable())
        return;
    // overwrite_existing lets a run over an existing corpus folder replace its files instead of
    // throwing filesystem_error. Any other copy failure throws and ends the program.
    for (const FfmpegSeed& seed : seeds)
        std::filesystem::copy_file(MakeFfmpegFile(seed.name, seed.args, muxer, extension),
                                   dir / (std::string(seed.name) + "." + extension),
                                   std::filesystem::copy_options::overwrite_existing);
}

// body writes the tags into a fresh writer whose file header WriteFlvSeeds has already written.
struct FlvSeed {
    const char* name;
    std::function<void(FlvWriter&)> body;
};

const FlvSeed kFlvSeeds[] = {
    {"h263-with-metadata",
     [](FlvWriter& w) {
         w.Script(flvfix::OnMetaData({{"width", 16}, {"height", 16}, {"framerate", 25}}));
         // Tags are 40 ms apart and follow kSeedKeyInterval, so frames 0, 3 and 6 are key frames.
         for (uint32_t i = 0; i < kSeedFrames; ++i)
             w.Video(i * 40,
                     flvfix::ClassicHeader(i % kSeedKeyInterval == 0 ? flvfix::kKey : flvfix::kInter, flvfix::kH263),
                     kSeedFirstSize + i * kSeedSizeStep);
     }},
    {"vp6-with-audio",
     [](FlvWriter& w) {
         // Each step writes an audio tag, then a video tag with the same timestamp. Only the first
         // video tag is a key frame.
         for (uint32_t i = 0; i < kSeedFrames; ++i) {
             w.Audio(i * 40, kSeedFirstSize);
             w.Video(i * 40, flvfix::Vp6Header(i == 0 ? flvfix::kKey : flvfix::kInter, flvfix::kVp6), kSeedFirstSize);
         }
     }},
    {"avc-classic",
     [](FlvWriter& w) {
         // The sequence header goes first at time 0, ahead of the frames. An empty end-of-sequence
         // tag closes the stream at 7 × 40 = 280.
         w.Video(0, flvfix::AvcHeader(flvfix::kKey, flvfix::kAvc, flvfix::kSequenceHeader, 0), kSeedFirstSize);
         for (uint32_t i = 0; i < kSeedFrames; ++i)
             w.Video(i * 40, flvfix::AvcHeader(i == 0 ? flvfix::kKey : flvfix::kInter, flvfix::kAvc, flvfix::kNalu, 80),
                     kSeedFirstSize);
         w.Video(kSeedFrames * 40, flvfix::AvcHeader(flvfix::kKey, flvfix::kAvc, flvfix::kEndOfSequence, 0), 0);
     }},
    {"aac-audio-first",
     [](FlvWriter& w) {
         // AAC, 44 kHz, stereo flags; a sequence header with an SBR config, then raw packets.
         w.Tag(flvfix::kAudio, 0, FlvBytes().U8(0xAF).U8(0).U8(0x2B).U8(0x11).U8(0x88).U8(0x00));
         // Audio tags are 23 ms apart and video tags 40 ms, written in pairs, so file order is not
         // timestamp order across the two streams: the video tag at 80 is followed by the audio
         // tag at 69.
         for (uint32_t i = 0; i < kSeedFrames; ++i) {
             w.Tag(flvfix::kAudio, i * 23, FlvBytes().U8(0xAF).U8(1).Zeros(kSeedFirstSize));
             w.Video(i * 40, flvfix::ClassicHeader(i == 0 ? flvfix::kKey : flvfix::kInter, flvfix::kH263),
                     kSeedFirstSize);
         }
     }},
    {"hvc1-extended",
     [](FlvWriter& w) {
         // A sequence start and coded frames under one fourcc, then a tag under a different fourcc
         // at 80.
         w.Video(0, flvfix::ExHeader(flvfix::kKey, flvfix::kExSequenceStart, "hvc1"), kSeedFirstSize);
         w.Video(0, flvfix::ExHeader(flvfix::kKey, flvfix::kExCodedFrames, "hvc1", 40), kSeedFirstSize);
         w.Video(40, flvfix::ExHeader(flvfix::kInter, flvfix::kExCodedFramesX, "hvc1"), kSeedFirstSize);
         w.Video(80, flvfix::ExHeader(flvfix::kInter, flvfix::kExCodedFrames, "av01"), kSeedFirstSize);
     }},
};

const FfmpegSeed kFfmpegFlvSeeds[] = {
    {"ffmpeg-h264-bframes", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v libx264 -bf 2", false},
    {"ffmpeg-flv1-with-audio",
     "-f lavfi -i testsrc=size=16x16:rate=10 -f lavfi -i sine=d=0.3 -t 0.3 -c:v flv1 -c:a libmp3lame", false},
};

void WriteFlvSeeds(const std::filesystem::path& dir)
{
    // Each writer makes its own folder; create_directories does nothing if the folder already
    // exists.
    std::filesystem::create_directories(dir);
    for (const FlvSeed& seed : kFlvSeeds) {
        MemorySink sink;
        // A new sink and writer for each seed, so no bytes from one seed reach the next file.
        FlvWriter w(sink);
        w.FileHeader();
        seed.body(w);
        WriteFileBytes(dir / (std::string(seed.name) + ".flv"), sink.Bytes());
    }
    CopyFfmpegSeeds(kFfmpegFlvSeeds, "flv", "flv", dir);
}

// Transport streams: tables, then a few tiny H.264 frames, every second one
// marked for random access; `late` puts the tables after the first frame.
std::vector<uint8_t> TsSeed(uint32_t stride, bool declareLengths, bool late)
{
    // These PIDs are shared by the PAT and PMT writes and by the PES packets. The PMT has to name
    // the PID the video is sent on.
    constexpr uint16_t kPmtPid = 0x1000, kVideoPid = 0x100, kAudioPid = 0x101;
    TsWriter w(stride);
    // The tables are a lambda so the same calls can run either before the frames or after frame 0.
    const auto tables = [&] {
        w.Pat(1, kPmtPid, true);
        w.Pmt(kPmtPid, 1, {{0x0F, kAudioPid}, {0x1B, kVideoPid, 4}});
    };
    if (!late)
        tables();
    for (uint32_t i = 0; i < kSeedFrames; ++i) {
        TsWriter::Pes pes;
        // Every payload starts with the same ten bytes. Only the last byte differs between even
        // and odd frames, matching the random-access flag below.
        pes.payload = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, static_cast<uint8_t>(i % 2 == 0 ? 0x65 : 0x41)};
        // The resize keeps those ten bytes and pads with 0xAA, so frame 0 has 15 bytes and frame 6
        // has 33.
        pes.payload.resize(kSeedFirstSize + kSeedSizeStep * i + pes.payload.size(), 0xAA);
        pes.randomAccess = i % 2 == 0;
        // PTS steps by 7200 and DTS by 3600, so PTS − DTS grows from 3600 at frame 0 to 25200 at
        // frame 6, and PTS is never below DTS.
        pes.pts = 126000 + 7200 * i;
        pes.dts = 122400 + 3600 * i;
        pes.declareLength = declareLengths;
        w.PesPacket(kVideoPid, pes);
        // With late set, the first frame reaches the reader before any PAT or PMT.
        if (late && i == 0)
            tables();
    }
    return w.Bytes();
}

// A transport stream of every kind of stream the reader parts: video, ADTS
// frames straddling PES packets, E-AC-3, SCTE-35 sections, timed ID3; then a
// PMT of a new version that gives the audio PID another codec, and a restart
// of the program clock.
std::vector<uint8_t> TsStreamsSeed()
{
    constexpr uint16_t kPmtPid = 0x1000, kVideoPid = 0x100, kAudioPid = 0x101, kEac3Pid = 0x102, kScte35Pid = 0x103,
                       kId3Pid = 0x104;
    TsWriter w;
    w.Pat(1, kPmtPid);
    const std::vector<TsWriter::Stream> streams = {
        {0x1B, kVideoPid}, {0x0F, kAudioPid}, {0x87, kEac3Pid}, {0x86, kScte35Pid}, {0x15, kId3Pid}};
    w.Pmt(kPmtPid, 1, streams);
    // All seven ADTS frames are built into one buffer first, so it can later be cut into equal
    // parts that do not line up with frame edges.
    std::vector<uint8_t> adts;
    for (uint32_t i = 0; i < kSeedFrames; ++i) {
        constexpr uint32_t kAdtsHeaderBytes = 7;
        // Frame i is 12 + 3i bytes including its 7-byte header: 12 for frame 0, 30 for frame 6,
        // 147 in all.
        const uint32_t bytes = kAdtsHeaderBytes + kSeedFirstSize + kSeedSizeStep * i;
        // The frame length is split across bytes 4 and 5. Its bits above the low three go into
        // byte 4, and the low three go into the top of byte 5; for 12 bytes that gives 0x01 and
        // 0x9F.
        const std::vector<uint8_t> header = {
            0xFF, 0xF1, 0x4C, 0x40, static_cast<uint8_t>(bytes >> 3), static_cast<uint8_t>((bytes & 7) << 5 | 0x1F),
            0xFC};
        adts.insert(adts.end(), header.begin(), header.end());
        // The rest of each frame after its header is 0x11 filler.
        adts.resize(adts.size() + bytes - header.size(), 0x11);
    }
    std::vector<uint8_t> eac3 = {0x0B, 0x77, 0x00, 0x3F, 0x34, 0x80, 0x00};
    // The E-AC-3 payload is its seven-byte start padded with 0x22 to 128 bytes, and it is the same
    // for every packet.
    eac3.resize(128, 0x22);
    const std::vector<uint8_t> spliceNull = {0xFC, 0x30, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xFF, 0xF0, 0x00, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
    for (uint32_t i = 0; i < kSeedFrames; ++i) {
        // Halfway, at frame 3, a PMT with version 1 gives the audio PID stream type 0x03. The ADTS
        // bytes that follow on that PID are unchanged.
        if (i == kSeedFrames / 2) {
            std::vector<TsWriter::Stream> changed = streams;
            changed[1].streamType = 0x03;
            w.Pmt(kPmtPid, 1, changed, 1);
        }
        TsWriter::Pes video;
        video.payload = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, static_cast<uint8_t>(i % 2 == 0 ? 0x65 : 0x41)};
        video.randomAccess = i % 2 == 0;
        // The last video packet flags a discontinuity and its PTS drops to 9000 while the PCR
        // keeps rising; this is the clock restart.
        video.discontinuity = i == kSeedFrames - 1;
        video.pcr = 120000 + 3600 * i;
        video.pts = i == kSeedFrames - 1 ? 9000 : 126000 + 3600 * i;
        w.PesPacket(kVideoPid, video);
        TsWriter::Pes audio;
        // With 147 bytes of ADTS, each packet takes 21. Frame 0 (bytes 0 to 11) fits in packet 0,
        // while frame 1 (bytes 12 to 26) runs into packet 1. Any bytes past 7 × part would be left
        // out; here there are none.
        const size_t part = adts.size() / kSeedFrames;
        audio.payload.assign(adts.begin() + static_cast<std::ptrdiff_t>(part * i),
                             adts.begin() + static_cast<std::ptrdiff_t>(part * (i + 1)));
        audio.pts = 126000 + 1920 * i;
        // Audio gets stream id 0xC0; the E-AC-3 and ID3 packets share 0xBD.
        audio.streamId = 0xC0;
        w.PesPacket(kAudioPid, audio);
        TsWriter::Pes enhanced;
        enhanced.payload = eac3;
        // Each stream steps its PTS differently: 1920 for ADTS, 2880 for E-AC-3, and 3600 for
        // video and ID3.
        enhanced.pts = 126000 + 2880 * i;
        enhanced.streamId = 0xBD;
        w.PesPacket(kEac3Pid, enhanced);
        // One section per step goes on the SCTE-35 PID, with the same bytes each time.
        w.Section(kScte35Pid, spliceNull);
        TsWriter::Pes id3;
        id3.payload = std::vector<uint8_t>(20, 0x49);
        id3.pts = 126000 + 3600 * i;
        id3.streamId = 0xBD;
        w.PesPacket(kId3Pid, id3);
    }
    return w.Bytes();
}

// One transport-stream seed. stride is handed to TsWriter (188 or 192 below), and declareLengths
// and late are passed to TsSeed.
struct TsSeedRecipe {
    const char* name;
    uint32_t stride;
    bool declareLengths;
    bool late;
};

const TsSeedRecipe kTsSeeds[] = {
    {"ts-plain", 188, false, false},
    {"ts-m2ts", 192, false, false},
    {"ts-declared-lengths", 188, true, false},
    {"ts-tables-late", 188, false, true},
};

const FfmpegSeed kFfmpegTsSeeds[] = {
    {"ffmpeg-h264", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v libx264 -bf 2 -g 3", false},
    {"ffmpeg-mpeg2-m2ts", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v mpeg2video -mpegts_m2ts_mode 1",
     false},
    {"ffmpeg-audio",
     "-f lavfi -i sine=d=0.2 -f lavfi -i sine=d=0.2:sample_rate=44100 -map 0 -map 1 -c:a:0 aac -c:a:1 ac3", false},
};

// Like BuilderSeed, but for MkvRecipe. adjust runs after WriteMatroskaSeeds has set the default
// track duration and the two clusters.
struct MatroskaSeed {
    const char* name;
    std::function<void(MkvRecipe&)> adjust;
};

// Builds a cluster of seven blocks whose timecodes, 0 to 6, are relative to timestamp. An unlaced
// block carries one frame of 5 + 3i bytes; a laced block carries three frames of 5, 3 and 5 bytes,
// whatever the lacing kind.
MkvCluster SeedCluster(uint64_t timestamp, MkvLacing lacing, bool inGroups)
{
    MkvCluster c;
    c.timestamp = timestamp;
    for (uint32_t i = 0; i < kSeedFrames; ++i) {
        MkvBlock b;
        // Block timecodes are 16-bit signed, and 0 to 6 fits.
        b.timecode = static_cast<int16_t>(i);
        b.key = i % kSeedKeyInterval == 0;
        b.inGroup = inGroups;
        b.lacing = lacing;
        b.frames = lacing == MkvLacing::None ? std::vector<uint32_t>{kSeedFirstSize + kSeedSizeStep * i}
                                             : std::vector<uint32_t>{kSeedFirstSize, kSeedSizeStep, kSeedFirstSize};
        c.blocks.push_back(b);
    }
    return c;
}

const MatroskaSeed kMatroskaSeeds[] = {
    {"simple-blocks", [](MkvRecipe&) {}},
    {"block-groups", [](MkvRecipe& r) { r.clusters = {SeedCluster(0, MkvLacing::None, true)}; }},
    {"xiph-laces", [](MkvRecipe& r) { r.clusters = {SeedCluster(0, MkvLacing::Xiph, false)}; }},
    {"ebml-laces", [](MkvRecipe& r) { r.clusters = {SeedCluster(0, MkvLacing::Ebml, false)}; }},
    {"fixed-laces", [](MkvRecipe& r) { r.clusters = {SeedCluster(0, MkvLacing::Fixed, false)}; }},
    {"unknown-sizes",
     [](MkvRecipe& r) {
         r.unknownSizeSegment = true;
         // This loop marks the two default clusters, which WriteMatroskaSeeds set before calling
         // adjust.
         for (MkvCluster& c : r.clusters)
             c.unknownSize = true;
         r.cuesAfterClusters = true;
     }},
    {"header-stripping",
     [](MkvRecipe& r) {
         // tracks[0] is the track WriteMatroskaSeeds gives a default duration, so the recipe has
         // at least one track here.
         r.tracks[0].strippedHeader = {0, 0, 1};
     }},
    {"webm-two-tracks",
     [](MkvRecipe& r) {
         r.docType = "webm";
         // The second track copies the first, then takes its own number, codec id and 40 zero
         // bytes of codec private data.
         MkvTrack second = r.tracks[0];
         second.number = 2;
         second.codecId = "V_MS/VFW/FOURCC";
         second.codecPrivate.assign(40, 0);
         r.tracks.push_back(second);
         r.timestampScale = 100'000;
     }},
    {"audio-and-subtitles",
     [](MkvRecipe& r) {
         MkvTrack audio;
         audio.number = 2;
         audio.type = 2;
         audio.codecId = "A_PCM/INT/LIT";
         audio.language = "fre";
         audio.defaultDuration = 10'000'000;
         audio.audio = MkvAudio{48000.0, 96000.0, 8, 2, 16};
         MkvTrack subtitles;
         subtitles.number = 3;
         subtitles.type = 0x11;
         subtitles.codecId = "S_TEXT/UTF8";
         r.tracks.push_back(audio);
         r.tracks.push_back(subtitles);
         // The audio and subtitle blocks are appended to the first default cluster after its seven
         // video blocks, so that cluster ends up with 14 blocks.
         MkvCluster& c = r.clusters[0];
         for (uint32_t i = 0; i < kSeedFrames; ++i) {
             MkvBlock b;
             // Even steps go to track 2 (audio) as two Xiph-laced frames, and odd steps go to
             // track 3 (subtitles) as one frame. Steps 0, 3 and 6 also carry a duration of 25.
             b.track = 2 + i % 2;
             b.timecode = static_cast<int16_t>(i);
             b.lacing = i % 2 == 0 ? MkvLacing::Xiph : MkvLacing::None;
             b.frames = i % 2 == 0 ? std::vector<uint32_t>{kSeedFirstSize, kSeedSizeStep}
                                   : std::vector<uint32_t>{kSeedFirstSize};
             if (i % 3 == 0)
                 b.duration = 25;
             c.blocks.push_back(b);
         }
     }},
};

const FfmpegSeed kFfmpegMatroskaSeeds[] = {
    {"ffmpeg-h264-bframes", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v libx264 -bf 2", false},
    {"ffmpeg-mpeg4-with-audio",
     "-f lavfi -i sine=d=0.3:r=8000 -f lavfi -i testsrc=size=16x16:rate=10 -t 0.3 -c:v mpeg4 -c:a pcm_u8", false},
};

void WriteMatroskaSeeds(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (const MatroskaSeed& seed : kMatroskaSeeds) {
        MkvRecipe recipe;
        recipe.tracks[0].defaultDuration = 40'000'000;
        // The second cluster's timestamp is 7, the number of frames in the first cluster.
        recipe.clusters = {SeedCluster(0, MkvLacing::None, false), SeedCluster(kSeedFrames, MkvLacing::None, false)};
        // adjust runs last so a seed can replace or mark these defaults.
        seed.adjust(recipe);
        WriteFileBytes(dir / (std::string(seed.name) + ".mkv"), BuildMatroska(recipe));
    }
    CopyFfmpegSeeds(kFfmpegMatroskaSeeds, "matroska", "mkv", dir);
}

// Same shape for MP4: adjust runs after the shared samples have been set.
struct Mp4Seed {
    const char* name;
    std::function<void(Mp4Recipe&)> adjust;
};

const Mp4Seed kMp4Seeds[] = {
    {"mp4-tables", [](Mp4Recipe&) {}},
    {"mp4-chunks-co64-ctts",
     [](Mp4Recipe& r) {
         r.samplesPerChunk = 3;
         r.wideChunkOffsets = true;
         r.cttsVersion = 1;
         r.editMediaTimes = {-1, 80};
     }},
    {"mp4-stz2",
     [](Mp4Recipe& r) {
         r.sizeFieldBits = 8;
         r.audioTrackFirst = true;
     }},
    {"mov-moov-last",
     [](Mp4Recipe& r) {
         r.majorBrand = "qt  ";
         r.moovAfterMdat = true;
         r.largeMdatHeader = true;
     }},
    {"mp4-fragments",
     [](Mp4Recipe& r) {
         r.fragments = 3;
         r.cttsVersion = 1;
     }},
    {"mp4-fragment-defaults",
     [](Mp4Recipe& r) {
         r.fragments = 2;
         r.fragmentDefaults = FragmentDefaults::Tfhd;
         r.fragmentDecodeTimes = false;
     }},
};

const FfmpegSeed kFfmpegMp4Seeds[] = {
    {"ffmpeg-h264-bframes", "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v libx264 -bf 2 -g 3", false},
    {"ffmpeg-fragments",
     "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 6 -c:v libx264 -g 2 -movflags frag_keyframe+empty_moov", false},
};

void WriteAviSeeds(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (const BuilderSeed& seed : kBuilderSeeds) {
        AviRecipe recipe;
        // Frames come from the shared constants and are set before adjust, so every layout carries
        // the same seven frames.
        recipe.frames = MakeFrames(kSeedFrames, kSeedKeyInterval, kSeedFirstSize, kSeedSizeStep);
        seed.adjust(recipe);
        WriteAviFile(recipe, dir / (std::string(seed.name) + ".avi"));
    }
    if (!FfmpegAvailable())
        return;
    for (const FfmpegSeed& seed : kFfmpegSeeds) {
        // The piped entry goes through the pipe variant of the maker; the others go through the
        // file variant.
        const std::filesystem::path made =
            seed.throughPipe ? MakeFfmpegAviThroughPipe(seed.name, seed.args) : MakeFfmpegAvi(seed.name, seed.args);
        std::filesystem::copy_file(made, dir / (std::string(seed.name) + ".avi"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void WriteTsSeeds(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (const TsSeedRecipe& seed : kTsSeeds)
        WriteFileBytes(dir / (std::string(seed.name) + ".ts"), TsSeed(seed.stride, seed.declareLengths, seed.late));
    // The every-stream seed is written with TsWriter's default stride.
    WriteFileBytes(dir / "ts-every-kind-of-stream.ts", TsStreamsSeed());
    CopyFfmpegSeeds(kFfmpegTsSeeds, "mpegts", "ts", dir);
}

void WriteMp4Seeds(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (const Mp4Seed& seed : kMp4Seeds) {
        Mp4Recipe recipe;
        // Every variant gets the same seven samples, built before adjust.
        recipe.samples = MakeSamples(kSeedFrames, kSeedKeyInterval, 40, kSeedFirstSize, kSeedSizeStep);
        seed.adjust(recipe);
        WriteFileBytes(dir / (std::string(seed.name) + ".mp4"), BuildMp4(recipe));
    }
    CopyFfmpegSeeds(kFfmpegMp4Seeds, "mp4", "mp4", dir);
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the corpus root, is accepted; anything else prints the usage line and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // A missing ffmpeg is only reported: each writer then skips its own ffmpeg seeds.
    if (!FfmpegAvailable())
        std::fprintf(stderr, "ffmpeg not found: builder seeds only\n");
    // Each container gets its own subfolder of the root, which its writer creates.
    WriteAviSeeds(dir / "avi");
    WriteFlvSeeds(dir / "flv");
    WriteTsSeeds(dir / "mpegts");
    WriteMatroskaSeeds(dir / "matroska");
    WriteMp4Seeds(dir / "mp4");
    return 0;
}
