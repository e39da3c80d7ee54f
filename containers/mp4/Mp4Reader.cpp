#include "containers/mp4/Mp4Reader.h"

#include "base/ByteCursor.h"
#include "containers/mp4/BoxTypes.h"
#include "containers/mp4/FileBoxWalker.h"
#include "containers/mp4/MovieFragment.h"
#include "containers/mp4/SampleTableFrames.h"
#include "containers/mp4/Mp4VideoTrack.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// A moov holds some twenty bytes a sample; a gigabyte would describe tens of
// millions of frames, more than any real file has.
constexpr uint64_t kMaxMoovBytes = uint64_t{1} << 30;
// ffmpeg writes a moof per key frame interval: kilobytes.
constexpr uint64_t kMaxMoofBytes = uint64_t{64} << 20;

// Boxes a file of this family may begin with. Anything else is not one.
bool CanOpenFile(uint32_t type)
{
    constexpr std::array kFirst = {box::kFtyp, box::kMoov, box::kMdat, box::kFree, box::kSkip,
                                   box::kWide, box::kPnot, box::kStyp, box::kSidx, box::kMoof};
    return std::find(kFirst.begin(), kFirst.end(), type) != kFirst.end();
}

// QuickTime files written before ftyp existed begin with one of these.
bool StartsAsQuickTime(uint32_t type)
{
    constexpr std::array kFirst = {box::kMoov, box::kMdat, box::kFree, box::kSkip, box::kWide, box::kPnot};
    return std::find(kFirst.begin(), kFirst.end(), type) != kFirst.end();
}

template <typename Source>
bool ReadBody(Source& file, const FileBox& b, uint64_t maxBytes, std::vector<uint8_t>& body)
{
    const uint64_t size = b.end - b.bodyBegin;
    if (!b.complete || size > maxBytes)
        return false;
    body.resize(static_cast<size_t>(size));
    return file.ReadAt(b.bodyBegin, body);
}

Container ContainerOfBrand(const ByteSource& file, const FileBox& ftyp)
{
    std::array<uint8_t, sizeof(uint32_t)> brand{};
    if (ftyp.end - ftyp.bodyBegin < brand.size() || !file.ReadAt(ftyp.bodyBegin, brand))
        return Container::Mp4;
    ByteCursor c(brand);
    uint32_t major = 0;
    return c.ReadU32(major) && major == box::kQuickTimeBrand ? Container::Mov : Container::Mp4;
}

// Appends the track's samples from every moof from `begin` on. Fragments may
// be small, so their headers are read through a window.
void ReadFragments(const ByteSource& file, uint64_t begin, const FragmentTrack& track, int64_t firstDecode,
                   ParsedStream& video, uint64_t& promised)
{
    FileWindow window(file);
    FileBoxWalker<FileWindow> walker(window, begin);
    FragmentState state;
    state.nextDecode = firstDecode;
    std::vector<uint8_t> moof;
    FileBox b;
    while (walker.Next(b)) {
        if (b.type != box::kMoof)
            continue;
        if (!ReadBody(window, b, kMaxMoofBytes, moof)) {
            // A moof cut off by the end of the file: its samples are not there.
            state.cut = !b.complete;
            break;
        }
        if (!ReadMovieFragment(moof, b.begin, track, video.frames, state))
            break;
    }
    video.cut = video.cut || state.cut;
    promised += state.promised;
}

} // namespace

ReadResult ReadMp4(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    if (pick.by != StreamPick::By::Kind || pick.kind != StreamKind::Video)
        return ReadResult::Failed(OpenError::NoVideoStream);
    const uint32_t videoStream = pick.number;
    // The moov is found with a small read per top-level box: before it lies at
    // most an ftyp and one large mdat.
    FileBoxWalker<const ByteSource> walker(file);
    FileBox b;
    if (!walker.Next(b) || !CanOpenFile(b.type))
        return ReadResult::Failed(OpenError::NotVideo);

    ParsedStream video;
    video.container = StartsAsQuickTime(b.type) ? Container::Mov : Container::Mp4;
    std::vector<uint8_t> moov;
    bool haveMoov = false;
    do {
        if (b.type == box::kFtyp) {
            video.container = ContainerOfBrand(file, b);
        } else if (b.type == box::kMoov) {
            // A moov cut off by the end of the file cannot be read at all.
            if (!ReadBody(file, b, kMaxMoovBytes, moov))
                return ReadResult::Failed(OpenError::Damaged);
            haveMoov = true;
        }
    } while (!haveMoov && walker.Next(b));
    if (!haveMoov)
        return ReadResult::Failed(OpenError::Damaged);

    const std::optional<Mp4VideoTrack> track = FindVideoTrack(moov, videoStream);
    if (!track)
        return ReadResult::Failed(OpenError::NoVideoStream);
    video.codec = CodecFromFourCc(track->sampleEntryType);
    if (track->esdsCodec != CodecId::Unknown)
        video.codec.id = track->esdsCodec;
    video.width = track->width;
    video.height = track->height;
    video.timeBase = {track->timescale, 1};
    video.presentationStart = track->editStart;
    video.codecConfig.assign(track->codecConfig.begin(), track->codecConfig.end());
    video.limits.maxBitRate = track->maxBitRate;

    // No more frames than the file has bytes, whatever a table claims: a real
    // frame is never empty, and this bounds the index by the file's size.
    const uint64_t maxFrames = std::min<uint64_t>(file.Size(), FrameIndex::kMaxFrames);
    const SampleTableOutcome table = ReadSampleTableFrames(*track, file.Size(), maxFrames, video.frames,
                                                           options.frameOffsets ? &video.frameOffsets : nullptr);
    video.cut = table.cut;
    video.nominalRate = table.nominalRate;
    video.index = FrameIndexKind::Table;
    uint64_t promised = table.promised;

    FragmentTrack fragments;
    if (!table.cut && ReadFragmentDefaults(moov, track->trackId, fragments.defaults)) {
        fragments.trackId = track->trackId;
        moov = {}; // the moov's tables are read, and the fragments may be many
        video.index = FrameIndexKind::Fragments;
        fragments.fileSize = file.Size();
        fragments.maxFrames = maxFrames;
        ReadFragments(file, walker.Position(), fragments, table.endTicks, video, promised);
    }
    video.headerFrames = static_cast<uint32_t>(std::min<uint64_t>(promised, std::numeric_limits<uint32_t>::max()));
    video.frames.Finish();
    return {std::move(video), {}, {}};
}
