#include "report/FrameReport.h"

#include "platform/file/FileException.h"
#include "platform/file/StdioFile.h"
#include "report/ReportRows.h"
#include "report/TextOutput.h"
#include "report/TsvFormat.h"

ExportOutcome ExportFrameReport(CStdioFile& file, const CAviStream& avi,
                                const std::function<ReportSettings()>& readSettings)
{
    StdioFileOutput output(file);
    // The header, the count, then the settings: the order the window has
    // always read them in. The count is asked once.
    WriteTsvHeader(output);
    const TimeBase timeBase = avi.GetTimeBase();
    VideoStreamInfo info;
    // A negative count from the reader means there is nothing to export.
    const LONG length = avi.GetLength();
    info.frameCount = length > 0 ? static_cast<uint32_t>(length) : 0;
    info.endTicks = avi.EndOf(length);
    info.timeBase = timeBase;
    const ReportSettings settings = readSettings();
    TsvFormat tsv(output, timeBase, settings.unit, settings.mode);

    WalkResult result = WalkResult::Completed;
    try {
        result = WalkRows(avi, info, settings.grouping, tsv);
    } catch (const CException& error) {
        file.Close();
        return {ExportResult::PassFailed, error.GetErrorMessage()};
    }
    file.Close();
    return {result == WalkResult::Completed ? ExportResult::Completed : ExportResult::ReadFailed, {}};
}
