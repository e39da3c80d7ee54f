/*
 * Turns the track fragments of one moof into frames. Each traf's tfhd track id picks the caller's
 * track, and the tfhd overrides that track's trex defaults. A data base is then chosen, and the
 * start time comes from tfdt or from the track's running time. ReadTrackRun reads each trun,
 * appending frames and moving the data offset and decode time on. Tracks not read still move the
 * data offset, because a later traf may start where they end. FragmentState and FragmentLimits
 * carry over between calls, so moofs must be given in file order.
 */
#include "containers/mp4/MovieFragment.h"

#include "containers/mp4/Box.h"
#include "containers/mp4/BoxTypes.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

// tfhd flags.
constexpr uint32_t kBaseDataOffsetPresent = 0x000001;
constexpr uint32_t kDescriptionIndexPresent = 0x000002;
constexpr uint32_t kDefaultDurationPresent = 0x000008;
constexpr uint32_t kDefaultSizePresent = 0x000010;
constexpr uint32_t kDefaultFlagsPresent = 0x000020;
constexpr uint32_t kDefaultBaseIsMoof = 0x020000;

// trun flags.
constexpr uint32_t kDataOffsetPresent = 0x000001;
constexpr uint32_t kFirstSampleFlagsPresent = 0x000004;
constexpr uint32_t kDurationPresent = 0x000100;
constexpr uint32_t kSizePresent = 0x000200;
constexpr uint32_t kFlagsPresent = 0x000400;
constexpr uint32_t kCompositionOffsetPresent = 0x000800;
constexpr uint32_t kPerSampleFields = kDurationPresent | kSizePresent | kFlagsPresent | kCompositionOffsetPresent;
constexpr uint8_t kSignedOffsetsVersion = 1;

// Sample flags: a sample that is not a sync sample, or that says it depends on
// others, is no key frame.
constexpr uint32_t kNonSyncSample = 0x00010000;
constexpr unsigned kDependsOnShift = 24;
constexpr uint32_t kDependsOnMask = 0x3;
constexpr uint32_t kDependsOnOthers = 1;

// Only a sync sample that does not depend on others is a key frame. Flags 0x02000000 give a
// depends value of 2, which is still key, while any flags with the non-sync bit set are not key.
bool IsKey(uint32_t sampleFlags)
{
    return (sampleFlags & kNonSyncSample) == 0 &&
           ((sampleFlags >> kDependsOnShift) & kDependsOnMask) != kDependsOnOthers;
}

struct TrackFragmentHeader {
    uint32_t trackId = 0;
    uint32_t flags = 0;
    uint64_t baseDataOffset = 0;
    TrackDefaults defaults;
};

// Reads only the track id, so that the track's trex defaults can be found before the full header
// is read over them.
bool ReadTrackFragmentId(std::span<const uint8_t> tfhd, uint32_t& trackId)
{
    ByteCursor c(tfhd);
    uint8_t version = 0;
    uint32_t flags = 0;
    return ReadFullBoxHeader(c, version, flags) && c.ReadBe32(trackId);
}

bool ReadTrackFragmentHeader(std::span<const uint8_t> tfhd, const TrackDefaults& trex, TrackFragmentHeader& h)
{
    ByteCursor c(tfhd);
    uint8_t version = 0;
    uint32_t descriptionIndex = 0;
    // The trex values go in first, and each field the tfhd flags announce replaces its own. The
    // description index is read only to move past it.
    h.defaults = trex;
    return ReadFullBoxHeader(c, version, h.flags) && c.ReadBe32(h.trackId) &&
           ((h.flags & kBaseDataOffsetPresent) == 0 || c.ReadBe64(h.baseDataOffset)) &&
           ((h.flags & kDescriptionIndexPresent) == 0 || c.ReadBe32(descriptionIndex)) &&
           ((h.flags & kDefaultDurationPresent) == 0 || c.ReadBe32(h.defaults.duration)) &&
           ((h.flags & kDefaultSizePresent) == 0 || c.ReadBe32(h.defaults.size)) &&
           ((h.flags & kDefaultFlagsPresent) == 0 || c.ReadBe32(h.defaults.flags));
}

