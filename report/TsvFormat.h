#pragma once

#include "report/ReportRows.h"
#include "report/ReportSettings.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <array>

// The tab-separated report: a fixed header line, then per row first frame,
// last frame, start and end as hh:mm:ss.hh, the bitrate in kbps (three
// decimals right-aligned in 14, "-" without a rate) and the size, the total or
// the average over the row's own frames, divided by the unit.
// The report's fixed header line, the same whatever the settings.
void WriteTsvHeader(TextOutput& out);

class TsvFormat final : public IRowSink {
public:
    TsvFormat(TextOutput& out, const TimeBase& timeBase, SizeUnit unit, SizeMode mode);

    void OnRow(const ReportRow& row) override;

private:
    TextOutput& m_out;
    TimeBase m_timeBase;
    uint32_t m_unitDivisor;
    SizeMode m_mode;
    std::array<char, 512> m_line;
};
