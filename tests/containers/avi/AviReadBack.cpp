/*
 * Reads one video stream of an AVI file through the default AVI file service and records what it
 * reports: open and stream results, stream info, length, index source, and each sample's size and
 * key flag. The file is opened, its stream fetched and queried, then the stream and file are
 * released in that order. Each read, failed or not, ends by opening the same file with OpenVideo
 * and checking it succeeds or fails alike with the same frames.
 */
#include "tests/containers/avi/AviReadBack.h"

#include "base/FileReader.h"
#include "containers/avi/AviReader.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
AviFileServiceImpl& Service()
{
    return static_cast<AviFileServiceImpl&>(DefaultAviFileService());
}

// The neutral model the opener gives must say what the service says: the
// same file opens or fails alike, with the same frames.
void ExpectOpenerAgrees(const std::filesystem::path& file, long videoIndex, const ReadBack& service)
{
    FileReader reader;
    if (reader.Open(file.c_str()) != OpenError::None)
        return; // files the tests cannot read (permissions) are the service's to judge
    const OpenedVideo opened = OpenVideo(reader, static_cast<uint32_t>(videoIndex));
    const bool serviceOpened = service.openResult == kAviOk && service.streamResult == kAviOk;
    ASSERT_EQ(opened.stream != nullptr, serviceOpened) << file;
    if (!opened.stream) {
        // The open error is compared when the file failed to open, else the stream error.
        EXPECT_EQ(opened.failure.error, OpenErrorOf(service.openResult != kAviOk ? service.openResult
                                                                                 : service.streamResult))
            << file;
        return;
    }
    const VideoStreamInfo info = opened.stream->Info();
    ASSERT_EQ(info.frameCount, static_cast<uint32_t>(service.length)) << file;
    // Bounded by both counts, since the sample loop in ReadVideoStream can stop early.
    for (uint32_t f = 0; f < info.frameCount && f < service.frames.size(); ++f) {
        VideoFrame frame;
        // ASSERT failures return only from this helper; ReadVideoStream still returns its record.
        ASSERT_TRUE(opened.stream->ReadFrame(f, frame));
        EXPECT_EQ((FrameRecipe{frame.bytes, frame.key}), service.frames[f]) << file << " frame " << f;
    }
}
} // namespace

ReadBack ReadVideoStream(const std::filesystem::path& file, long videoIndex)
{
    ReadBack r;
    AviFileServiceImpl& service = Service();
    PAVIFILE f = nullptr;
    r.openResult = service.FileOpen(&f, file.c_str());
    if (r.openResult != kAviOk) {
        ExpectOpenerAgrees(file, videoIndex, r);
        return r;
    }
    PAVISTREAM s = nullptr;
    r.streamResult = service.FileGetStream(f, &s, kStreamTypeVideo, videoIndex);
    if (r.streamResult == kAviOk) {
        service.StreamInfo(s, &r.info, sizeof r.info);
        r.length = service.StreamLength(s);
        r.source = service.StreamIndexSource(s);
        for (long p = 0; p < r.length; ++p) {
            long bytes = -1;
            // A failed size query ends the list, so frames can be shorter than length.
            if (service.StreamSampleSize(s, p, &bytes) != kAviOk)
                break;
            // Searching back for a key sample from p returns p only when p itself is key.
            bool key = service.StreamFindSample(s, p, kFindKey | kFindPrev) == p;
            r.frames.push_back({static_cast<uint32_t>(bytes), key});
        }
        service.StreamRelease(s);
    }
    service.FileRelease(f);
    ExpectOpenerAgrees(file, videoIndex, r);
    return r;
}

bool operator==(const FrameRecipe& a, const FrameRecipe& b)
{
    return a.size == b.size && a.key == b.key;
}

// Lets gtest print a recipe as {size} or {size, key}.
void PrintTo(const FrameRecipe& f, std::ostream* os)
{
    *os << "{" << f.size << (f.key ? ", key}" : "}");
}
