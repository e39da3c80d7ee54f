#pragma once

#include <cstdint>

// Reads a count field the way the dialog manager reads an integer: optional
// blanks, an optional sign, decimal digits; 0 for empty text, text that is not
// a number, trailing characters, or a value outside the signed 32-bit range.
int32_t ReadDialogInt(const char* text);