// Version 1 carries a 64-bit time and other versions a 32-bit one. The result is none where tfdt
// is missing or short.
std::optional<int64_t> ReadDecodeTime(std::span<const uint8_t> traf)
{
    const std::optional<Box> tfdt = FindBox(traf, box::kTfdt);
    if (!tfdt)
        return std::nullopt;
    ByteCursor c(tfdt->body);
    uint8_t version = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(c, version, flags))
        return std::nullopt;
    if (version == 1) {
        uint64_t time = 0;
        return c.ReadBe64(time) ? std::optional<int64_t>(static_cast<int64_t>(time)) : std::nullopt;
    }
    uint32_t time = 0;
    return c.ReadBe32(time) ? std::optional<int64_t>(time) : std::nullopt;
}

// Where one track fragment's reading stands.
struct RunPosition {
    uint64_t base = 0; // what data offsets count from
    uint64_t data = 0; // the next sample's file offset
    int64_t decode = 0; // the next sample's decode time
};

enum class RunEnd { Next, SkipFragment, Stop };

// One trun. For a run of a track not read (`track` null) only the data
// position moves on, so that a later track fragment without a base of its
// own starts where this one ends.
RunEnd ReadTrackRun(std::span<const uint8_t> trun, const TrackFragmentHeader& h, FragmentTrack* track,
                    FragmentLimits& limits, RunPosition& at)
{
    ByteCursor c(trun);
    uint8_t version = 0;
    uint32_t flags = 0, written = 0, firstFlags = 0, dataOffset = 0;
    // A header that cannot be read ends this traf's runs but leaves the track reading. The data
    // offset word is taken as signed: base 1000 with 0xFFFFFFF0 gives 984. A result below zero or
    // past 64 bits also skips the traf.
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadBe32(written) ||
        ((flags & kDataOffsetPresent) != 0 && !c.ReadBe32(dataOffset)) ||
        ((flags & kFirstSampleFlagsPresent) != 0 && !c.ReadBe32(firstFlags)))
        return RunEnd::SkipFragment;
    // The data offset is signed; without one, the run follows the one before.
    if ((flags & kDataOffsetPresent) != 0 &&
        __builtin_add_overflow(at.base, int64_t{static_cast<int32_t>(dataOffset)}, &at.data))
        return RunEnd::SkipFragment;
    // A count larger than the run's bytes hold is a lie: the samples present are read.
    const size_t recordBytes = sizeof(uint32_t) * static_cast<size_t>(std::popcount(flags & kPerSampleFields));
    // With duration and size present the records are 8 bytes, so 100 samples written with 400
    // bytes left reads 50. Without per-sample records the written count stands as it is.
    const uint32_t count =
        recordBytes == 0 ? written : static_cast<uint32_t>(std::min<uint64_t>(written, c.Remaining() / recordBytes));
    // A run of a track not read, with no records, is passed over at once: its bytes are the count
    // times the default size.
    if (!track && recordBytes == 0) {
        uint64_t bytes = 0;
        if (__builtin_mul_overflow(uint64_t{count}, uint64_t{h.defaults.size}, &bytes) ||
            __builtin_add_overflow(at.data, bytes, &at.data))
            return RunEnd::SkipFragment;
        return RunEnd::Next;
    }
    // The written count is added rather than the count read, so a short run still shows how many
    // samples it claimed.
    if (track)
        track->state.promised += written;
    // For a track not read that has per-sample records, the records are still parsed, but only to
    // add their sizes to the data offset.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t duration = h.defaults.duration, size = h.defaults.size, sampleFlags = h.defaults.flags, shift = 0;
        if (((flags & kDurationPresent) != 0 && !c.ReadBe32(duration)) ||
            ((flags & kSizePresent) != 0 && !c.ReadBe32(size)) ||
            ((flags & kFlagsPresent) != 0 && !c.ReadBe32(sampleFlags)) ||
            ((flags & kCompositionOffsetPresent) != 0 && !c.ReadBe32(shift)))
            return RunEnd::SkipFragment;
        if (i == 0 && (flags & kFirstSampleFlagsPresent) != 0)
            sampleFlags = firstFlags;
        if (track) {
            // The shared budget is checked before the file bound, so a spent budget stops the
            // track without marking it cut.
            if (limits.frameBudget == 0)
                return RunEnd::Stop;
            // Tests that the sample ends within the file without forming at.data + size, which
            // could wrap.
            if (at.data > limits.fileSize || size > limits.fileSize - at.data) {
                track->state.cut = true;
                return RunEnd::Stop;
            }
            const bool key = track->everyKey || IsKey(sampleFlags);
            bool appended = false;
            if ((flags & kCompositionOffsetPresent) != 0) {
                // Version 1 reads the word as signed, so 0xFFFFFFFF is -1 there but 4294967295 in
                // version 0. The presentation time is the decode time plus this offset.
                const int64_t offset =
                    version == kSignedOffsetsVersion ? int64_t{static_cast<int32_t>(shift)} : int64_t{shift};
                appended = track->frames->Append(size, key, at.decode, at.decode + offset);
            } else {
                appended = track->frames->Append(size, key, at.decode);
            }
            if (!appended)
                return RunEnd::Stop;
            --limits.frameBudget;
            track->state.lastDuration = duration;
            if (__builtin_add_overflow(at.decode, int64_t{duration}, &at.decode))
                return RunEnd::Stop;
        }
        // The data offset moves for every sample, read or not. An overflow here abandons the traf.
        if (__builtin_add_overflow(at.data, uint64_t{size}, &at.data))
            return RunEnd::SkipFragment;
    }
    return RunEnd::Next;
}

