/*
 * Presents one video stream of an AVI file as an IVideoStream, asking an IAviFileService for
 * everything. Open first calls Close, then takes the file and its N-th video stream from the
 * service and copies the stream information. Where the format can be read, it also types the
 * frames from their bytes and reads the limits frame 0 declares. Close releases both handles and
 * drops those results. Per-frame sizes, key flags and types are asked at each call, and Info
 * gathers the stream's figures for the report.
 */
#include "video/AviStream.h"

#include "containers/avi/AviCodec.h"
#include "containers/avi/AviReader.h"
#include "base/FileReader.h"
#include "codecs/SequenceLimits.h"
#include "video/DeclaredLimitsOfFile.h"

#include <algorithm>
#include <cstdint>

namespace {

// Asks for the nearest key frame at or before a position; GetFrameInfo compares the answer with
// the frame itself.
constexpr long kFindKeyAtOrBefore = kFindKey | kFindPrev;

} // namespace

CAviStream::CAviStream() : CAviStream(DefaultAviFileService())
{
}

CAviStream::CAviStream(IAviFileService& service, bool readFrameTypes, ReadProgress typingProgress)
    : m_service(service), m_readFrameTypes(readFrameTypes), m_typingProgress(std::move(typingProgress))
{
}

CAviStream::~CAviStream()
{
    Close();
}

bool CAviStream::Open(const char* path, long videoStream)
{
    // Releases any stream and file still held and drops the last file's types and limits, so a
    // second Open on the same object starts clean.
    Close();
    m_strPath = path;
    m_openError = {};
    const AviResult opened = m_service.FileOpen(&m_pFile, m_strPath.c_str());
    if (opened != kAviOk) {
        m_pFile = nullptr;
        // Cleared so that Close and IsOpen never see a handle from a failed open.
        m_openError = {OpenErrorOf(opened), {}};
        return false;
    }
    const AviResult found = m_service.FileGetStream(m_pFile, &m_pStream, kStreamTypeVideo, videoStream);
    if (found != kAviOk) {
        m_pStream = nullptr;
        // The file did open, so it is released here; the stream handle is cleared first so that
        // Close does not release it.
        m_service.FileRelease(m_pFile);
        m_pFile = nullptr;
        m_openError = {OpenErrorOf(found), {}};
        return false;
    }
    m_service.StreamInfo(m_pStream, &m_info, sizeof m_info);
    AviStreamFormat format;
    // Without a format, neither the frame types nor the declared limits are learnt, yet the open
    // still succeeds.
    if (m_service.StreamFormat(m_pStream, &format) == kAviOk) {
        LearnFrameTypes(format);
        LearnDeclaredLimits(format);
    }
    return true;
}

void CAviStream::LearnDeclaredLimits(const AviStreamFormat& format)
{
    uint64_t offset = 0;
    long bytes = 0;
    // Only codecs that declare sequence limits, and only when frame 0's offset and a positive size
    // are known.
    if (!DeclaresSequenceLimits(CodecOfStream(format).id) ||
        m_service.StreamSampleOffset(m_pStream, 0, &offset) != kAviOk ||
        m_service.StreamSampleSize(m_pStream, 0, &bytes) != kAviOk || bytes <= 0)
        return;
    FileReader file;
    if (file.Open(m_strPath.c_str()) != OpenError::None)
        return;
    // AVI has no configuration record: the SPS travels in the stream.
    const FramePlace first{offset, static_cast<uint32_t>(std::min<long>(bytes, UINT32_MAX))};
    AddSequenceLimits(m_limits, ReadSequenceLimits(file, Container::Avi, CodecOfStream(format), {}, first));
}

void CAviStream::LearnFrameTypes(const AviStreamFormat& format)
{
    // A scan typed the frames as it walked them: the service keeps those.
    if (!m_readFrameTypes || format.index == IndexSource::Scan)
        return;
    const LONG length = GetLength();
    const size_t count = length > 0 ? static_cast<size_t>(length) : 0;
    FileReader file;
    if (file.Open(m_strPath.c_str()) != OpenError::None)
        return;
    // Each frame's place comes from the service; a frame whose offset or size it cannot give, or
    // whose size is negative, is left untyped.
    const FramePlaces places = [&](size_t frame) -> std::optional<FramePlace> {
        uint64_t offset = 0;
        long bytes = 0;
        const auto position = static_cast<long>(frame);
        if (m_service.StreamSampleOffset(m_pStream, position, &offset) != kAviOk ||
            m_service.StreamSampleSize(m_pStream, position, &bytes) != kAviOk || bytes < 0)
            return std::nullopt;
        return FramePlace{offset, static_cast<uint32_t>(bytes)};
    };
    // AVI writers repeat the decoder configuration in the stream itself.
    m_types = ReadFrameTypes(file, Container::Avi, CodecOfStream(format), {}, count, places, m_typingProgress);
}

