#pragma once

#include "plot/PlotModel.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TestFrame {
    uint32_t bytes;
    bool key;
};

// A model of the given frames; GOP bars from the key frames and second bars
// from whole seconds when the stream has a rate, as the loader makes them.
inline std::unique_ptr<PlotModel> MakeModel(const std::vector<TestFrame>& frames, uint32_t rate = 25,
                                            uint32_t scale = 1)
{
    auto model = std::make_unique<PlotModel>();
    model->source = {"test.avi", 320, 240, rate, scale, "TEST"};
    for (const TestFrame& frame : frames) model->frames.Add(frame.bytes, frame.key);
    model->frames.Finish(BitrateWindowFrames(rate, scale));
    const auto count = static_cast<uint32_t>(frames.size());
    for (uint32_t f = 0; f < count;) {
        uint32_t end = f + 1;
        while (end < count && !frames[end].key) ++end;
        GroupBar bar{f, end - f, 0};
        for (uint32_t g = f; g < end; ++g) bar.bytes += frames[g].bytes;
        if (frames[f].key) model->gops.Add(bar);
        f = end;
    }
    model->gops.Finish(rate, scale);
    if (model->source.HasRate()) {
        const uint32_t perSecond = BitrateWindowFrames(rate, scale);
        for (uint32_t f = 0; f < count; f += perSecond) {
            GroupBar bar{f, std::min(perSecond, count - f), 0};
            for (uint32_t g = f; g < f + bar.frames; ++g) bar.bytes += frames[g].bytes;
            model->seconds.Add(bar);
        }
    }
    model->seconds.Finish(rate, scale);
    return model;
}
