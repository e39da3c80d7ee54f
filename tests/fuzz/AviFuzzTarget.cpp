// libFuzzer entry: any bytes are opened as an AVI file and, when they open,
// every frame is walked as the report export walks it, the lines formatted and
// written to /dev/null. The bytes go to a memory file, so no disk is touched.
#include "platform/file/FileError.h"
#include "platform/file/ReportFile.h"
#include "report/FrameReport.h"
#include "tests/fuzz/MemoryFile.h"
#include "video/AviStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// The settings follow the input's last byte, so grouping and averaging are
// explored too without a second input format.
ReportSettings SettingsFor(const uint8_t* data, size_t size)
{
    constexpr SizeUnit kUnits[] = {SizeUnit::Byte, SizeUnit::Kilo, SizeUnit::Mega};
    constexpr Grouping kGroupings[] = {{Grouping::Kind::Frames, 1},         {Grouping::Kind::Frames, 3},
                                       {Grouping::Kind::Frames, 25},        {Grouping::Kind::Frames, 0x7FFFFFFF},
                                       {Grouping::Kind::Seconds, 1, 5, 10}, {Grouping::Kind::Gop}};
    constexpr uint8_t kAverageBit = 0x80;
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    ReportSettings settings;
    settings.unit = kUnits[pick % std::size(kUnits)];
    settings.grouping = kGroupings[pick / std::size(kUnits) % std::size(kGroupings)];
    settings.mode = (pick & kAverageBit) != 0 ? SizeMode::Average : SizeMode::Total;
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile memoryFile;
    const std::string& path = memoryFile.Fill(data, size);

    CAviStream avi;
    if (!avi.Open(path.c_str()))
        return 0;
    // The picture size and rate come from headers alone; asking must not trip.
    (void)avi.GetWidth();
    (void)avi.GetHeight();
    (void)avi.GetFrameRate();

    ReportFile report;
    if (!report.Open("/dev/null"))
        std::abort();
    const ReportSettings settings = SettingsFor(data, size);
    try {
        (void)FrameReport(report, avi).Write(settings);
    } catch (const FileError&) {
        std::abort(); // /dev/null takes everything: a write failure here is a fault
    }
    return 0;
}
