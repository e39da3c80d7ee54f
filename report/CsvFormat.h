#pragma once

#include "report/BufferModel.h"
#include "report/ReportRows.h"
#include "report/RowDecimals.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <string>
#include <string_view>

// Comma-separated rows in UTF-8 with LF line ends: a header, then per row
// first_frame, last_frame, start_s and end_s (six decimals), kbps (three),
// bytes, average_bytes (three), key_frames, empty_frames. Decimals are rounded
// half away from zero; the columns that need a rate are empty without one, and
// key_frames where nothing tells the key frames.
// With several files, a first column `file` names each row's file. With
// frame types, then columns frame_type (rows of one frame) or i_frames,
// p_frames, b_frames (rows of groups); with a buffer column, a last
// `vbv_fullness_pct` (three decimals) gives the buffer's fullness after the
// row's frame, empty where the file has no buffer.
class CsvFormat final : public IRowSink {
public:
    CsvFormat(TextOutput& out, bool withFileColumn, TypeColumns types = TypeColumns::None,
              bool withBufferColumn = false);

    void WriteHeader();
    // The file whose rows follow; `buffer`, which sees each frame before its
    // row, fills the buffer column.
    void BeginFile(std::string_view path, const VideoStreamInfo& info, const BufferModel* buffer = nullptr);
    void OnRow(const ReportRow& row) override;

private:
    TextOutput& m_out;
    bool m_withFileColumn;
    TypeColumns m_types;
    bool m_withBufferColumn;
    const BufferModel* m_buffer = nullptr;
    bool m_keyFramesKnown = true;
    std::string m_fileField; // the file column, comma included
    RowDecimals m_decimals{TimeBase{}};
    std::string m_line;
};
