#pragma once

#include "containers/avi/AviFileService.h"
#include "video/FrameTypes.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <string>

using LONG = int32_t;

// One frame of the video stream, as GetFrameInfo reports it.
struct FRAMEINFO {
    LONG lFrame; // the frame number asked for
    LONG lBytes; // size in bytes of the frame's data
    bool bKeyFrame; // the frame is a key frame
};

// The first video stream of one AVI file. Every answer comes from the file
// service, which answers from what the AVI reader read of the file; no frame
// data is ever read. Failures are results, never messages. As a video stream,
// one tick is one frame: frame k starts at tick k.
class CAviStream : public IVideoStream {
public:
    CAviStream();
    // readFrameTypes: read each frame's first bytes for its type (the
    // service must keep the frames' offsets: FrameReadingAviFileService).
    // typingProgress: told how far the typing of each Open is; see OpenVideo.
    explicit CAviStream(IAviFileService& service, bool readFrameTypes = false, ReadProgress typingProgress = {});
    CAviStream(const CAviStream&) = delete;
    CAviStream& operator=(const CAviStream&) = delete;
    virtual ~CAviStream();

    // videoStream: the N-th video stream of the file, 0 for the first.
    bool Open(const char* path, long videoStream = 0);
    void Close();
    bool IsOpen() const;
    // Why the last Open failed, or nothing after one that succeeded and before any.
    const OpenFailure& GetOpenError() const { return m_openError; }

    // Asks the service anew at every call; callers ask only while open.
    LONG GetLength() const;
    // These three answer from the information of the last stream opened, also
    // after Close or a failed Open; before the first Open they are meaningless.
    double GetFrameRate() const;
    int GetWidth() const;
    int GetHeight() const;
    // dwRate and dwScale of the stream information, as they are.
    TimeBase GetTimeBase() const;

    bool GetFrameInfo(LONG frame, FRAMEINFO& info) const;

    // The stream as the report reads it. Info asks the length and the format
    // anew; while closed it gives no frames.
    VideoStreamInfo Info() const override;
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override;
    uint64_t FrameStart(uint32_t frame) const override;
    // Where the last of `length` frames ends: for AVI one tick a frame, so
    // the service is not asked again.
    uint64_t EndOf(LONG length) const;

private:
    void LearnFrameTypes(const AviStreamFormat& format);
    FrameType TypeOf(uint32_t frame) const;
    // What frame 0's sequence parameter set declares of the stream's limits.
    void LearnDeclaredLimits(const AviStreamFormat& format);
    Codec CodecOfStream(const AviStreamFormat& format) const;

    PAVISTREAM m_pStream = nullptr;
    PAVIFILE m_pFile = nullptr;
    AviStreamInfo m_info{};
    std::string m_strPath;
    IAviFileService& m_service;
    bool m_readFrameTypes;
    ReadProgress m_typingProgress;
    // The frames' types, read where asked from an indexed file; a scanned
    // file's the service keeps.
    FrameTypes m_types;
    DeclaredLimits m_limits;
    OpenFailure m_openError;
};
