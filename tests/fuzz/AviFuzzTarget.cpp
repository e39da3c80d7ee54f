// libFuzzer entry: any bytes are read as an AVI file by the readers' fuzz
// bodies (every stream, then the video) and then opened through the opener;
// when they open, every frame is walked as the report export walks it, the
// lines formatted and written to /dev/null. The bytes stay in memory, so no disk is touched.
#include "base/MemorySource.h"
#include "containers/avi/AviReader.h"
#include "platform/file/FileError.h"
#include "platform/file/ReportFile.h"
#include "report/FrameReport.h"
#include "tests/fuzz/EveryStreamFuzz.h"
#include "tests/fuzz/ReaderFuzz.h"
#include "video/OpenVideo.h"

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
    FuzzEveryStream(ReadAvi, data, size);
    FuzzReader(ReadAvi, data, size);
    const MemorySource source({data, size});
    const OpenedVideo opened = OpenVideo(source);
    if (!opened.stream)
        return 0;

    ReportFile report;
    if (!report.Open("/dev/null"))
        std::abort();
    const ReportSettings settings = SettingsFor(data, size);
    try {
        (void)FrameReport(report, *opened.stream).Write(settings);
    } catch (const FileError&) {
        std::abort(); // /dev/null takes everything: a write failure here is a fault
    }
    return 0;
}
