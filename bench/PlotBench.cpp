// Painting the bitrate graph of a 1,000,000-frame stream onto a 1600 × 600
// image: the whole stream, and a zoom on 1,000 frames in its middle, for each
// view; and building the model's summaries. Then the graph window's redraws
// on its first 1000 × 520 after what the user changes: a second
// 1,000,000-frame stream compared, the picked range moved, the buffer model
// changed. The streams are made in memory: the painter never sees a file.
#include "plot/PlotPainter.h"
#include "plot/RangeFigures.h"
#include "tests/plot/PlotFixtures.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <random>

namespace {

constexpr uint32_t kPlotFrames = 1'000'000;
constexpr int kWidth = 1600;
constexpr int kHeight = 600;
constexpr double kZoomFrames = 1'000;

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 520;
constexpr uint32_t kRangeFrames = 100'000;
constexpr uint32_t kRangeStep = 7'919; // a prime: the range lands on new block edges each time
// Two buffers the form could hold: one that the key frames underflow, one
// that holds them.
constexpr BufferLimits kBuffers[] = {{2'500, 1'000, 100}, {4'000, 3'000, 90}};

std::vector<TestFrame> BenchFrames(unsigned seed = 1)
{
    std::mt19937 random(seed);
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

// A model the window's benchmarks may change, and a second stream's.
PlotModel& WindowModel()
{
    static const std::unique_ptr<PlotModel> model = MakeModel(BenchFrames(), 30000, 1001);
    return *model;
}
const std::shared_ptr<const PlotModel>& ComparedModel()
{
    static const std::shared_ptr<const PlotModel> model = MakeModel(BenchFrames(2), 25, 1);
    return model;
}

// Paints the window's view of the model after each change `change` makes.
template <typename Change>
void PaintAfter(benchmark::State& state, PlotModel& model, Change change)
{
    const PlotView view = WholeView(model, PlotKind::Frames);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWindowWidth, kWindowHeight);
    cairo_t* cr = cairo_create(surface);
    uint32_t step = 0;
    for (auto _ : state) {
        change(step++);
        PaintPlot(cr, model, view, kWindowWidth, kWindowHeight);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The second stream, read beforehand, attached and drawn over the first.
void WindowCompareAndPaint(benchmark::State& state)
{
    PlotModel& model = WindowModel();
    SetBufferLimits(model, std::nullopt);
    ComparedModel();
    PaintAfter(state, model, [&](uint32_t) { model.compared.assign(1, ComparedModel()); });
    model.compared.clear();
}

// A 100,000-frame range moved along the stream: its figures and line, with
// the buffer's underflows, and the graph.
void WindowMoveRangeAndPaint(benchmark::State& state)
{
    PlotModel& model = WindowModel();
    SetBufferLimits(model, kBuffers[0]);
    PaintAfter(state, model, [&](uint32_t step) {
        const uint32_t first = step * kRangeStep % (kPlotFrames - kRangeFrames);
        const RangeFigures figures = FiguresOf(model, first, first + kRangeFrames);
        benchmark::DoNotOptimize(DescribeRange(model, figures));
    });
    SetBufferLimits(model, std::nullopt);
}

// The buffer form changed: the fullness of every frame anew, and the graph.
void WindowBufferAndPaint(benchmark::State& state)
{
    PlotModel& model = WindowModel();
    PaintAfter(state, model, [&](uint32_t step) { SetBufferLimits(model, kBuffers[step % std::size(kBuffers)]); });
    SetBufferLimits(model, std::nullopt);
}

// The fullness alone, to set beside the statistics' walk (Stats, Vbv).
void BufferOverTheModel(benchmark::State& state)
{
    PlotModel& model = WindowModel();
    uint32_t step = 0;
    for (auto _ : state) {
        SetBufferLimits(model, kBuffers[step++ % std::size(kBuffers)]);
        benchmark::DoNotOptimize(model.buffer->underflows.size());
    }
    state.SetItemsProcessed(state.iterations() * kPlotFrames);
    SetBufferLimits(model, std::nullopt);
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
BENCHMARK(WindowCompareAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowMoveRangeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowBufferAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BufferOverTheModel)->Unit(benchmark::kMillisecond);
