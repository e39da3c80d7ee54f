#pragma once

#include "containers/avi/AviFileService.h"
#include "containers/avi/AviIndexLoader.h"

// The AVI file service over real files: FileOpen reads the headers and the
// index, and every later answer comes from memory. Handles are checked against
// the live ones, so a stale or doubly released handle is an error, not a crash.
class AviFileServiceImpl final : public IAviFileService {
public:
    // keepOffsets: indexed streams keep their frames' offsets too, for a
    // reader that reads the frames' first bytes.
    explicit AviFileServiceImpl(bool keepOffsets = false) : m_keepOffsets(keepOffsets) {}

    AviResult FileOpen(PAVIFILE* file, const char* path) override;
    AviResult FileGetStream(PAVIFILE file, PAVISTREAM* stream, uint32_t fccType, long index) override;
    AviResult StreamInfo(PAVISTREAM stream, AviStreamInfo* info, long size) override;
    long StreamLength(PAVISTREAM stream) override;
    AviResult StreamSampleSize(PAVISTREAM stream, long position, long* bytes) override;
    AviResult StreamFormat(PAVISTREAM stream, AviStreamFormat* format) override;
    AviResult StreamSampleOffset(PAVISTREAM stream, long position, uint64_t* offset) override;
    AviResult StreamSampleType(PAVISTREAM stream, long position, FrameTypeInfo* type) override;
    long StreamFindSample(PAVISTREAM stream, long position, long flags) override;
    unsigned long StreamRelease(PAVISTREAM stream) override;
    unsigned long FileRelease(PAVIFILE file) override;

    // Which source gave the stream its frames; for tests and diagnostics.
    IndexSource StreamIndexSource(PAVISTREAM stream);

private:
    bool m_keepOffsets;
};
