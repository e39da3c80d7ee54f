#pragma once

#include "base/OpenError.h"

#include <string>

// The string-table entry that gives the reason for a failed open.
unsigned OpenFailureReasonId(OpenError openError);

// The text of the box after a failed open: that the file could not be opened,
// its path, and why.
std::string OpenFailureText(const std::string& path, const OpenFailure& failure);
