/*
 * Writes report rows as CSV lines to a TextOutput. WriteHeader emits the column names, and
 * BeginFile sets each file's state: file field, key-frame knowledge, decimals and buffer. OnRow
 * then builds every line from that state, so BeginFile has to come before a file's rows, and
 * OnRow's columns follow the header's order.
 */
#include "report/CsvFormat.h"

#include "report/Utf8Text.h"

#include <charconv>

namespace {

constexpr std::string_view kColumns =
    "first_frame,last_frame,start_s,end_s,kbps,bytes,average_bytes,key_frames,empty_frames";
constexpr std::string_view kBufferColumn = ",vbv_fullness_pct";

void AppendNumber(std::string& line, uint64_t value)
{
    char digits[kMaxWideDigits];
    // to_chars writes no terminator; append takes the digits up to the returned end.
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

} // namespace

CsvFormat::CsvFormat(TextOutput& out, bool withFileColumn, TypeColumns types, bool withBufferColumn)
    : m_out(out), m_withFileColumn(withFileColumn), m_types(types), m_withBufferColumn(withBufferColumn)
{
}

void CsvFormat::WriteHeader()
{
    if (m_withFileColumn)
        m_out.Write("file,");
    m_out.Write(kColumns);
    if (m_types == TypeColumns::FrameType)
        m_out.Write(",frame_type");
    else if (m_types == TypeColumns::Counts)
        m_out.Write(",i_frames,p_frames,b_frames");
    // The buffer column's name is written whenever the format has one, even when a file later
    // passes no buffer.
    m_out.Write(m_withBufferColumn ? std::string(kBufferColumn) + "\n" : "\n");
}

void CsvFormat::BeginFile(std::string_view path, const VideoStreamInfo& info, const BufferModel* buffer)
{
    m_buffer = buffer;
    m_keyFramesKnown = info.keyFramesKnown;
    m_decimals = RowDecimals(info.timeBase);
    // It is cleared first, so a format without the file column never carries the previous file's
    // path.
    m_fileField.clear();
    if (!m_withFileColumn)
        return;
    // The path field and its comma are built once per file and copied to the head of every row's
    // line.
    AppendCsvField(m_fileField, path);
    m_fileField += ',';
}

void CsvFormat::OnRow(const ReportRow& row)
{
    // Format fills the text fields startSeconds, endSeconds, kbps and averageBytes for this row
    // before they are copied in.
    m_decimals.Format(row);
    m_line = m_fileField;
    AppendNumber(m_line, row.firstFrame);
    m_line += ',';
    AppendNumber(m_line, row.lastFrame);
    m_line += ',';
    m_line += m_decimals.startSeconds;
    m_line += ',';
    m_line += m_decimals.endSeconds;
    m_line += ',';
    m_line += m_decimals.kbps;
    m_line += ',';
    AppendNumber(m_line, row.bytes);
    m_line += ',';
    m_line += m_decimals.averageBytes;
    m_line += ',';
    // Unknown key frames leave the field empty, not 0, so every line keeps the header's column
    // count.
    if (m_keyFramesKnown)
        AppendNumber(m_line, row.keyFrames);
    m_line += ',';
    AppendNumber(m_line, row.emptyFrames);
    if (m_types == TypeColumns::FrameType) {
        m_line += ',';
        m_line += FrameTypeLetter(row.OnlyFrameType());
    } else if (m_types == TypeColumns::Counts) {
        for (const uint32_t count : {row.iFrames, row.pFrames, row.bFrames}) {
            m_line += ',';
            AppendNumber(m_line, count);
        }
    }
    if (m_withBufferColumn) {
        m_line += ',';
        // Without a buffer for this file the field stays empty; with one it holds the buffer's
        // current fullness.
        if (m_buffer)
            AppendBufferPercent(m_line, *m_buffer);
    }
    m_line += '\n';
    m_out.Write(m_line);
}
