// Painting the bitrate graph of a 1,000,000-frame stream onto a 1600 × 600
// image: the whole stream, and a zoom on 1,000 frames in its middle, for each
// view; and building the model's summaries. The stream is made in memory: the
// painter never sees a file.
#include "plot/PlotPainter.h"
#include "tests/plot/PlotFixtures.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <random>

namespace {

constexpr uint32_t kPlotFrames = 1'000'000;
constexpr int kWidth = 1600;
constexpr int kHeight = 600;
constexpr double kZoomFrames = 1'000;

std::vector<TestFrame> BenchFrames()
{
    std::mt19937 random(1);
    std::vector<TestFrame> frames(kPlotFrames);
    for (uint32_t f = 0; f < kPlotFrames; ++f) {
        const bool key = f % 250 == 0;
        frames[f] = {static_cast<uint32_t>((key ? 60'000 : 8'000) + random() % 4'000), key};
    }
    return frames;
}

const PlotModel& BenchModel()
{
    static const std::unique_ptr<PlotModel> model = MakeModel(BenchFrames(), 30000, 1001);
    return *model;
}

void PaintView(benchmark::State& state, PlotKind kind, bool zoomed)
{
    const PlotModel& model = BenchModel();
    PlotView view = WholeView(model, kind);
    if (zoomed)
        view = {kind, kPlotFrames / 2.0, kPlotFrames / 2.0 + kZoomFrames};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        PaintPlot(cr, model, view, kWidth, kHeight);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void PaintFramesWhole(benchmark::State& state)
{
    PaintView(state, PlotKind::Frames, false);
}
void PaintFramesZoom(benchmark::State& state)
{
    PaintView(state, PlotKind::Frames, true);
}
void PaintSecondsWhole(benchmark::State& state)
{
    PaintView(state, PlotKind::Seconds, false);
}
void PaintGopsWhole(benchmark::State& state)
{
    PaintView(state, PlotKind::Gops, false);
}

// The summaries over a million frames, built once per file opened.
void BuildFrameSummaries(benchmark::State& state)
{
    const std::vector<TestFrame> frames = BenchFrames();
    for (auto _ : state) {
        FrameSeries series;
        series.Reserve(kPlotFrames);
        uint64_t start = 0;
        for (const TestFrame& frame : frames)
            series.Add(frame.bytes, frame.key, start++);
        series.Finish(30);
        benchmark::DoNotOptimize(series.Count());
    }
    state.SetItemsProcessed(state.iterations() * kPlotFrames);
}

} // namespace

BENCHMARK(PaintFramesWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintFramesZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintSecondsWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintGopsWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildFrameSummaries)->Unit(benchmark::kMillisecond);
