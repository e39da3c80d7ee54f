/*
 * Parses the text with a 64-bit accumulator, so values out of range return 0 instead of wrapping.
 */
#include "ui/DialogInt.h"

#include <cctype>
#include <limits>

int32_t ReadDialogInt(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return 0;

    int64_t value = 0;
    // The limit is 2^31, so "-2147483648" survives the loop and passes, while "2147483648" fails
    // the check below.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > kLimit)
            return 0;
    }
    if (*text != '\0')
        return 0;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}
