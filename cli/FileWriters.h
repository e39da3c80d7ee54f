#pragma once

#include "cli/CommandLine.h"
#include "platform/file/TextOutput.h"
#include "video/OpenVideo.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // `streams`: what the file declares of each of its streams.
    virtual FileOutcome File(const std::string& path, const IVideoStream& video,
                             const std::vector<VideoStreamInfo>& streams) = 0;
    // A file that has no stream of the kind asked, told by what it has; false
    // where this output has nothing to say of it.
    virtual bool StreamsOnly(const std::string&, const std::vector<VideoStreamInfo>&) { return false; }
    // Every stream of a file and the file as a whole (--stream all); only
    // the statistics write it.
    virtual FileOutcome WholeFile(const std::string&, const OpenedFile&) { return {}; }
    // After the last input (the end of a JSON array, for one).
    virtual void End() {}
};

// The writer the command line asks for, writing to `out`.
std::unique_ptr<FileWriter> MakeFileWriter(const CommandLine& line, TextOutput& out);
