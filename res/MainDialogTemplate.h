#pragma once

#include "report/ReportSettings.h"
#include "res/DialogTemplate.h"

// IDD_MAIN_DIALOG: the program's one window.
extern const DialogTemplate kMainDialogTemplate;

// The item data of the size lists' entries: the setting each stands for.
constexpr int ListItem(SizeMode mode)
{
    return static_cast<int>(mode);
}

constexpr int ListItem(SizeUnit unit)
{
    return static_cast<int>(unit);
}
