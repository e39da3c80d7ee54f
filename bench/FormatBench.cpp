// The formats over a 1,000,000-frame stream held in memory, one row per frame
// (N = 1) and per 25 frames, written to /dev/null: the tab-separated report
// through the window's text file, CSV, JSON and the statistics through the
// command line's output, and the --vbv buffer check; beside them the walk alone. Items are frames, so the
// rates compare directly.
#include "report/BitrateWindow.h"
#include "report/BufferModel.h"
#include "report/CsvFormat.h"
#include "report/JsonFormat.h"
#include "report/NameValueFormat.h"
#include "report/StreamStatistics.h"
#include "platform/file/FileOutput.h"
#include "platform/file/ReportFile.h"
#include "report/TsvFormat.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFormatFrames = 1'000'000;
constexpr uint32_t kKeyInterval = 12;
constexpr const char* kDiscard = "/dev/null";

// Sizes spread like a real stream's, key frames larger, every 97th frame empty;
// nothing is stored, so the stream costs no memory.
class SyntheticStream final : public IVideoStream {
public:
    VideoStreamInfo Info() const override
    {
        VideoStreamInfo info;
        info.frameCount = kFormatFrames;
        info.endTicks = kFormatFrames;
        info.timeBase = {30000, 1001};
        info.nominalRate = {30000, 1001};
        info.headerFrames = kFormatFrames;
        return info;
    }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override
    {
        constexpr uint32_t kEmptyEvery = 97;
        const bool key = frame % kKeyInterval == 0;
        out.key = key;
        out.bytes = frame % kEmptyEvery == 1 ? 0 : (key ? 40000 : 900) + frame * 7919 % 9000;
        return true;
    }
    uint64_t FrameStart(uint32_t frame) const override { return frame; }
};

struct NoRows : IRowSink {
    void OnRow(const ReportRow&) override {}
};

Grouping Every(int64_t n)
{
    return {Grouping::Kind::Frames, static_cast<uint32_t>(n)};
}

void Finish(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kFormatFrames);
}

void WalkOnly(benchmark::State& state)
{
    const SyntheticStream stream;
    NoRows rows;
    for (auto _ : state)
        WalkRows(stream, Every(state.range(0)), rows);
    Finish(state);
}

void Tsv(benchmark::State& state)
{
    const SyntheticStream stream;
    for (auto _ : state) {
        ReportFile file;
        if (!file.Open(kDiscard)) {
            state.SkipWithError("cannot open /dev/null");
            break;
        }
        TextOutput& out = file.Text();
        WriteTsvHeader(out);
        TsvFormat tsv(out, stream.Info().timeBase, SizeUnit::Byte, SizeMode::Total);
        WalkRows(stream, Every(state.range(0)), tsv);
        file.Close();
    }
    Finish(state);
}

// Runs `write` with the command line's output over /dev/null, opened anew
// each iteration.
template <typename Write>
void RawToDiscard(benchmark::State& state, Write write)
{
    for (auto _ : state) {
        const int fd = ::open(kDiscard, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open /dev/null");
            break;
        }
        FileOutput out(fd, kDiscard);
        write(out);
        out.Flush();
        ::close(fd);
    }
    Finish(state);
}

void Csv(benchmark::State& state)
{
    const SyntheticStream stream;
    RawToDiscard(state, [&](TextOutput& out) {
        CsvFormat csv(out, false);
        csv.WriteHeader();
        csv.BeginFile("bench.avi", stream.Info());
        WalkRows(stream, Every(state.range(0)), csv);
    });
}

void Json(benchmark::State& state)
{
    const SyntheticStream stream;
    RawToDiscard(state, [&](TextOutput& out) {
        JsonFormat json(out, false);
        json.BeginFile("bench.avi", stream.Info());
        WalkRows(stream, Every(state.range(0)), json);
        json.EndFile();
        json.Finish();
    });
}

void Stats(benchmark::State& state)
{
    const SyntheticStream stream;
    RawToDiscard(state, [&](TextOutput& out) {
        const VideoStreamInfo info = stream.Info();
        StatisticsGatherer gatherer(BitrateWindowTicks(info.timeBase, info.nominalRate));
        NoRows rows;
        WalkRows(stream, info, {Grouping::Kind::Gop}, rows, &gatherer);
        NameValueFormat lines(out, NameValueFormat::Style::Lines);
        WriteStatistics(lines, gatherer.Result(info));
    });
}

// The buffer alone, to set beside the statistics: the same walk, one model.
void Vbv(benchmark::State& state)
{
    const SyntheticStream stream;
    constexpr BufferLimits kLimits{5000, 10000, 90};
    RawToDiscard(state, [&](TextOutput& out) {
        const VideoStreamInfo info = stream.Info();
        BufferModel model(kLimits, info.timeBase);
        NoRows rows;
        WalkRows(stream, info, {Grouping::Kind::Gop}, rows, &model);
        NameValueFormat lines(out, NameValueFormat::Style::Lines);
        WriteBufferFigures(lines, kLimits, model.Result());
    });
}

BENCHMARK(WalkOnly)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(Tsv)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(Json)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(Stats)->Unit(benchmark::kMillisecond);
BENCHMARK(Vbv)->Unit(benchmark::kMillisecond);

} // namespace
