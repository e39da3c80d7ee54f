#include "containers/mpegts/StartCodes.h"

size_t NextStartCode(std::span<const uint8_t> bytes, size_t from)
{
    size_t i = from;
    while (i < bytes.size() && bytes.size() - i >= 3) {
        // A byte above 1 two places on rules out a prefix at i, i + 1 and i + 2.
        if (bytes[i + 2] > 1)
            i += 3;
        else if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1)
            return i + 3;
        else
            ++i;
    }
    return bytes.size();
}
