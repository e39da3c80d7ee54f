// Files made by the Matroska builder: each rule of the reader, and the lying
// sizes, varints and laces it must survive, one row each, for video and for
// audio tracks. The expected frames come from the recipe itself, worked out by
// plain loops.
#include "tests/containers/matroska/MatroskaReadBack.h"
#include "tests/support/MatroskaBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The TimestampScale assumed when a recipe leaves it unset (ExpectedFrames reads value_or).
constexpr uint64_t kDefaultScale = 1'000'000;
// 40 ticks at the default scale, which is the timecode step ClusterAt uses.
constexpr uint64_t kFrameNs = 40'000'000; // 25 frames a second
// Matroska element IDs, used by damage functions that write raw headers over the built file.
constexpr uint32_t kSimpleBlockId = 0xA3;
constexpr uint32_t kClusterId = 0x1F43B675;
constexpr uint32_t kSegmentId = 0x18538067;
constexpr uint32_t kBlockGroupId = 0xA0;

// A default Expectation reads every frame of the recipe, with no error and no cut.
struct Expectation {
    std::optional<OpenError> error; // the read fails with this
    // Applied with std::min at the end of ExpectedFrames, so SIZE_MAX keeps all.
    size_t keep = SIZE_MAX; // only the first frames of the recipe's
    // Indices count every block of every track across clusters in recipe order, because
    // ExpectedFrames advances the index before checking the track.
    std::vector<size_t> dropBlocks; // blocks of the recipe that give no frames
    bool cut = false;
};

// The read must fail with this error; frames are not compared.
Expectation Fails(OpenError error)
{
    Expectation e;
    e.error = error;
    return e;
}

// Only the first `frames` expected frames remain, and the file must not be flagged as cut.
Expectation Keep(size_t frames)
{
    Expectation e;
    e.keep = frames;
    return e;
}

// Like Keep, but the reader must flag the file as cut.
Expectation CutAfter(size_t frames)
{
    Expectation e = Keep(frames);
    e.cut = true;
    return e;
}

// Removes the frames of whole blocks by recipe block index.
Expectation Drop(std::vector<size_t> blocks)
{
    Expectation e;
    e.dropBlocks = std::move(blocks);
    return e;
}

// One row: a recipe builder, the expected outcome, optional byte damage, and the stream to read.
struct HandMadeCase {
    const char* name;
    std::function<MkvRecipe()> make;
    Expectation expect;
    // Damage aimed with the layout of the undamaged file.
    std::function<void(Bytes&, const MkvLayout&)> damage = nullptr;
    StreamPick pick = {};
};

const StreamPick kFirstAudio = StreamPick::OfKind(StreamKind::Audio, 0);

// An unlaced block with one frame of `size` bytes, not a key frame unless asked.
MkvBlock Frame(int16_t timecode, uint32_t size, bool key = false)
{
    MkvBlock b;
    b.timecode = timecode;
    b.frames = {size};
    b.key = key;
    return b;
}

// Six frames a cluster, a key frame first, sizes growing.
MkvCluster ClusterAt(uint64_t timestamp, uint32_t firstSize = 100)
{
    MkvCluster c;
    c.timestamp = timestamp;
    for (int i = 0; i < 6; ++i)
        c.blocks.push_back(Frame(static_cast<int16_t>(40 * i), firstSize + 11 * static_cast<uint32_t>(i), i == 0));
    return c;
}

// Twelve video frames in two clusters at 0 and 240 ticks (sizes 100.. then 300..), with 40 ms
// frames. The second cluster begins where the first one's six frames end.
MkvRecipe Base()
{
    MkvRecipe r;
    r.tracks[0].defaultDuration = kFrameNs;
    r.clusters = {ClusterAt(0), ClusterAt(240, 300)};
    return r;
}

// Base with one change applied, for rows that alter a single detail.
MkvRecipe With(const std::function<void(MkvRecipe&)>& change)
{
    MkvRecipe r = Base();
    change(r);
    return r;
}

MkvBlock Laced(MkvLacing lacing, std::vector<uint32_t> sizes, int16_t timecode = 0)
{
    MkvBlock b;
    b.lacing = lacing;
    b.frames = std::move(sizes);
    b.timecode = timecode;
    return b;
}

// A PCM audio track with the given number and no default duration set here.
MkvTrack Audio(uint64_t number)
{
    MkvTrack t;
    t.number = number;
    t.type = 2;
    t.codecId = "A_PCM/INT/LIT";
    t.audio = MkvAudio{48000.0, std::nullopt, 8, 1, 16};
    return t;
}

