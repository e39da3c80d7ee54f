#include "ui/ReportChoices.h"

#include "res/MainDialogTemplate.h"

#include <initializer_list>

namespace {

template <typename Setting>
Setting SettingOfItem(std::optional<int> itemData, std::initializer_list<Setting> settings, Setting fallback)
{
    for (const Setting setting : settings)
        if (itemData == ListItem(setting))
            return setting;
    return fallback;
}

} // namespace

SizeUnit SizeUnitOfItem(std::optional<int> itemData)
{
    return SettingOfItem(itemData, {SizeUnit::Byte, SizeUnit::Kilo, SizeUnit::Mega}, SizeUnit::Byte);
}

SizeMode SizeModeOfItem(std::optional<int> itemData)
{
    return SettingOfItem(itemData, {SizeMode::Total, SizeMode::Average}, SizeMode::Total);
}
