#include "containers/flv/FlvReader.h"

#include "base/ByteCursor.h"
#include "containers/flv/AacAudioConfig.h"
#include "containers/flv/FlvAudioHeader.h"
#include "containers/flv/FlvLayout.h"
#include "containers/flv/FlvMetadata.h"
#include "containers/flv/FlvTagWalker.h"
#include "containers/flv/FlvVideoHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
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

std::optional<FlvAudioHeader> ReadAudioHeader(FileWindow& file, const FlvTag& tag)
{
    std::array<uint8_t, kMaxAudioHeaderBytes> head{};
    const auto headSpan = std::span(head).first(std::min<size_t>(tag.dataSize, kMaxAudioHeaderBytes));
    if (!file.ReadAt(tag.data, headSpan))
        return std::nullopt;
    return ParseAudioHeader(headSpan);
}

// The AudioSpecificConfig in an AAC sequence header's body.
std::optional<AacAudioFormat> ReadAacConfig(FileWindow& file, const FlvTag& tag, const FlvAudioHeader& h)
{
    std::vector<uint8_t> config(std::min<size_t>(tag.dataSize - h.headerBytes, kMaxAacConfigBytes));
    if (!file.ReadAt(tag.data + h.headerBytes, config))
        return std::nullopt;
    return ReadAacAudioConfig(config);
}

// Adds the tag's packet to the index; false when the index is full. Every
// audio packet is a key packet.
bool AppendAudioPacket(FrameIndex& packets, const FlvTag& tag, const FlvAudioHeader& h)
{
    // A sequence header configures the decoder, and an empty body gives it
    // nothing: neither is a packet.
    if (h.configRecord || tag.dataSize <= h.headerBytes)
        return true;
    return packets.Append(tag.dataSize - h.headerBytes, true, tag.timestamp);
}

// One of the two streams an FLV file holds, as the walk finds it.
struct FlvStream {
    bool declared = false; // a tag declared it
    bool wanted = false; // its frames are read
    bool full = false; // its index took no more frames
    ParsedStream declaration; // all but the frames
    FrameIndex frames;
    std::vector<uint64_t> frameOffsets;
    std::vector<uint8_t> codecConfig;
};

// Everything one walk over the tags learns.
class TagWalk {
public:
    TagWalk(FileWindow& window, const StreamPick& pick, const ReadOptions& options)
        : m_window(window), m_pick(pick), m_options(options)
    {
        m_video.declaration.kind = StreamKind::Video;
        m_audio.declaration.kind = StreamKind::Audio;
    }

    // False when the progress said stop.
    bool Walk(uint64_t firstTag);
    bool Cut() const { return m_cut; }
    // The streams in the order their first tags came.
    const std::vector<StreamKind>& Kinds() const { return m_kinds; }
    FlvStream& Stream(StreamKind kind) { return kind == StreamKind::Video ? m_video : m_audio; }
    const std::optional<FlvMetadata>& Metadata() const { return m_metadata; }

private:
    void Declare(FlvStream& stream);
    // Every stream asked for is full: the walk stops there.
    bool Done() const;
    void OnVideo(const FlvTag& tag);
    void OnAudio(const FlvTag& tag);

    FileWindow& m_window;
    const StreamPick& m_pick;
    const ReadOptions& m_options;
    FlvStream m_video, m_audio;
    std::vector<StreamKind> m_kinds;
    std::optional<FlvMetadata> m_metadata;
    bool m_videoCodecRead = false;
    bool m_audioFormatRead = false; // the codec, and AAC's config where the stream has one
    bool m_cut = false;
};

void TagWalk::Declare(FlvStream& stream)
{
    stream.declared = true;
    m_kinds.push_back(stream.declaration.kind);
    stream.wanted = m_options.everyStream || m_pick.Find(m_kinds) == m_kinds.size() - 1;
}

bool TagWalk::Done() const
{
    const bool any = m_video.wanted || m_audio.wanted;
    return any && (!m_video.wanted || m_video.full) && (!m_audio.wanted || m_audio.full);
}

bool TagWalk::Walk(uint64_t firstTag)
{
    FlvTagWalker walker(m_window, firstTag);
    FlvTag tag;
    for (uint64_t tags = 0; walker.Next(tag); ++tags) {
        if (m_options.progress && tags % kTagsBetweenProgress == 0 && !m_options.progress(tag.data, m_window.Size()))
            return false;
        if (tag.type == flv::kTagScript && !m_metadata)
            m_metadata = ReadMetadata(m_window, tag);
        else if (tag.type == flv::kTagVideo)
            OnVideo(tag);
        else if (tag.type == flv::kTagAudio)
            OnAudio(tag);
        if (Done())
            break;
    }
    m_cut = walker.Cut();
    return true;
}

