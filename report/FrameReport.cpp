#include "report/FrameReport.h"

#include "platform/file/ReportFile.h"
#include "report/TsvFormat.h"

FrameReport::FrameReport(ReportFile& file, const CAviStream& avi) : m_file(file), m_avi(avi)
{
    // The header, then the count: the order the window has always taken
    // them in, before it reads its settings. The count is asked once.
    WriteTsvHeader(m_file.Text());
    m_info.timeBase = m_avi.GetTimeBase();
    // A negative count from the reader means there is nothing to export.
    const LONG length = m_avi.GetLength();
    m_info.frameCount = length > 0 ? static_cast<uint32_t>(length) : 0;
    m_info.endTicks = m_avi.EndOf(length);
}

ExportOutcome FrameReport::Write(const ReportSettings& settings)
{
    TsvFormat tsv(m_file.Text(), m_info.timeBase, settings.unit, settings.mode);
    WalkResult result = WalkResult::Completed;
    try {
        result = WalkRows(m_avi, m_info, settings.grouping, tsv);
    } catch (const FileError& failure) {
        m_file.Close();
        return {ExportResult::PassFailed, failure};
    }
    m_file.Close();
    return {result == WalkResult::Completed ? ExportResult::Completed : ExportResult::ReadFailed, std::nullopt};
}
