#pragma once

#include "cli/CommandLine.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>
#include <string>

enum class FileResult {
    Written,
    ReadFailed, // `frame` could not be read; what came before it was written
    NoFrameRate, // grouping by time asked of a stream without a rate; nothing written
    NoKeyFrames, // grouping by GOP asked of a stream whose key frames are unknown; nothing written
};

struct FileOutcome {
    FileResult result = FileResult::Written;
    uint32_t frame = 0;
};

// What the command line's output makes of each input: the report in one of
// its formats, the statistics or the information. Writes raise the output's
// own error.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual FileOutcome File(const std::string& path, const IVideoStream& video) = 0;
    // After the last input (the end of a JSON array, for one).
    virtual void End() {}
};

// The writer the command line asks for, writing to `out`.
std::unique_ptr<FileWriter> MakeFileWriter(const CommandLine& line, TextOutput& out);
