#include "report/FrameReport.h"

#include "platform/file/ReportFile.h"
#include "report/TsvFormat.h"

FrameReport::FrameReport(ReportFile& file, const IVideoStream& stream) : m_file(file), m_stream(stream)
{
    // The header, then the count: the order the window has always taken
    // them in, before it reads its settings. The count is asked once.
    WriteTsvHeader(m_file.Text());
    m_info = m_stream.Info();
}

ExportOutcome FrameReport::Write(const ReportSettings& settings)
{
    TsvFormat tsv(m_file.Text(), m_info.timeBase, settings.unit, settings.mode);
    WalkResult result = WalkResult::Completed;
    try {
        result = WalkRows(m_stream, m_info, settings.grouping, tsv);
    } catch (const FileError& failure) {
        m_file.Close();
        return {ExportResult::PassFailed, failure};
    }
    m_file.Close();
    return {result == WalkResult::Completed ? ExportResult::Completed : ExportResult::ReadFailed, std::nullopt};
}