void TagWalk::OnVideo(const FlvTag& tag)
{
    if (!m_video.declared)
        Declare(m_video);
    // Once the codec is known, the headers of a stream not asked for say nothing more.
    if (m_video.full || (!m_video.wanted && m_videoCodecRead))
        return;
    const std::optional<FlvVideoHeader> h = ReadVideoHeader(m_window, tag);
    if (!h)
        return; // too short to say what it holds
    if (!m_videoCodecRead) {
        m_video.declaration.codec = h->codec;
        m_videoCodecRead = true;
    }
    if (!m_video.wanted)
        return;
    // The first record counts, as the first codec does.
    if (h->configRecord && m_video.codecConfig.empty())
        m_video.codecConfig = ReadConfigRecord(m_window, tag, *h);
    const size_t before = m_video.frames.Count();
    if (!AppendPicture(m_video.frames, tag, *h)) {
        m_video.full = true;
        return;
    }
    if (m_options.frameOffsets && m_video.frames.Count() > before)
        m_video.frameOffsets.push_back(tag.data + h->typedFrom);
}

void TagWalk::OnAudio(const FlvTag& tag)
{
    // A tag without a byte past the flags declares nothing.
    if (tag.dataSize <= 1 && !m_audio.declared)
        return;
    if (m_audio.full || (!m_audio.wanted && m_audioFormatRead && m_audio.declared))
        return;
    const std::optional<FlvAudioHeader> h = ReadAudioHeader(m_window, tag);
    if (!h)
        return;
    if (!m_audio.declared) {
        Declare(m_audio);
        ParsedStream& audio = m_audio.declaration;
        audio.codec = h->codec;
        audio.sampleRate = h->sampleRate;
        audio.channels = h->channels;
        m_audioFormatRead = h->codec.id != CodecId::Aac;
    }
    // The first config counts, as the first codec does.
    if (h->configRecord && !m_audioFormatRead) {
        if (const std::optional<AacAudioFormat> format = ReadAacConfig(m_window, tag, *h)) {
            m_audio.declaration.sampleRate = format->sampleRate;
            if (format->channels != 0)
                m_audio.declaration.channels = format->channels;
        }
        m_audioFormatRead = true;
    }
    if (m_audio.wanted && !AppendAudioPacket(m_audio.frames, tag, *h))
        m_audio.full = true;
}

// FLV holds one video and one audio stream at most: a pick of the one not
// met may still name a stream the rest of a cut file held.
bool CutFileMayHold(const StreamPick& pick, std::span<const StreamKind> kinds)
{
    constexpr size_t kMaxStreams = 2;
    if (pick.by == StreamPick::By::Index)
        return pick.number < kMaxStreams;
    return pick.number == 0 && (pick.kind == StreamKind::Video || pick.kind == StreamKind::Audio) &&
           std::find(kinds.begin(), kinds.end(), pick.kind) == kinds.end();
}

void Describe(FlvStream& s, bool cut, const std::optional<FlvMetadata>& metadata)
{
    ParsedStream& d = s.declaration;
    d.container = Container::Flv;
    d.timeBase = kMilliseconds;
    d.index = FrameIndexKind::Scan;
    d.cut = cut;
    if (d.kind == StreamKind::Video && metadata) {
        d.width = metadata->width;
        d.height = metadata->height;
        d.nominalRate = metadata->rate;
    }
}

ParsedStream WithFrames(FlvStream& s)
{
    ParsedStream stream = s.declaration;
    s.frames.Finish();
    stream.frames = std::move(s.frames);
    stream.frameOffsets = std::move(s.frameOffsets);
    stream.codecConfig = std::move(s.codecConfig);
    return stream;
}

} // namespace

ReadResult ReadFlv(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    FileWindow window(file);
    OpenError failure = OpenError::None;
    const std::optional<uint64_t> firstTag = ReadFileHeader(window, failure);
    if (!firstTag)
        return ReadResult::Failed(failure);
    TagWalk walk(window, pick, options);
    if (!walk.Walk(*firstTag))
        return ReadResult::Failed(OpenError::Unreadable);

    ReadResult result;
    const std::vector<StreamKind>& kinds = walk.Kinds();
    const std::optional<size_t> picked = pick.Find(kinds);
    for (size_t i = 0; i < kinds.size(); ++i) {
        FlvStream& s = walk.Stream(kinds[i]);
        Describe(s, walk.Cut(), walk.Metadata());
        // The picked stream's frames go with it; the list keeps its declaration.
        if (i == picked)
            result.stream = WithFrames(s);
        result.streams.push_back(i != picked && options.everyStream ? WithFrames(s) : s.declaration);
    }
    // A file cut before a stream's first tag cannot say whether it has one.
    if (!picked)
        result.failure = {walk.Cut() && CutFileMayHold(pick, kinds) ? OpenError::Damaged : OpenError::NoVideoStream,
                          {}};
    return result;
}
