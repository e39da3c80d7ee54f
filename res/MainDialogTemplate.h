#pragma once

#include "res/DialogTemplate.h"

// IDD_MAIN_DIALOG: the program's one window.
extern const DialogTemplate kMainDialogTemplate;

// The item data of the size lists' entries: which size each entry stands for.
// Zero is left out, so that an entry without data never passes for one.
enum SizeListItem : int { kItemTotalSize = 1, kItemAverageSize, kItemBytes, kItemKilobytes, kItemMegabytes };
