#pragma once

#include "containers/avi/AviLayout.h"
#include "base/ByteSource.h"

// Reads the RIFF structure of an AVI file: the header list (avih, each strl's
// strh, strf, strn and indx), where every 'movi' list lies (in the 'RIFF AVI '
// part and each 'RIFF AVIX' part) and where idx1 is. Reads chunk headers and
// the small header chunks only. kAviErrNotAvi when the file does not start as a
// RIFF AVI file, kAviErrDamaged when it does but holds no header list.
[[nodiscard]] AviResult ParseAviLayout(const ByteSource& file, AviFileLayout& layout);
