#pragma once

#include "platform/file/FileError.h"
#include "report/ReportSettings.h"
#include "report/ReportRows.h"
#include "video/VideoStream.h"

#include <optional>

class ReportFile;

enum class ExportResult {
    Completed, // every line written and the file closed
    ReadFailed, // a frame could not be read; the file holds the lines before it
    PassFailed, // a write failed during the pass; `failure` says why
};

struct ExportOutcome {
    ExportResult result;
    std::optional<FileError> failure;
};

// The tab-separated report of `stream` into `file` (open and empty), in the two steps the window takes: the header and
// the frame count first, then, with the settings the window reads after those, a line per group of frames.
class FrameReport {
public:
    // Writes the header and asks the count. A FileError from the header leaves here.
    FrameReport(ReportFile& file, const IVideoStream& stream);

    // The lines. The file is closed before this returns on every path that
    // returns; a FileError from the final close leaves this function (the
    // file object's destructor then closes the file).
    ExportOutcome Write(const ReportSettings& settings);

private:
    ReportFile& m_file;
    const IVideoStream& m_stream;
    VideoStreamInfo m_info;
};