FragmentTrack* FindTrack(std::span<FragmentTrack> tracks, uint32_t trackId)
{
    for (FragmentTrack& track : tracks)
        if (track.trackId == trackId)
            return &track;
    return nullptr;
}

bool Reading(const FragmentTrack& track)
{
    return track.frames != nullptr && !track.state.done;
}

// A fragment's tfdt is followed where it moves time on; where it goes back,
// the fragment's frames are carried on from the frames before, keeping their
// own spacing, and the jump is counted once the fragment gives a frame.
int64_t FragmentStart(std::span<const uint8_t> traf, const FragmentTrack& track, bool& wentBack)
{
    const std::optional<int64_t> tfdt = ReadDecodeTime(traf);
    wentBack = false;
    if (tfdt && *tfdt >= track.state.nextDecode)
        return *tfdt;
    wentBack = tfdt.has_value() && track.frames->Count() != 0;
    return track.state.nextDecode;
}

} // namespace

bool ReadMovieFragment(std::span<const uint8_t> moof, uint64_t moofBegin, std::span<FragmentTrack> tracks,
                       FragmentLimits& limits)
{
    // A track fragment with no base of its own starts where the one before it
    // ended, and the first at the moof.
    uint64_t previousEnd = moofBegin;
    BoxList trafs(moof);
    Box traf;
    while (trafs.Next(traf)) {
        if (traf.type != box::kTraf)
            continue;
        const std::optional<Box> tfhd = FindBox(traf.body, box::kTfhd);
        uint32_t trackId = 0;
        // A traf without a readable tfhd is skipped and does not move previousEnd.
        if (!tfhd || !ReadTrackFragmentId(tfhd->body, trackId))
            continue;
        FragmentTrack* entry = FindTrack(tracks, trackId);
        TrackFragmentHeader h;
        // An id matching no track still has its runs parsed with zero defaults, so they move the
        // data position only by the sizes they state.
        if (!ReadTrackFragmentHeader(tfhd->body, entry ? entry->defaults : TrackDefaults{}, h))
            continue;
        // A known track that has stopped, or that has no index, is treated as not read.
        FragmentTrack* track = entry && Reading(*entry) ? entry : nullptr;
        RunPosition at;
        if ((h.flags & kBaseDataOffsetPresent) != 0)
            at.base = h.baseDataOffset;
        else if ((h.flags & kDefaultBaseIsMoof) != 0)
            at.base = moofBegin;
        else
            at.base = previousEnd;
        at.data = at.base;
        bool wentBack = false;
        const size_t before = track ? track->frames->Count() : 0;
        if (track)
            at.decode = FragmentStart(traf.body, *track, wentBack);
        BoxList runs(traf.body);
        Box trun;
        RunEnd end = RunEnd::Next;
        // Reading stops at the first run that ends other than Next. After SkipFragment the track
        // goes on reading in the next traf, while Stop marks it done.
        while (end == RunEnd::Next && runs.Next(trun))
            if (trun.type == box::kTrun)
                end = ReadTrackRun(trun.body, h, track, limits, at);
        // The point where the runs ended, possibly part way through, is where the next traf
        // without a base of its own begins.
        previousEnd = at.data;
        if (!track)
            continue;
        track->state.nextDecode = at.decode;
        if (wentBack && track->frames->Count() > before)
            ++track->state.discontinuities;
        if (end == RunEnd::Stop)
            track->state.done = true;
    }
    bool anyLeft = false;
    for (const FragmentTrack& track : tracks)
        anyLeft = anyLeft || Reading(track);
    // False once no track is still reading or the budget is spent, which tells the caller to stop
    // walking moofs.
    return anyLeft && limits.frameBudget != 0;
}
