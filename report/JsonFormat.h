#pragma once

#include "report/BufferModel.h"
#include "report/ReportRows.h"
#include "report/RowDecimals.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <string>
#include <string_view>

// The report as JSON (UTF-8, LF): per file one object
// {"file": …, "info": {…}, "groups": [{…}, …]} whose groups carry the CSV
// columns' names, numbers as numbers, null where a figure needs a rate and
// key_frames null where nothing tells the key frames. With
// several files the objects form an array. Written as rows arrive. With a
// buffer member, each group ends with "vbv_fullness_pct", the buffer's
// fullness after its frame (null where the file has no buffer).
class JsonFormat final : public IRowSink {
public:
    // types: the CSV's frame-type columns, as members; withBufferMember: the
    // CSV's buffer column.
    JsonFormat(TextOutput& out, bool severalFiles, TypeColumns types = TypeColumns::None, bool withBufferMember = false)
        : m_out(out), m_severalFiles(severalFiles), m_types(types), m_withBufferMember(withBufferMember)
    {
    }

    // `buffer`, which sees each frame before its group, fills the buffer member.
    void BeginFile(std::string_view path, const VideoStreamInfo& info, const BufferModel* buffer = nullptr);
    void OnRow(const ReportRow& row) override;
    void EndFile();
    // Closes the array of several files; call once after the last file.
    void Finish();

private:
    TextOutput& m_out;
    bool m_severalFiles;
    TypeColumns m_types;
    bool m_withBufferMember;
    const BufferModel* m_buffer = nullptr;
    bool m_keyFramesKnown = true;
    size_t m_files = 0;
    bool m_firstRow = true;
    RowDecimals m_decimals{TimeBase{}};
    std::string m_text;
};
