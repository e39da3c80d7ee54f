#include "containers/flv/FlvReader.h"

#include "base/ByteCursor.h"
#include "containers/flv/FlvLayout.h"
#include "containers/flv/FlvMetadata.h"
#include "containers/flv/FlvTagWalker.h"
#include "containers/flv/FlvVideoHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr char kSignature[] = "FLV";
constexpr TimeBase kMilliseconds{1000, 1};
// A caller's progress is told every this many tags.
constexpr uint64_t kTagsBetweenProgress = 8192;

// The offset of the first tag's header, past the file header and the first
// back-pointer; none when the file is not FLV or its header cannot be right.
std::optional<uint64_t> ReadFileHeader(FileWindow& file, OpenError& failure)
{
    std::array<uint8_t, flv::kFileHeaderBytes> header{};
    failure = OpenError::NotVideo;
    if (!file.ReadAt(0, header) || std::memcmp(header.data(), kSignature, flv::kSignatureBytes) != 0)
        return std::nullopt;
    ByteCursor cursor(std::span<const uint8_t>(header).subspan(flv::kDataOffsetAt));
    uint32_t dataOffset = 0;
    failure = OpenError::Damaged;
    if (!cursor.ReadBe32(dataOffset) || dataOffset < flv::kFileHeaderBytes || dataOffset > file.Size())
        return std::nullopt;
    return uint64_t{dataOffset} + flv::kBackPointerBytes;
}

std::optional<FlvMetadata> ReadMetadata(FileWindow& file, const FlvTag& tag)
{
    std::vector<uint8_t> script(std::min<size_t>(tag.dataSize, kMaxMetadataBytes));
    if (!file.ReadAt(tag.data, script))
        return std::nullopt;
    return ParseOnMetaData(script);
}

std::optional<FlvVideoHeader> ReadVideoHeader(FileWindow& file, const FlvTag& tag)
{
    std::array<uint8_t, kMaxVideoHeaderBytes> head{};
    const auto headSpan = std::span(head).first(std::min<size_t>(tag.dataSize, kMaxVideoHeaderBytes));
    if (!file.ReadAt(tag.data, headSpan))
        return std::nullopt;
    return ParseVideoHeader(headSpan);
}

// The configuration record in the body after the header; empty when it is
// too large to be one or cannot be read.
std::vector<uint8_t> ReadConfigRecord(FileWindow& file, const FlvTag& tag, const FlvVideoHeader& h)
{
    if (tag.dataSize <= h.headerBytes || tag.dataSize - h.headerBytes > kMaxCodecConfigBytes)
        return {};
    std::vector<uint8_t> record(tag.dataSize - h.headerBytes);
    if (!file.ReadAt(tag.data + h.headerBytes, record))
        return {};
    return record;
}

// Adds the tag's picture to the index; false when the index is full.
bool AppendPicture(FrameIndex& frames, const FlvTag& tag, const FlvVideoHeader& h)
{
    // An empty picture gives the decoder nothing: not a frame.
    if (!h.picture || tag.dataSize <= h.headerBytes)
        return true;
    const uint32_t bytes = tag.dataSize - h.headerBytes;
    const int64_t decode = tag.timestamp;
    if (h.hasCompositionOffset)
        return frames.Append(bytes, h.key, decode, decode + h.compositionOffset);
    return frames.Append(bytes, h.key, decode);
}

} // namespace

ReadResult ReadFlv(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    if (pick.by != StreamPick::By::Kind || pick.kind != StreamKind::Video)
        return ReadResult::Failed(OpenError::NoVideoStream);
    const uint32_t videoStream = pick.number;
    FileWindow window(file);
    OpenError failure = OpenError::None;
    const std::optional<uint64_t> firstTag = ReadFileHeader(window, failure);
    if (!firstTag)
        return ReadResult::Failed(failure);
    if (videoStream > 0)
        return ReadResult::Failed(OpenError::NoVideoStream);

    ParsedStream video;
    video.container = Container::Flv;
    video.timeBase = kMilliseconds;
    video.index = FrameIndexKind::Scan;
    bool sawVideo = false, sawCodec = false, sawMetadata = false;
    FlvTagWalker walker(window, *firstTag);
    FlvTag tag;
    for (uint64_t tags = 0; walker.Next(tag); ++tags) {
        if (options.progress && tags % kTagsBetweenProgress == 0 && !options.progress(tag.data, file.Size()))
            return ReadResult::Failed(OpenError::Unreadable);
        if (tag.type == flv::kTagScript && !sawMetadata) {
            if (std::optional<FlvMetadata> meta = ReadMetadata(window, tag)) {
                video.width = meta->width;
                video.height = meta->height;
                video.nominalRate = meta->rate;
                sawMetadata = true;
            }
            continue;
        }
        if (tag.type != flv::kTagVideo)
            continue;
        sawVideo = true;
        const std::optional<FlvVideoHeader> h = ReadVideoHeader(window, tag);
        if (!h)
            continue; // too short to say what it holds
        if (!sawCodec) {
            video.codec = h->codec;
            sawCodec = true;
        }
        // The first record counts, as the first codec does.
        if (h->configRecord && video.codecConfig.empty())
            video.codecConfig = ReadConfigRecord(window, tag, *h);
        const size_t before = video.frames.Count();
        if (!AppendPicture(video.frames, tag, *h))
            break;
        if (options.frameOffsets && video.frames.Count() > before)
            video.frameOffsets.push_back(tag.data + h->typedFrom);
    }
    // A file cut before its first video tag ends cannot say whether it has video.
    if (!sawVideo)
        return ReadResult::Failed(walker.Cut() ? OpenError::Damaged : OpenError::NoVideoStream);
    video.cut = walker.Cut();
    video.frames.Finish();
    return {std::move(video), {}, {}};
}