Codec CAviStream::CodecOfStream(const AviStreamFormat& format) const
{
    return AviStreamCodec(m_info.fccHandler, format.compression);
}

void CAviStream::Close()
{
    // Types and limits belong to the file just closed and must not be read against the next one.
    m_types = {};
    m_limits = {};
    if (m_pStream) {
        m_service.StreamRelease(m_pStream);
        m_pStream = nullptr;
    }
    if (m_pFile) {
        m_service.FileRelease(m_pFile);
        m_pFile = nullptr;
    }
}

bool CAviStream::IsOpen() const
{
    return m_pFile != nullptr && m_pStream != nullptr;
}

LONG CAviStream::GetLength() const
{
    return static_cast<LONG>(m_service.StreamLength(m_pStream));
}

TimeBase CAviStream::GetTimeBase() const
{
    return {m_info.dwRate, m_info.dwScale};
}

double CAviStream::GetFrameRate() const
{
    if (m_info.dwScale == 0)
        return 0.0;
    return static_cast<double>(m_info.dwRate) / static_cast<double>(m_info.dwScale);
}

int CAviStream::GetWidth() const
{
    // Subtracts in 64 bits so that far-apart edges cannot overflow an int before the cast.
    return static_cast<int>(int64_t{m_info.rcFrame.right} - m_info.rcFrame.left);
}

int CAviStream::GetHeight() const
{
    return static_cast<int>(int64_t{m_info.rcFrame.bottom} - m_info.rcFrame.top);
}

bool CAviStream::GetFrameInfo(LONG frame, FRAMEINFO& info) const
{
    if (!IsOpen())
        return false;
    long bytes = 0;
    if (m_service.StreamSampleSize(m_pStream, frame, &bytes) != kAviOk)
        return false;
    // Example: for frame 10 with the last key frame at 8, the search finds 8, so frame 10 is not a
    // key frame; finding 10 would mean it is.
    const long keyPosition = m_service.StreamFindSample(m_pStream, frame, kFindKeyAtOrBefore);
    info.lFrame = frame;
    info.lBytes = static_cast<LONG>(bytes);
    info.bKeyFrame = keyPosition == frame;
    return true;
}

VideoStreamInfo CAviStream::Info() const
{
    VideoStreamInfo info;
    info.container = Container::Avi;
    info.nominalRate = {m_info.dwRate, m_info.dwScale};
    info.width = GetWidth();
    info.height = GetHeight();
    info.timeBase = GetTimeBase();
    info.headerFrames = m_info.dwLength;
    info.handler = m_info.fccHandler;
    // While closed, only the figures copied from the last stream information are filled; the
    // length and format are not asked.
    if (!IsOpen())
        return info;
    // A negative length from the service means there is nothing to read.
    const LONG length = GetLength();
    info.frameCount = length > 0 ? static_cast<uint32_t>(length) : 0;
    info.endTicks = EndOf(length);
    AviStreamFormat format;
    if (m_service.StreamFormat(m_pStream, &format) == kAviOk) {
        info.compression = format.compression;
        info.index = IndexKindOf(format.index);
    }
    info.codec = CodecOfStream(format);
    info.cut = format.cut;
    info.typed = m_readFrameTypes;
    info.keyFramesKnown = format.keyFramesKnown;
    info.limits = m_limits;
    return info;
}

bool CAviStream::ReadFrame(uint32_t frame, VideoFrame& out) const
{
    // Frames past what a LONG can number do not exist in this stream.
    if (frame > static_cast<uint32_t>(INT32_MAX))
        return false;
    FRAMEINFO info;
    if (!GetFrameInfo(static_cast<LONG>(frame), info))
        return false;
    out.bytes = static_cast<uint32_t>(info.lBytes);
    out.key = info.bKeyFrame;
    out.type = m_readFrameTypes ? TypeOf(frame) : FrameType::Unknown;
    return true;
}

FrameType CAviStream::TypeOf(uint32_t frame) const
{
    // Types read at Open come first. Otherwise the service is asked, which is where a scanned
    // file's types are kept, and its failure gives Unknown.
    if (m_types.Count() != 0)
        return m_types.At(frame).type;
    FrameTypeInfo type;
    return m_service.StreamSampleType(m_pStream, static_cast<long>(frame), &type) == kAviOk ? type.type
                                                                                            : FrameType::Unknown;
}

uint64_t CAviStream::FrameStart(uint32_t frame) const
{
    return frame;
}

uint64_t CAviStream::EndOf(LONG length) const
{
    // A non-positive length ends at tick 0; otherwise the frames end at tick `length`, so 250
    // frames end at 250.
    return length > 0 ? static_cast<uint64_t>(length) : 0;
}
