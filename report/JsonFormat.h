#pragma once

#include "report/ReportRows.h"
#include "report/RowDecimals.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <string>
#include <string_view>

// The report as JSON (UTF-8, LF): per file one object
// {"file": …, "info": {…}, "groups": [{…}, …]} whose groups carry the CSV
// columns' names, numbers as numbers, null where a figure needs a rate. With
// several files the objects form an array. Written as rows arrive.
class JsonFormat final : public IRowSink {
public:
    // types: the CSV's frame-type columns, as members.
    JsonFormat(TextOutput& out, bool severalFiles, TypeColumns types = TypeColumns::None)
        : m_out(out), m_severalFiles(severalFiles), m_types(types)
    {
    }

    void BeginFile(std::string_view path, const VideoStreamInfo& info);
    void OnRow(const ReportRow& row) override;
    void EndFile();
    // Closes the array of several files; call once after the last file.
    void Finish();

private:
    TextOutput& m_out;
    bool m_severalFiles;
    TypeColumns m_types;
    size_t m_files = 0;
    bool m_firstRow = true;
    RowDecimals m_decimals{TimeBase{}};
    std::string m_text;
};
