#include "report/JsonFormat.h"

#include "report/NameValueFormat.h"
#include "report/RowNumbers.h"
#include "report/Utf8Text.h"

#include <charconv>

namespace {

void AppendMember(std::string& text, std::string_view name, uint64_t value)
{
    char digits[kMaxWideDigits];
    text += name;
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendMember(std::string& text, std::string_view name, const std::optional<Fraction>& value, unsigned decimals)
{
    text += name;
    if (!value) {
        text += "null";
        return;
    }
    char digits[kMaxRoundedChars];
    text.append(digits, AppendRounded(digits, *value, decimals));
}

} // namespace

void JsonFormat::BeginFile(std::string_view path, const VideoStreamInfo& info)
{
    m_text.clear();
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
    m_timeBase = info.timeBase;
    m_firstRow = true;
}

void JsonFormat::OnRow(const ReportRow& row)
{
    const RowNumbers numbers = NumbersOf(row, m_timeBase);
    m_text = m_firstRow ? "\n" : ",\n";
    m_firstRow = false;
    AppendMember(m_text, "{\"first_frame\": ", row.firstFrame);
    AppendMember(m_text, ", \"last_frame\": ", row.lastFrame);
    AppendMember(m_text, ", \"start_s\": ", numbers.startSeconds, kSecondsDecimals);
    AppendMember(m_text, ", \"end_s\": ", numbers.endSeconds, kSecondsDecimals);
    AppendMember(m_text, ", \"kbps\": ", numbers.kbps, kKbpsDecimals);
    AppendMember(m_text, ", \"bytes\": ", row.bytes);
    AppendMember(m_text, ", \"average_bytes\": ", numbers.averageBytes, kAverageDecimals);
    AppendMember(m_text, ", \"key_frames\": ", row.keyFrames);
    AppendMember(m_text, ", \"empty_frames\": ", row.emptyFrames);
    m_text += '}';
    m_out.Write(m_text);
}

void JsonFormat::EndFile()
{
    m_out.Write(m_firstRow ? "]}" : "\n]}");
    if (!m_severalFiles)
        m_out.Write("\n");
}

void JsonFormat::Finish()
{
    if (m_severalFiles)
        m_out.Write(m_files == 0 ? "[]\n" : "\n]\n");
}
