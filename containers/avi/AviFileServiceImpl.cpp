/*
 * Parses an AVI file once in FileOpen into a shared ParsedAvi and answers every later stream
 * question from memory. File and stream handles are heap objects recorded in a process-wide
 * registry. Each query checks its handle there before dereferencing it, and each release removes
 * the handle before deleting it. Stream objects share ownership of the parse with their file
 * object, so either one may be released first. Frame questions are answered only for video
 * streams, while StreamInfo serves a stream of any type.
 */
#include "containers/avi/AviFileServiceImpl.h"

#include "base/FileReader.h"
#include "containers/avi/AviReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

// What FileOpen read is shared by the file and its streams, so that either
// may be released first.
struct AviFileObject {
    std::shared_ptr<const ParsedAvi> avi;
    // The reader is destroyed together with the object, which ends the hold on the file.
    std::unique_ptr<FileReader> file; // held open (and share-locked) until released
};

struct AviStreamObject {
    std::shared_ptr<const ParsedAvi> avi;
    size_t stream = 0;
    // The handle's last key search: a walk frame by frame continues from it.
    long searched = -1;
    // Together with searched, this gives the key frame at or before `searched`; both are -1 until
    // the first search.
    long keyFound = -1;
};

namespace {

// The handles given out and not yet released. A report asks about the same
// stream twice a frame, so the handle last found is remembered and answered
// without the lock; releasing it forgets it first.
class HandleRegistry {
public:
    void Add(const void* h)
    {
        std::lock_guard lock(m_mutex);
        m_live.insert(h);
    }
    bool Contains(const void* h)
    {
        // This fast path reads the cached pointer without the lock. Remove clears the cache under
        // the lock before erasing, so a released handle is not found here.
        if (h != nullptr && h == m_lastFound.load(std::memory_order_acquire))
            return true;
        std::lock_guard lock(m_mutex);
        if (h == nullptr || m_live.count(h) == 0)
            return false;
        // Only a handle confirmed under the lock becomes the cached one.
        m_lastFound.store(h, std::memory_order_release);
        return true;
    }
    bool Remove(const void* h)
    {
        std::lock_guard lock(m_mutex);
        if (m_lastFound.load(std::memory_order_relaxed) == h)
            m_lastFound.store(nullptr, std::memory_order_release);
        // A null or unknown handle gives false, so a second release deletes nothing.
        return h != nullptr && m_live.erase(h) != 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_set<const void*> m_live;
    std::atomic<const void*> m_lastFound{nullptr};
};

HandleRegistry& Handles()
{
    static HandleRegistry registry;
    return registry;
}

// Null for an unknown handle and also for a stream that is not video, so frame queries on an audio
// stream fail like a bad handle does.
const ParsedStream* VideoOf(PAVISTREAM stream)
{
    if (!Handles().Contains(stream))
        return nullptr;
    const ParsedStream& video = stream->avi->streams[stream->stream].stream;
    return video.kind == StreamKind::Video ? &video : nullptr;
}

IndexSource IndexSourceOf(const ParsedStream& video)
{
    switch (video.index) {
    case FrameIndexKind::OpenDml: return IndexSource::OpenDml;
    case FrameIndexKind::Idx1: return IndexSource::Idx1;
    case FrameIndexKind::Scan:
    case FrameIndexKind::Table:
    case FrameIndexKind::Fragments: break;
    }
    // Every kind other than OpenDml and Idx1 is reported as Scan.
    return IndexSource::Scan;
}

} // namespace

AviResult AviFileServiceImpl::FileOpen(PAVIFILE* file, const char* path)
{
    // A null out-pointer is the only failure that leaves nothing written; on every other failure
    // *file is null.
    if (file == nullptr)
        return kAviErrBadHandle;
    *file = nullptr;
    if (path == nullptr)
        return kAviErrFileOpen;
    auto reader = std::make_unique<FileReader>();
    if (const OpenError opened = reader->Open(path); opened != OpenError::None)
        return AviResultOf(opened);
    // The video streams' frames only: they are all the service answers for.
    const AviStreamChoice video = [](std::span<const StreamKind> kinds) {
        std::vector<bool> wanted;
        for (const StreamKind kind : kinds)
            wanted.push_back(kind == StreamKind::Video);
        return wanted;
    };
    auto avi = std::make_shared<ParsedAvi>();
    // On failure the parse's result is returned as it is, and the reader and the partial parse are
    // freed.
    if (const AviResult read = ReadAviStreams(*reader, {m_keepOffsets, {}, {}}, video, *avi); read != kAviOk)
        return read;
    // Ownership moves into the handle, which is registered before the caller sees it.
    auto object = new AviFileObject{std::move(avi), std::move(reader)};
    Handles().Add(object);
    *file = object;
    return kAviOk;
}

AviResult AviFileServiceImpl::FileGetStream(PAVIFILE file, PAVISTREAM* stream, uint32_t fccType, long index)
{
    if (stream == nullptr)
        return kAviErrBadHandle;
    *stream = nullptr;
    if (!Handles().Contains(file))
        return kAviErrBadHandle;
    if (index < 0)
        return kAviErrNoStream;
    // Only streams of the asked type are counted. With streams vids, auds, vids, a request for
    // vids at index 1 selects stream 2.
    long seen = 0;
    const std::vector<AviStream>& streams = file->avi->streams;
    for (size_t s = 0; s < streams.size(); ++s) {
        if (streams[s].info.fccType != fccType)
            continue;
        if (seen++ == index) {
            auto object = new AviStreamObject{file->avi, s};
            Handles().Add(object);
            *stream = object;
            return kAviOk;
        }
    }
    return kAviErrNoStream;
}

AviResult AviFileServiceImpl::StreamInfo(PAVISTREAM stream, AviStreamInfo* info, long size)
{
    if (!Handles().Contains(stream))
        return kAviErrBadHandle;
    // A size of zero or less succeeds without touching `info`, even when it is null.
    if (size <= 0)
        return kAviOk;
    if (info == nullptr)
        return kAviErrBadHandle;
    const AviStreamInfo& source = stream->avi->streams[stream->stream].info;
    // Copies at most the 140-byte header, so a smaller size yields only its first bytes.
    size_t count = std::min(static_cast<size_t>(size), sizeof source);
    std::memcpy(info, &source, count);
    return kAviOk;
}

long AviFileServiceImpl::StreamLength(PAVISTREAM stream)
{
    const ParsedStream* video = VideoOf(stream);
    // Returns 0 both for a bad handle and for a stream with no frames.
    return video ? static_cast<long>(video->frames.Count()) : 0;
}

AviResult AviFileServiceImpl::StreamSampleSize(PAVISTREAM stream, long position, long* bytes)
{
    const ParsedStream* video = VideoOf(stream);
    if (video == nullptr)
        return kAviErrBadHandle;
    // The negative check must come first, because the unsigned cast would turn a negative position
    // into a huge one.
    if (position < 0 || static_cast<unsigned long>(position) >= video->frames.Count())
        return kAviErrBadPosition;
    if (bytes)
        *bytes = static_cast<long>(video->frames.Bytes(static_cast<size_t>(position)));
    return kAviOk;
}

AviResult AviFileServiceImpl::StreamFormat(PAVISTREAM stream, AviStreamFormat* format)
{
    const ParsedStream* video = VideoOf(stream);
    if (video == nullptr || format == nullptr)
        return kAviErrBadHandle;
    format->compression = video->compression;
    format->index = IndexSourceOf(*video);
    format->cut = video->cut;
    format->keyFramesKnown = video->keyFramesKnown;
    return kAviOk;
}

AviResult AviFileServiceImpl::StreamSampleOffset(PAVISTREAM stream, long position, uint64_t* offset)
{
    const ParsedStream* video = VideoOf(stream);
    if (video == nullptr || offset == nullptr)
        return kAviErrBadHandle;
    if (position < 0)
        return kAviErrBadPosition;
    const auto frame = static_cast<size_t>(position);
    // Every frame has an offset only when offsets were kept; otherwise only frame 0 may have one,
    // from firstFrameOffset.
    if (frame < video->frameOffsets.size())
        *offset = video->frameOffsets[frame];
    else if (frame == 0 && video->firstFrameOffset)
        *offset = *video->firstFrameOffset;
    else
        return kAviErrBadPosition;
    return kAviOk;
}

AviResult AviFileServiceImpl::StreamSampleType(PAVISTREAM stream, long position, FrameTypeInfo* type)
{
    const ParsedStream* video = VideoOf(stream);
    if (video == nullptr || type == nullptr)
        return kAviErrBadHandle;
    const FrameTypes& types = video->frameTypes;
    // Types come only from a scan, so their count can fall short of the frame count, and positions
    // past it are reported as bad.
    if (position < 0 || static_cast<unsigned long>(position) >= types.Count())
        return kAviErrBadPosition;
    *type = types.At(static_cast<size_t>(position));
    return kAviOk;
}

long AviFileServiceImpl::StreamFindSample(PAVISTREAM stream, long position, long flags)
{
    const ParsedStream* video = VideoOf(stream);
    // Both flags must be set; any other combination returns -1.
    if (video == nullptr || (flags & (kFindKey | kFindPrev)) != (kFindKey | kFindPrev))
        return -1; // only the search the reader needs is supported
    const FrameIndex& frames = video->frames;
    if (position < 0 || frames.Count() == 0)
        return -1;
    // Positions past the end are answered as the last frame would be.
    const long last = static_cast<long>(std::min<size_t>(static_cast<size_t>(position), frames.Count() - 1));
    // A walk frame by frame looks at one frame a call; a jump back searches back.
    long key = -1;
    // When the last search ended at or before `last`, only the new frames are checked. For
    // example, with searched 10 and keyFound 8, a request for 12 checks frames 11 and 12 and keeps
    // 8 unless one of them is a key frame.
    if (stream->searched >= 0 && stream->searched <= last) {
        key = stream->keyFound;
        for (long f = stream->searched + 1; f <= last; ++f)
            if (frames.Key(static_cast<size_t>(f)))
                key = f;
    } else {
        // Otherwise the search goes backward from `last` and stops at the first key frame, which
        // can cost up to last + 1 checks.
        for (long f = last; f >= 0 && key < 0; --f)
            if (frames.Key(static_cast<size_t>(f)))
                key = f;
    }
    // The state is recorded even when no key frame was found, so the next forward call starts
    // after `last`.
    stream->searched = last;
    stream->keyFound = key;
    return key;
}

unsigned long AviFileServiceImpl::StreamRelease(PAVISTREAM stream)
{
    // An unknown handle deletes nothing; the result is 0 in every case.
    if (!Handles().Remove(stream))
        return 0;
    delete stream;
    return 0;
}

unsigned long AviFileServiceImpl::FileRelease(PAVIFILE file)
{
    if (!Handles().Remove(file))
        return 0;
    delete file;
    return 0;
}

IndexSource AviFileServiceImpl::StreamIndexSource(PAVISTREAM stream)
{
    const ParsedStream* video = VideoOf(stream);
    return video ? IndexSourceOf(*video) : IndexSource::None;
}

IAviFileService& DefaultAviFileService()
{
    static AviFileServiceImpl service;
    return service;
}

IAviFileService& FrameReadingAviFileService()
{
    // This second instance keeps every indexed frame's offset; both instances share the one handle
    // registry.
    static AviFileServiceImpl service(true);
    return service;
}
