/*
 * Writes the JSON report as rows arrive. BeginFile opens a file's object with its path and an info
 * object written through NameValueFormat, OnRow appends one compact group per row, EndFile closes
 * the groups array and the object, and Finish closes the outer array when there are several files.
 * Calls must come in that order, since m_files and m_firstRow decide where commas and brackets go;
 * m_text is reused as the scratch text of each write.
 */
#include "report/JsonFormat.h"

#include "report/NameValueFormat.h"
#include "report/Utf8Text.h"

#include <charconv>

namespace {

void AppendMember(std::string& text, std::string_view name, uint64_t value)
{
    // Any uint64_t has at most 20 digits, so this room is never exhausted.
    char digits[kMaxWideDigits];
    text += name;
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A figure without a value is null.
void AppendMember(std::string& text, std::string_view name, std::string_view decimal)
{
    text += name;
    text += decimal.empty() ? "null" : decimal;
}

} // namespace

void JsonFormat::BeginFile(std::string_view path, const VideoStreamInfo& info, const BufferModel* buffer)
{
    m_buffer = buffer;
    m_keyFramesKnown = info.keyFramesKnown;
    m_text.clear();
    // With several files, the first object opens the array and each later one is preceded by a
    // comma; m_files counts the objects begun so far.
    if (m_severalFiles)
        m_text += m_files == 0 ? "[\n" : ",\n";
    ++m_files;
    m_text += "{\"file\": ";
    AppendJsonString(m_text, path);
    m_text += ", \"info\": ";
    m_out.Write(m_text);
    NameValueFormat infoObject(m_out, NameValueFormat::Style::Json);
    infoObject.Begin();
    WriteInfo(infoObject, info);
    infoObject.End();
    m_out.Write(", \"groups\": [");
    // This file's rows are rounded in its own time base, and resetting m_firstRow lets the first
    // group follow "[" without a comma.
    m_decimals = RowDecimals(info.timeBase);
    m_firstRow = true;
}

void JsonFormat::OnRow(const ReportRow& row)
{
    m_decimals.Format(row);
    m_text = m_firstRow ? "\n" : ",\n";
    m_firstRow = false;
    // Compact: a group is written a million times in a long stream.
    AppendMember(m_text, "{\"first_frame\":", row.firstFrame);
    AppendMember(m_text, ",\"last_frame\":", row.lastFrame);
    AppendMember(m_text, ",\"start_s\":", m_decimals.startSeconds);
    AppendMember(m_text, ",\"end_s\":", m_decimals.endSeconds);
    AppendMember(m_text, ",\"kbps\":", m_decimals.kbps);
    AppendMember(m_text, ",\"bytes\":", row.bytes);
    AppendMember(m_text, ",\"average_bytes\":", m_decimals.averageBytes);
    if (m_keyFramesKnown)
        AppendMember(m_text, ",\"key_frames\":", row.keyFrames);
    else
        AppendMember(m_text, ",\"key_frames\":", std::string_view());
    AppendMember(m_text, ",\"empty_frames\":", row.emptyFrames);
    if (m_types == TypeColumns::FrameType) {
        const std::string_view letter = FrameTypeLetter(row.OnlyFrameType());
        m_text += ",\"frame_type\":";
        // A row without a single frame type gets null instead of a quoted letter.
        m_text += letter.empty() ? std::string("null") : "\"" + std::string(letter) + "\"";
    } else if (m_types == TypeColumns::Counts) {
        AppendMember(m_text, ",\"i_frames\":", row.iFrames);
        AppendMember(m_text, ",\"p_frames\":", row.pFrames);
        AppendMember(m_text, ",\"b_frames\":", row.bFrames);
    }
    if (m_withBufferMember) {
        m_text += ",\"vbv_fullness_pct\":";
        if (m_buffer)
            AppendBufferPercent(m_text, *m_buffer);
        else
            m_text += "null";
    }
    m_text += '}';
    m_out.Write(m_text);
}

void JsonFormat::EndFile()
{
    // An empty groups array closes as "[]" with no line break inside it.
    m_out.Write(m_firstRow ? "]}" : "\n]}");
    if (!m_severalFiles)
        m_out.Write("\n");
}

void JsonFormat::Finish()
{
    // Zero files still gives a valid empty array.
    if (m_severalFiles)
        m_out.Write(m_files == 0 ? "[]\n" : "\n]\n");
}
