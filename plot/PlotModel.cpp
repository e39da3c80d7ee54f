#include "plot/PlotModel.h"

uint32_t BitrateWindowFrames(uint32_t rate, uint32_t scale)
{
    if (rate == 0 || scale == 0) return 1;
    // rate / scale rounded half up, in integers.
    const uint64_t frames = (2 * static_cast<uint64_t>(rate) + scale) / (2 * static_cast<uint64_t>(scale));
    return frames == 0 ? 1 : static_cast<uint32_t>(frames);
}
