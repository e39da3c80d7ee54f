#pragma once

#include "plot/PlotModel.h"
#include "plot/PlotView.h"
#include "plot/PlotWords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class PlotFileFormat { Png, Svg, Pdf };

// The format named by a file name's extension (any case), if it names one.
std::optional<PlotFileFormat> PlotFileFormatFor(std::string_view fileName);

// Receives the image's bytes in order; false stops the writing.
using PlotByteWriter = std::function<bool(const unsigned char* data, unsigned int length)>;

// Draws the view onto a width × height image in the format and hands its
// bytes to write. False when the surface could not be made or a write failed.
bool WritePlotImage(const PlotModel& model, const PlotView& view, int width, int height, PlotFileFormat format,
                    const PlotByteWriter& write, PlotLanguage language = PlotLanguage::Japanese);

// The image into the file at `path`, which takes its new contents only when
// the whole image is written (the old file stays as it was otherwise).
// 0, or the errno of the failure (ENOMEM when the picture cannot be made).
int WritePlotFile(const PlotModel& model, const PlotView& view, int width, int height, PlotFileFormat format,
                  const std::string& path, PlotLanguage language = PlotLanguage::Japanese);