// The number of the audio track that WithAudio adds and that AudioBlock targets.
constexpr uint64_t kAudioTrack = 2;
constexpr uint64_t kAudioFrameNs = 10'000'000;

MkvBlock AudioBlock(int16_t timecode, std::vector<uint32_t> sizes, MkvLacing lacing = MkvLacing::None)
{
    MkvBlock b;
    b.track = kAudioTrack;
    b.timecode = timecode;
    b.frames = std::move(sizes);
    b.lacing = lacing;
    return b;
}

// The base file with an audio track of `defaultDuration` whose blocks follow
// the first cluster's video frames.
MkvRecipe WithAudio(std::vector<MkvBlock> blocks, uint64_t defaultDuration = kAudioFrameNs)
{
    MkvRecipe r = Base();
    r.tracks.push_back(Audio(kAudioTrack));
    r.tracks.back().defaultDuration = defaultDuration;
    for (MkvBlock& b : blocks)
        r.clusters[0].blocks.push_back(std::move(b));
    return r;
}

// Overwrites bytes in place without growing the buffer, so at + patch.size() must stay within
// bytes.
void Put(Bytes& bytes, uint64_t at, const Bytes& patch)
{
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Matroska track types 1, 2 and 0x11; any other type counts as Data, mirroring what the pick is
// matched against.
StreamKind KindOf(const MkvTrack& t)
{
    switch (t.type) {
    case 1: return StreamKind::Video;
    case 2: return StreamKind::Audio;
    case 0x11: return StreamKind::Subtitle;
    default: return StreamKind::Data;
    }
}

// A frame of the recipe, with what its block states of the frame's duration
// where it is its block's last.
struct RecipeFrame {
    ReadFrame frame;
    // Set only on a block's last lace, and only when that lace's share is nonzero.
    std::optional<uint64_t> lastLaceTicks;
};

// The frames the recipe holds for the track `pick` names, by the reader's
// rules written out plainly: a video track's laces follow at the default
// duration and decode times are the sorted presentation times; any other
// track's laces share out what the block lasts, its packets keep their
// times (held where they go back), and audio packets are key packets.
// The last frame's stated duration is its block's share for its last lace.
struct Expected {
    std::vector<ReadFrame> frames;
    // Compared with the reader's lastFrameTicks; it stays nullopt when no frame is kept.
    std::optional<uint64_t> lastFrameTicks;
};

// Works out the expected frames from the recipe alone. Damage reaches them only through the
// Expectation's drops and keep count.
Expected ExpectedFrames(const MkvRecipe& r, const StreamPick& pick, const Expectation& e)
{
    std::vector<StreamKind> kinds;
    for (const MkvTrack& t : r.tracks)
        kinds.push_back(KindOf(t));
    // The same pick the reader gets, matched against the recipe's track kinds; with no match every
    // block is skipped and no frames are expected.
    const std::optional<size_t> picked = pick.Find(kinds);
    const MkvTrack* track = picked ? &r.tracks[*picked] : nullptr;
    const bool video = track != nullptr && track->type == 1;
    const uint64_t scale = r.timestampScale.value_or(kDefaultScale);
    std::vector<RecipeFrame> frames;
    size_t blockIndex = 0;
    for (const MkvCluster& c : r.clusters) {
        for (const MkvBlock& b : c.blocks) {
            const bool dropped =
                std::find(e.dropBlocks.begin(), e.dropBlocks.end(), blockIndex++) != e.dropBlocks.end();
            if (dropped || track == nullptr || b.track != track->number)
                continue;
            const uint64_t laces = b.frames.size();
            // The block's whole duration in ticks: a nonzero BlockDuration, or else the default
            // duration times the lace count, divided by the scale once, which rounds down over the
            // whole block. For example, 10 ms, 3 laces and 3 ms ticks give 30,000,000 / 3,000,000
            // = 10 ticks.
            const uint64_t total = b.duration.value_or(0) != 0 ? *b.duration : track->defaultDuration * laces / scale;
            // The cluster timestamp plus the block's signed timecode.
            const int64_t start = static_cast<int64_t>(c.timestamp) + b.timecode;
            for (uint64_t i = 0; i < laces; ++i) {
                // Video laces step by the default duration: at 40 ms and 1 ms ticks, a block at
                // 240 puts its laces at 240, 280, 320 and so on. Other laces split the total, so
                // 10 ticks over 3 laces gives 0, 3 and 6.
                const uint64_t offset = video ? i * track->defaultDuration / scale : total * i / laces;
                // Every audio packet is expected to be a key packet, whatever its block's flag.
                const bool key = b.key || track->type == 2;
                // The last lace gets the remainder of the total. For example, 25 ticks over 3
                // laces start at 0, 8 and 16, leaving 25 - 16 = 9.
                const uint64_t last = total - total * (laces - 1) / laces;
                // Stripped header bytes are put back onto every frame, so each frame's size grows
                // by that length.
                frames.push_back({{static_cast<uint32_t>(b.frames[i] + track->strippedHeader.size()), key, 0,
                                   start + static_cast<int64_t>(offset)},
                                  i + 1 == laces && last != 0 ? std::optional(last) : std::nullopt});
            }
        }
    }
    // The keep count applies after all frames are gathered, which can leave a lace that is not its
    // block's last as the final frame.
    frames.resize(std::min(frames.size(), e.keep));
    Expected expected;
    std::vector<int64_t> presentation;
    for (const RecipeFrame& f : frames) {
        expected.frames.push_back(f.frame);
        presentation.push_back(f.frame.presentation);
    }
    const std::vector<int64_t> decode = SortedTimes(presentation);
    for (size_t i = 0; i < expected.frames.size(); ++i) {
        ReadFrame& f = expected.frames[i];
        // Video decode times are the sorted presentation times. For other tracks, a time that goes
        // back is held at the previous one: 0, 30, 20 become 0, 30, 30, for presentation and
        // decode alike.
        if (video)
            f.decode = decode[i];
        else
            f.decode = f.presentation =
                i == 0 ? f.presentation : std::max(f.presentation, expected.frames[i - 1].decode);
    }
    // Taken from the last kept frame, so truncation by keep can leave it nullopt.
    if (!frames.empty())
        expected.lastFrameTicks = frames.back().lastLaceTicks;
    return expected;
}

// An EBML ID and a size written with a size field of sizeBytes bytes, to be laid over an existing
// header with Put.
Bytes Header(uint32_t id, uint64_t size, unsigned sizeBytes = 8)
{
    MemorySink sink;
    EbmlWriter(sink).Header(id, size, sizeBytes);
    return sink.Take();
}

// Rows in four groups: what writers make, audio tracks, unreadable headers, and damage that must
// only lose the damaged part.
const HandMadeCase kCases[] = {
    // What writers make.
    {"SimpleBlocksWithKeyFlags", Base, {}},
    {"BlockGroupsKeyWithoutReferenceBlock",
     [] {
         // Every block goes into a BlockGroup; key flags are still expected exactly as in the
         // recipe.
         return With([](MkvRecipe& r) {
             for (MkvCluster& c : r.clusters)
                 for (MkvBlock& b : c.blocks)
                     b.inGroup = true;
         });
     },
     {}},
    {"ReorderedFramesTakeSortedTimesAsDecodeTimes",
     [] {
         return With([](MkvRecipe& r) {
             // One cluster of seven frames stored at 0, 120, 40, 80, 240, 160 and 200; decode
             // times are expected as 0, 40, 80 ... 240.
             r.clusters = {{0,
                            false,
                            {Frame(0, 50, true), Frame(120, 60), Frame(40, 70), Frame(80, 80), Frame(240, 90),
                             Frame(160, 95), Frame(200, 99)}}};
         });
     },
     {}},
    {"XiphLacesFollowTheDefaultDuration",
     [] {
         return With([](MkvRecipe& r) {
             // Xiph lace sizes are runs of 255 plus a remainder, so 300 and 255 each need two
             // bytes, and a zero-byte lace is included.
             r.clusters[0].blocks.push_back(Laced(MkvLacing::Xiph, {10, 300, 255, 0, 7}, 240));
         });
     },
     {}},
    {"EbmlLacesWithShrinkingAndGrowingSizes",
     [] {
         return With([](MkvRecipe& r) {
             // EBML lacing stores signed differences from the previous size, so these sizes move
             // down and up by hundreds.
             r.clusters[0].blocks.push_back(Laced(MkvLacing::Ebml, {500, 20, 900, 899, 3}, 240));
         });
     },
     {}},
    {"FixedSizeLaces",
     [] {
         return With([](MkvRecipe& r) { r.clusters[0].blocks.push_back(Laced(MkvLacing::Fixed, {64, 64, 64}, 240)); });
     },
     {}},
    {"LacesWithoutDefaultDurationShareTheBlockTime",
     [] {
         return With([](MkvRecipe& r) {
             // With no default duration, ExpectedFrames gives each video lace an offset of 0: all
             // three are expected at 240, and the last has no stated duration.
             r.tracks[0].defaultDuration = 0;
             r.clusters[0].blocks.push_back(Laced(MkvLacing::Xiph, {10, 20, 30}, 240));
         });
     },
     {}},
    {"OtherTracksBlocksAreSkipped",
     [] {
         return With([](MkvRecipe& r) {
             // The audio track becomes number 1 and the video track number 2. An audio block is
             // inserted third in each cluster, and none of its frames may appear.
             r.tracks = {Audio(1), r.tracks[0]};
             r.tracks[1].number = 2;
             for (MkvCluster& c : r.clusters) {
                 for (MkvBlock& b : c.blocks)
                     b.track = 2;
                 MkvBlock audio = Frame(20, 33, true);
                 audio.track = 1;
                 c.blocks.insert(c.blocks.begin() + 2, audio);
             }
         });
     },
     {}},
    {"SecondVideoTrack",
     [] {
         return With([](MkvRecipe& r) {
             // A copy of the video track numbered 7 takes the even blocks of the second cluster.
             // The pick 1 reads it, so blocks 0, 2 and 4 of that cluster are expected.
             MkvTrack second = r.tracks[0];
             second.number = 7;
             r.tracks.push_back(second);
             for (size_t i = 0; i < r.clusters[1].blocks.size(); ++i)
                 r.clusters[1].blocks[i].track = i % 2 == 0 ? 7 : 1;
         });
     },
     {},
     nullptr,
     1},
    {"BlockDurationStatesTheLastFramesDuration",
     [] { return With([](MkvRecipe& r) { r.clusters[1].blocks.back().duration = 55; }); },
     {}},
    // The second cluster begins inside the first as far as sizes say: it ends the first.
    {"UnknownSizeSegmentAndClusters",
     [] {
         return With([](MkvRecipe& r) {
             // Every size is unknown, so only the next element's ID can end each cluster.
             r.unknownSizeSegment = true;
             for (MkvCluster& c : r.clusters)
                 c.unknownSize = true;
         });
     },
     {}},
    {"UnknownSizeClusterEndedByCues",
     [] {
         return With([](MkvRecipe& r) {
             // Only the second cluster has an unknown size, and the Cues element that follows must
             // end it.
             r.clusters[1].unknownSize = true;
             r.cuesAfterClusters = true;
         });
     },
     {}},
    {"TimestampScaleOfTenMicroseconds",
     [] {
         return With([](MkvRecipe& r) {
             // 10 µs ticks: the second cluster's 24,000 ticks are the same 240 ms as in Base,
             // while the block timecodes stay in ticks.
             r.timestampScale = 10'000;
             r.clusters[1].timestamp = 24'000;
         });
     },
     {}},
    {"HeaderStrippingCountsTheStrippedBytes",
     [] { return With([](MkvRecipe& r) {
              // Four stripped bytes, so every expected frame is four bytes larger than the bytes
              // stored.
              r.tracks[0].strippedHeader = {0, 0, 0, 1};
          }); },
     {}},
    {"WebMDocType", [] { return With([](MkvRecipe& r) { r.docType = "webm"; }); }, {}},
    {"CutInsideABlockKeepsTheFramesBefore", [] { return With([](MkvRecipe& r) { r.cutTail = 20; }); }, CutAfter(11)},
    {"CutBetweenClustersIsCut",
     [] {
         // The damage cuts the file at the empty third cluster's offset, so all twelve frames read
         // but the file counts as cut.
         return With([](MkvRecipe& r) {
             // A third cluster, cut off before its header: the segment still claims it.
             r.clusters.push_back(MkvCluster{});
             r.clusters.back().timestamp = 480;
         });
     },
     CutAfter(SIZE_MAX), [](Bytes& b, const MkvLayout& l) { b.resize(l.clusters.back()); }},

    // Audio tracks: every block's packets, at the times its laces share out.
    {"AudioBlocksAreKeyPacketsAtTheirTimes",
     [] {
         // A BlockGroup block and a SimpleBlock, both without the key flag, are still expected as
         // key packets. A default duration of 0 leaves them without a stated duration.
         MkvBlock group = AudioBlock(20, {700});
         group.inGroup = true;
         group.key = false;
         MkvBlock notKey = AudioBlock(10, {960});
         notKey.key = false;
         return WithAudio({AudioBlock(0, {960}), notKey, group}, 0);
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioXiphLacesFollowTheDefaultDuration",
     [] {
         // At 10 ticks a lace, the three laces fall at 0, 10 and 20, and the block at 25 follows.
         return WithAudio({AudioBlock(0, {960, 960, 480}, MkvLacing::Xiph), AudioBlock(25, {960})});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioEbmlLaces",
     [] {
         // Four laces at the 10 ms default make a 40-tick block, at 0, 10, 20 and 30.
         return WithAudio({AudioBlock(0, {960, 900, 1000, 20}, MkvLacing::Ebml)});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioFixedLaces",
     [] {
         // Laces at 40, 50 and 60.
         return WithAudio({AudioBlock(40, {960, 960, 960}, MkvLacing::Fixed)});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioLacesShareTheBlockDuration",
     [] {
         // 25 ticks over 3 laces gives 0, 8 and 16. 7 ticks over 2 laces gives 100 and 103, and
         // the last lace's 4 ticks become lastFrameTicks.
         MkvBlock first = AudioBlock(0, {960, 960, 480}, MkvLacing::Xiph);
         first.duration = 25;
         MkvBlock last = AudioBlock(100, {960, 960}, MkvLacing::Ebml);
         last.duration = 7;
         return WithAudio({first, last});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioZeroBlockDurationFallsBackToTheDefault",
     [] {
         // A zero BlockDuration counts as absent: 2 laces at 10 ms make 20 ticks, at 0 and 10.
         MkvBlock b = AudioBlock(0, {960, 960}, MkvLacing::Xiph);
         b.duration = 0;
         return WithAudio({b});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioLacesWithoutAnyDurationShareTheBlockTime",
     [] {
         // With neither duration, the total is 0 and all three laces are expected at 0, with no
         // lastFrameTicks.
         return WithAudio({AudioBlock(0, {960, 960, 480}, MkvLacing::Xiph)}, 0);
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioDefaultDurationRoundsDownOverTheWholeBlock",
     [] {
         // With 3 ms ticks the laced block's total is 10 ticks, at 0, 3 and 6. The next block at 3
         // goes back, so it is held at 6, and its own share of 3 ticks is the last frame's
         // duration.
         MkvRecipe r = WithAudio({AudioBlock(0, {960, 960, 480}, MkvLacing::Xiph), AudioBlock(3, {960})});
         r.timestampScale = 3'000'000;
         return r;
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioHeaderStrippingCountsTheStrippedBytes",
     [] {
         // Two stripped bytes give expected sizes of 102, then 92 and 82.
         MkvRecipe r = WithAudio({AudioBlock(0, {100}), AudioBlock(10, {90, 80}, MkvLacing::Xiph)});
         r.tracks.back().strippedHeader = {0xFF, 0xF1};
         return r;
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioTimesGoingBackAreHeldAtTheLast",
     [] {
         // The third block's 20 goes back below 30, so it is expected at 30.
         return WithAudio({AudioBlock(0, {10}), AudioBlock(30, {20}), AudioBlock(20, {30})});
     },
     {},
     nullptr,
     kFirstAudio},
    {"AudioDurationAtTheTicksLimit",
     [] {
         MkvBlock b = AudioBlock(0, {20, 20, 20}, MkvLacing::Fixed);
         // INT64_MAX ticks over three fixed laces; ExpectedFrames splits it in uint64_t, where
         // total * 2 still fits.
         b.duration = INT64_MAX;
         return WithAudio({b});
     },
     {},
     nullptr,
     kFirstAudio},
    {"SecondAudioTrack",
     [] {
         // A second audio track, number 9, has one laced block in the second cluster, and only
         // that block is expected for the second audio pick.
         MkvRecipe r = WithAudio({AudioBlock(0, {100}), AudioBlock(10, {101})});
         r.tracks.push_back(Audio(9));
         MkvBlock second = AudioBlock(5, {55, 56}, MkvLacing::Xiph);
         second.track = 9;
         r.clusters[1].blocks.push_back(second);
         return r;
     },
     {},
     nullptr,
     StreamPick::OfKind(StreamKind::Audio, 1)},
    {"AudioTrackByIndex",
     [] {
         // Index 1 of tracks is the audio track that WithAudio appends after the video.
         return WithAudio({AudioBlock(0, {100}), AudioBlock(10, {101})});
     },
     {},
     nullptr,
     StreamPick::AtIndex(1)},
    {"CutInsideAnAudioBlockKeepsThePacketsBefore",
     [] {
         // One cluster: the six video blocks, then four 300-byte audio blocks at 0, 10, 20 and 30,
         // with the file's tail cut so that three audio packets remain.
         MkvRecipe r = Base();
         r.clusters.resize(1);
         r.tracks.push_back(Audio(kAudioTrack));
         for (int16_t i = 0; i < 4; ++i)
             r.clusters[0].blocks.push_back(AudioBlock(static_cast<int16_t>(10 * i), {300}));
         r.cutTail = 100;
         return r;
     },
     CutAfter(3), nullptr, kFirstAudio},
    {"NoSecondAudioTrack", [] { return WithAudio({AudioBlock(0, {100})}); }, Fails(OpenError::NoVideoStream), nullptr,
     StreamPick::OfKind(StreamKind::Audio, 1)},
    {"NoStreamAtThatIndex", [] { return WithAudio({AudioBlock(0, {100})}); }, Fails(OpenError::NoVideoStream), nullptr,
     StreamPick::AtIndex(2)},

    // Not Matroska, or headers that cannot be read.
    {"NotEbml", Base, Fails(OpenError::NotVideo), [](Bytes& b, const MkvLayout&) { b[0] = 0x1B; }},
    {"EmptyFile", Base, Fails(OpenError::NotVideo), [](Bytes& b, const MkvLayout&) { b.clear(); }},
    {"OtherDocType", [] { return With([](MkvRecipe& r) { r.docType = "nonsense"; }); }, Fails(OpenError::NotVideo)},
    {"EbmlHeaderPastTheFile", Base, Fails(OpenError::Damaged), [](Bytes& b, const MkvLayout&) { b.resize(16); }},
    {"EbmlHeaderSizeCutOff", Base, Fails(OpenError::Damaged), [](Bytes& b, const MkvLayout&) { b.resize(6); }},
    {"TracksCutShort", Base, Fails(OpenError::Damaged), [](Bytes& b, const MkvLayout& l) { b.resize(l.tracks + 20); }},
    {"NoTracks", Base, Fails(OpenError::Damaged),
     [](Bytes& b, const MkvLayout& l) {
         // A file whose Tracks element cannot be found is Damaged, not NoVideoStream.
         Put(b, l.tracks, {0x10, 0x00, 0x00, 0x01});
     }}, // an ID we do not know
    {"NoVideoTrack", [] { return With([](MkvRecipe& r) { r.tracks = {Audio(1)}; }); }, Fails(OpenError::NoVideoStream)},
    {"TimestampScaleTooCoarseForTheTimeBase",
     [] { return With([](MkvRecipe& r) { r.timestampScale = uint64_t{1} << 50; }); }, Fails(OpenError::Damaged)},

    // Lying sizes, varints and laces: the damaged part is left out, the rest read.
    {"TrackNumberVarintOfInvalidLength", Base, Drop({3}),
     [](Bytes& b, const MkvLayout& l) { b[l.blockData[3]] = 0x00; }},
    {"TrackNumbersThatNeverMatch", Base, Keep(0),
     [](Bytes& b, const MkvLayout& l) {
         // The first byte of a block is its track number as an EBML varint; 0x85 is the one-byte
         // number 5, which no track has.
         for (uint64_t at : l.blockData)
             b[at] = 0x85;
     }},
    {"ElementIdOfInvalidLengthEndsItsCluster", Base, Drop({2, 3, 4, 5}),
     [](Bytes& b, const MkvLayout& l) { b[l.blocks[2]] = 0x00; }},
    {"BlockSizePastItsClusterEndsTheCluster", Base, Drop({4, 5}),
     // A four-byte size of 512: into the next cluster, not past the file.
     [](Bytes& b, const MkvLayout& l) {
         // Blocks 4 and 5 of the first cluster are lost, and the second cluster still reads.
         Put(b, l.blocks[4], {kSimpleBlockId, 0x10, 0x00, 0x02, 0x00});
     }},
    {"XiphLacesClaimingMoreThanTheBlock",
     [] {
         return With([](MkvRecipe& r) { r.clusters[0].blocks.push_back(Laced(MkvLacing::Xiph, {10, 20, 30}, 240)); });
     },
     Drop({6}),
     // The first lace's size: 255 + 255 + 255 + 0 bytes of a 60-byte payload.
     [](Bytes& b, const MkvLayout& l) {
         // Block data starts with a one-byte track number, two bytes of timecode, the flags and
         // the lace count, so +5 is the first lace size.
         Put(b, l.blockData[6] + 5, {0xFF, 0xFF, 0xFF, 0x00});
     }},
    {"LaceCountBeyondTheBlock",
     [] { return With([](MkvRecipe& r) {
              // The byte at +4 is the lace count minus one; the damage sets it to 0xFF.
              r.clusters[0].blocks.push_back(Laced(MkvLacing::Xiph, {10, 20}, 240));
          }); },
     Drop({6}),
     // 256 laces, whose 255 sizes are more bytes than the block holds.
     [](Bytes& b, const MkvLayout& l) { b[l.blockData[6] + 4] = 0xFF; }},
    {"EbmlLaceDifferenceBelowZero",
     [] {
         // A two-byte signed EBML lace difference is stored with 2^13 - 1 added, so the value
         // written means -100 against the first size of 10 at +5.
         return With([](MkvRecipe& r) { r.clusters[0].blocks.push_back(Laced(MkvLacing::Ebml, {10, 20, 30}, 240)); });
     },
     Drop({6}),
     // The second size's difference, two bytes: -100 from a first size of 10.
     [](Bytes& b, const MkvLayout& l) { Put(b, l.blockData[6] + 6, EbmlVarint((1 << 13) - 1 - 100, 2)); }},
    {"FixedLacesThatDoNotDivideTheBlock",
     [] { return With([](MkvRecipe& r) {
              // The lace count byte of 6 means seven laces, and 60 bytes do not divide by seven.
              r.clusters[0].blocks.push_back(Laced(MkvLacing::Fixed, {30, 30}, 240));
          }); },
     Drop({6}),
     // Seven laces of a 60-byte payload.
     [](Bytes& b, const MkvLayout& l) { b[l.blockData[6] + 4] = 6; }},
    {"AudioLaceCountBeyondTheBlock",
     [] {
         // Block 6 is the first audio block, after the first cluster's six video blocks.
         return WithAudio({AudioBlock(0, {10, 20}, MkvLacing::Xiph)});
     },
     Drop({6}),
     // 256 laces, whose 255 sizes are more bytes than the block holds.
     [](Bytes& b, const MkvLayout& l) { b[l.blockData[6] + 4] = 0xFF; }, kFirstAudio},
    {"AudioLaceSizesPastTheBlock",
     [] {
         // Only block 6 is lost; the audio block after it still reads.
         return WithAudio({AudioBlock(0, {10, 20, 30}, MkvLacing::Xiph), AudioBlock(10, {40})});
     },
     Drop({6}),
     [](Bytes& b, const MkvLayout& l) {
         Put(b, l.blockData[6] + 5, {0xFF, 0xFF, 0xFF, 0x00});
     },
     kFirstAudio},
    {"AudioEbmlLaceSizePastTheBlock",
     [] {
         // The bad size is the first lace's, at +5; block 7 still reads.
         return WithAudio({AudioBlock(0, {10, 20, 30}, MkvLacing::Ebml), AudioBlock(10, {40})});
     },
     Drop({6}),
     // The first size as an eight-byte varint of more than 2^40.
     [](Bytes& b, const MkvLayout& l) {
         Put(b, l.blockData[6] + 5, {0x01, 0x00, 0x01});
     },
     kFirstAudio},
    {"AudioFixedLacesThatDoNotDivideTheBlock",
     [] {
         // Seven fixed laces of a 60-byte payload, as in the video row.
         return WithAudio({AudioBlock(0, {30, 30}, MkvLacing::Fixed), AudioBlock(10, {40})});
     },
     Drop({6}), [](Bytes& b, const MkvLayout& l) { b[l.blockData[6] + 4] = 6; }, kFirstAudio},
    {"UnknownSizeBlockGroupEndsTheCluster", Base, Drop({3, 4, 5}),
     [](Bytes& b, const MkvLayout& l) {
         // Block 3's ID and the first byte of its size become a BlockGroup of unknown size.
         Put(b, l.blocks[3], {kBlockGroupId, 0xFF});
     }},
    {"ClusterSizeBeyondTheSegmentIsReadToTheSegmentsEnd",
     Base,
     {},
     [](Bytes& b, const MkvLayout& l) { Put(b, l.clusters[1], Header(kClusterId, uint64_t{1} << 40)); }},
    {"SmallFileClaimingHugeSizes", Base, CutAfter(0),
     [](Bytes& b, const MkvLayout& l) {
         // 2^56 - 1 is the unknown-size marker of an eight-byte size, so 2^56 - 2 is the largest
         // size a header can state. The file then ends 20 bytes into the first cluster, leaving no
         // complete frame.
         Put(b, l.segment, Header(kSegmentId, (uint64_t{1} << 56) - 2));
         Put(b, l.clusters[0], Header(kClusterId, (uint64_t{1} << 56) - 2));
         b.resize(l.clusters[0] + 20);
     }},
};

void PrintTo(const HandMadeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows need no ffmpeg, so this fixture never skips.
class HandMadeMatroska : public testing::TestWithParam<HandMadeCase> {};

// Builds the recipe, damages the bytes, reads them with the row's pick, and compares with
// ExpectedFrames.
TEST_P(HandMadeMatroska, ReadsWhatTheRecipeHolds)
{
    const HandMadeCase& c = GetParam();
    const MkvRecipe recipe = c.make();
    MkvLayout layout;
    // The layout records where the undamaged elements begin, for the damage function to aim at.
    Bytes bytes = BuildMatroska(recipe, &layout);
    if (c.damage)
        c.damage(bytes, layout);

    const ReadResult r = ReadMatroskaBytes(bytes, c.name, c.pick);
    // Rows that expect an error check only the error code and no stream.
    if (c.expect.error) {
        EXPECT_FALSE(r.stream);
        EXPECT_EQ(r.failure.error, *c.expect.error);
        return;
    }
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    EXPECT_EQ(r.stream->cut, c.expect.cut);
    // Only a docType of "webm" gives Container::WebM.
    EXPECT_EQ(r.stream->container, recipe.docType == "webm" ? Container::WebM : Container::Matroska);
    const Expected expected = ExpectedFrames(recipe, c.pick, c.expect);
    EXPECT_EQ(FramesOf(r.stream->frames), expected.frames);
    EXPECT_EQ(r.stream->lastFrameTicks, expected.lastFrameTicks);
}

INSTANTIATE_TEST_SUITE_P(Rules, HandMadeMatroska, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandMadeCase>& i) { return std::string(i.param.name); });

} // namespace

// One cluster at UINT64_MAX - 1 ticks. Adding block timecodes passes INT64_MAX, so every decode
// and presentation time must stop there, with no frame lost.
TEST(HandMadeMatroskaTimes, ClusterTimestampBeyondTheTicksSaturates)
{
    MkvRecipe recipe = Base();
    recipe.clusters.resize(1);
    recipe.clusters[0].timestamp = UINT64_MAX - 1;
    const ReadResult r = ReadMatroskaBytes(BuildMatroska(recipe), "huge-timestamp");
    ASSERT_TRUE(r.stream);
    const std::vector<ReadFrame> frames = FramesOf(r.stream->frames);
    ASSERT_EQ(frames.size(), recipe.clusters[0].blocks.size());
    for (const ReadFrame& f : frames) {
        EXPECT_EQ(f.decode, INT64_MAX);
        EXPECT_EQ(f.presentation, INT64_MAX);
    }
}

// 10 µs ticks give a time base of 100,000 ticks a second. The nominal rate is 10^9 / 33,366,666 ns
// reduced by 2 to 500,000,000 / 16,683,333, which has no common factor left.
TEST(HandMadeMatroskaTimes, TimeBaseAndNominalRateAreExactFractions)
{
    MkvRecipe recipe = Base();
    recipe.timestampScale = 10'000;
    recipe.tracks[0].defaultDuration = 33'366'666; // what writers give 30000/1001
    const ReadResult r = ReadMatroskaBytes(BuildMatroska(recipe), "fractions");
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->timeBase, (TimeBase{100'000, 1}));
    EXPECT_EQ(r.stream->nominalRate, (FrameRate{500'000'000, 16'683'333}));
    EXPECT_EQ(r.stream->headerFrames, 0u);
}

namespace {

// CodecPrivate is the codec configuration only where it holds a decoder
// configuration record; VP9's holds codec features, which are no such thing.
struct ConfigCase {
    const char* name;
    const char* codecId;
    bool isRecord;
};

void PrintTo(const ConfigCase& c, std::ostream* os)
{
    *os << c.name;
}

const ConfigCase kConfigCases[] = {
    {"AvcRecord", "V_MPEG4/ISO/AVC", true},
    {"HevcRecord", "V_MPEGH/ISO/HEVC", true},
    {"Av1Record", "V_AV1", true},
    {"Vp9FeaturesAreNoRecord", "V_VP9", false},
};

class MatroskaCodecConfig : public testing::TestWithParam<ConfigCase> {};

TEST_P(MatroskaCodecConfig, CodecPrivateIsTheConfigurationWhereItIsARecord)
{
    // The same CodecPrivate bytes for every row, so only the codec ID decides whether they pass
    // through.
    const std::vector<uint8_t> codecPrivate{0x01, 0x64, 0x00, 0x1F, 0xFF, 0xE0, 0x00};
    MkvRecipe recipe = Base();
    recipe.tracks[0].codecId = GetParam().codecId;
    recipe.tracks[0].codecPrivate = codecPrivate;
    const ReadResult r = ReadMatroskaBytes(BuildMatroska(recipe), std::string("config-") + GetParam().name);
    ASSERT_TRUE(r.stream);
    // Record codecs get CodecPrivate unchanged; for VP9 the configuration must be empty.
    EXPECT_EQ(r.stream->codecConfig, GetParam().isRecord ? codecPrivate : std::vector<uint8_t>{});
}

INSTANTIATE_TEST_SUITE_P(Codecs, MatroskaCodecConfig, testing::ValuesIn(kConfigCases),
                         [](const testing::TestParamInfo<ConfigCase>& row) { return std::string(row.param.name); });

} // namespace
