#pragma once

#include "containers/avi/AviFileService.h"

#include <string>

// The string-table entry that gives the reason for a failed open.
unsigned OpenFailureReasonId(AviResult openError);

// The text of the box after a failed open: that the file could not be opened,
// its path, and why.
std::string OpenFailureText(const std::string& path, AviResult openError);
