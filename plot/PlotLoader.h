#pragma once

#include "plot/PlotModel.h"
#include "report/BitrateWindow.h"
#include "report/BufferModel.h"
#include "video/VideoStream.h"

#include <memory>
#include <optional>
#include <string>

// The graph's model of a stream, made by the report's walks over its frames:
// one by GOP that also gathers the frames and the statistics, one by second
// when the stream has a frame rate. Null when a frame cannot be read, whose
// number then goes to unreadableFrame when given.
// name: the file's name as the title shows it. secondsBars: what a bar of the
// seconds view holds, T seconds or N frames. window: the sliding bitrate's
// span. buffer: the buffer whose fullness the model keeps, when asked.
// A range of a stream (Info().firstFrame) is drawn from its own first frame
// and start; the model keeps where that is, for words in the stream's own
// numbers and times.
std::unique_ptr<PlotModel> LoadPlotModel(const IVideoStream& stream, const std::string& name,
                                         uint32_t* unreadableFrame = nullptr,
                                         const Grouping& secondsBars = kOneSecondBars, const WindowSeconds& window = {},
                                         const std::optional<BufferLimits>& buffer = std::nullopt);

// Measures the model's sliding bitrate and its peak over another window, from
// the frames it holds.
void SetBitrateWindow(PlotModel& model, const WindowSeconds& window);

// Sets or clears the buffer whose fullness the model keeps, from the frames it
// holds: no second read of the file. None without a time base.
void SetBufferLimits(PlotModel& model, const std::optional<BufferLimits>& limits);
