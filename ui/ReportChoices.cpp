/*
 * Maps the item data of the size lists to report settings and back, through two small pair tables.
 * Also decides which grouping and size mode the "every N frames" check allows.
 */
#include "ui/ReportChoices.h"

#include "res/MainDialogTemplate.h"

#include <utility>

namespace {

constexpr std::pair<SizeListItem, SizeUnit> kUnitItems[] = {
    {kItemBytes, SizeUnit::Byte}, {kItemKilobytes, SizeUnit::Kilo}, {kItemMegabytes, SizeUnit::Mega}};
constexpr std::pair<SizeListItem, SizeMode> kModeItems[] = {{kItemTotalSize, SizeMode::Total},
                                                            {kItemAverageSize, SizeMode::Average}};

// A std::nullopt item never equals any entry, so no selection gives the fallback, as does data
// found in no pair.
template <typename Setting, size_t N>
Setting SettingOfItem(std::optional<int> itemData, const std::pair<SizeListItem, Setting> (&items)[N], Setting fallback)
{
    for (const auto& [item, setting] : items)
        if (itemData == item)
            return setting;
    return fallback;
}

template <typename Setting, size_t N>
int ItemOfSetting(Setting wanted, const std::pair<SizeListItem, Setting> (&items)[N])
{
    for (const auto& [item, setting] : items)
        if (setting == wanted)
            return item;
    // A setting absent from the table yields 0.
    return 0;
}

} // namespace

SizeUnit SizeUnitOfItem(std::optional<int> itemData)
{
    return SettingOfItem(itemData, kUnitItems, SizeUnit::Byte);
}

SizeMode SizeModeOfItem(std::optional<int> itemData)
{
    return SettingOfItem(itemData, kModeItems, SizeMode::Total);
}

int ListItem(SizeUnit unit)
{
    return ItemOfSetting(unit, kUnitItems);
}

int ListItem(SizeMode mode)
{
    return ItemOfSetting(mode, kModeItems);
}

// Example: checked with 5 gives 5; checked with 0 or −3 gives nothing, and so does unchecked.
std::optional<int32_t> GroupFrameCountFor(bool everyNFramesChecked, int32_t countFieldValue)
{
    if (everyNFramesChecked && countFieldValue > 0)
        return countFieldValue;
    return std::nullopt;
}

// Unchecked always gives totals, whatever the mode list shows.
SizeMode SizeModeFor(bool everyNFramesChecked, SizeMode chosen)
{
    return everyNFramesChecked ? chosen : SizeMode::Total;
}
