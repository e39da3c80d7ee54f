#pragma once

#include "report/ReportSettings.h"

#include <optional>

// The settings that the size lists' entries stand for, from the item data of
// the selected entry. No selection, or data naming no setting, counts as
// bytes, or as totals.
SizeUnit SizeUnitOfItem(std::optional<int> itemData);
SizeMode SizeModeOfItem(std::optional<int> itemData);

// The item data of the entry that stands for a setting.
int ListItem(SizeUnit unit);
int ListItem(SizeMode mode);
