#pragma once

#include "report/ReportSettings.h"

#include <cstdint>
#include <optional>

// The settings that the size lists' entries stand for, from the item data of
// the selected entry. No selection, or data naming no setting, counts as
// bytes, or as totals.
SizeUnit SizeUnitOfItem(std::optional<int> itemData);
SizeMode SizeModeOfItem(std::optional<int> itemData);

// The item data of the entry that stands for a setting.
int ListItem(SizeUnit unit);
int ListItem(SizeMode mode);

// The count when "every N frames" is checked and the count is positive;
// otherwise nothing, and the dialog falls back to one frame per line.
std::optional<int32_t> GroupFrameCountFor(bool everyNFramesChecked, int32_t countFieldValue);

// Averages only with "every N frames" checked and averages chosen.
SizeMode SizeModeFor(bool everyNFramesChecked, SizeMode chosen);
