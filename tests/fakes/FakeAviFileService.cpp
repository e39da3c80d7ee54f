/*
 * Fakes the AVI file service in memory. Each call appends one line naming the call and its
 * arguments to calls, then answers from the public fields a test set beforehand. FileOpen and
 * FileGetStream hand out the addresses of private tag members as handles, and later calls only log
 * whether a handle is null.
 */
#include "FakeAviFileService.h"

#include <algorithm>
#include <cstring>

namespace {

// Logs a handle as the given tag or as "null", so the log shows whether the caller passed on the
// handle it was given.
template <typename T>
std::string Name(T* handle, const char* tag)
{
    return handle ? tag : "null";
}

} // namespace

AviStreamInfo FakeAviFileService::InfoWith(uint32_t rate, uint32_t scale, AviRect frame)
{
    AviStreamInfo result{};
    result.fccType = kStreamTypeVideo;
    result.dwRate = rate;
    result.dwScale = scale;
    result.rcFrame = frame;
    return result;
}

AviResult FakeAviFileService::FileOpen(PAVIFILE* file, const char* path)
{
    calls.push_back(std::string("FileOpen ") + path);
    if (failOpen)
        return openFailure;
    *file = reinterpret_cast<PAVIFILE>(&m_fileTag);
    return kAviOk;
}

AviResult FakeAviFileService::FileGetStream(PAVIFILE file, PAVISTREAM* stream, uint32_t fccType, long index)
{
    calls.push_back("FileGetStream " + Name(file, "file") + " " +
                    std::string(reinterpret_cast<const char*>(&fccType), 4) + " " + std::to_string(index));
    if (!hasVideo || fccType != kStreamTypeVideo || index != 0)
        return kAviErrNoStream;
    *stream = reinterpret_cast<PAVISTREAM>(&m_streamTag);
    return kAviOk;
}

AviResult FakeAviFileService::StreamInfo(PAVISTREAM stream, AviStreamInfo* out, long size)
{
    calls.push_back("StreamInfo " + Name(stream, "stream") + " " + std::to_string(size));
    // Copies no more than sizeof info, so a smaller size gets a prefix: size 8 copies only the
    // first 8 bytes.
    std::memcpy(out, &info, static_cast<size_t>(std::min<long>(size, sizeof info)));
    return kAviOk;
}

long FakeAviFileService::StreamLength(PAVISTREAM stream)
{
    calls.push_back("StreamLength " + Name(stream, "stream"));
    // With length unset, three frames report 3.
    return length.value_or(static_cast<long>(frames.size()));
}

AviResult FakeAviFileService::StreamSampleSize(PAVISTREAM, long position, long* bytes)
{
    calls.push_back("StreamSampleSize " + std::to_string(position));
    // The default failSizeAt of -1 adds nothing, because a negative position already fails.
    if (position == failSizeAt || position < 0 || position >= static_cast<long>(frames.size()))
        return kAviErrBadPosition;
    *bytes = frames[static_cast<size_t>(position)].bytes;
    return kAviOk;
}

AviResult FakeAviFileService::StreamFormat(PAVISTREAM stream, AviStreamFormat* out)
{
    calls.push_back("StreamFormat " + Name(stream, "stream"));
    *out = format;
    return kAviOk;
}

long FakeAviFileService::StreamFindSample(PAVISTREAM, long position, long flags)
{
    calls.push_back("StreamFindSample " + std::to_string(position) + " " + std::to_string(flags));
    // Walks back from position to the nearest key frame, which must lie inside frames. With keys
    // at 0 and 4, position 6 gives 4. With no key frame it gives -1. The flags are only logged.
    for (long i = position; i >= 0; --i)
        if (frames[static_cast<size_t>(i)].key)
            return i;
    return -1;
}

unsigned long FakeAviFileService::StreamRelease(PAVISTREAM stream)
{
    calls.push_back("StreamRelease " + Name(stream, "stream"));
    return 0;
}

unsigned long FakeAviFileService::FileRelease(PAVIFILE file)
{
    calls.push_back("FileRelease " + Name(file, "file"));
    return 0;
}
