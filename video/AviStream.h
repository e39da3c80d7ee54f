#pragma once

#include "containers/avi/AviFileService.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <string>

using LONG = int32_t;

// One frame of the video stream, as GetFrameInfo reports it.
struct FRAMEINFO {
    LONG lFrame;    // the frame number asked for
    LONG lBytes;    // size in bytes of the frame's data
    bool bKeyFrame; // the frame is a key frame
};

// The first video stream of one AVI file. Every answer comes from the file
// service; no frame data is ever read. Failures are results, never messages.
// As a video stream, one tick is one frame: frame k starts at tick k.
class CAviStream : public IVideoStream {
public:
    CAviStream();
    explicit CAviStream(IAviFileService& service);
    CAviStream(const CAviStream&) = delete;
    CAviStream& operator=(const CAviStream&) = delete;
    virtual ~CAviStream();

    bool Open(const char* path);
    void Close();
    bool IsOpen() const;
    // Why the last Open failed (kAviErrNotFound, kAviErrNoStream, ...), or
    // kAviOk after one that succeeded and before any.
    AviResult GetOpenError() const { return m_openError; }

    // Asks the service anew at every call; callers ask only while open.
    LONG GetLength() const;
    // These three answer from the information of the last stream opened, also
    // after Close or a failed Open; before the first Open they are meaningless.
    double GetFrameRate() const;
    int GetWidth() const;
    int GetHeight() const;
    // dwRate and dwScale of the stream information, as they are.
    TimeBase GetTimeBase() const { return {m_info.dwRate, m_info.dwScale}; }

    bool GetFrameInfo(LONG frame, FRAMEINFO& info) const;

    // The stream as the report reads it. Info asks the length and the format
    // anew; while closed it gives no frames.
    VideoStreamInfo Info() const override;
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override;
    uint64_t FrameStart(uint32_t frame) const override { return frame; }

private:
    PAVISTREAM m_pStream = nullptr;
    PAVIFILE m_pFile = nullptr;
    AviStreamInfo m_info{};
    std::string m_strPath;
    IAviFileService& m_service;
    AviResult m_openError = kAviOk;
};
