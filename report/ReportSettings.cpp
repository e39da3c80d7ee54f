/*
 * Maps a size unit to its divisor and decides whether a grouping can be walked as asked.
 */
#include "report/ReportSettings.h"

#include <cstdint>

uint32_t UnitDivisor(SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Kilo: return 1000;
    case SizeUnit::Mega: return 1000000;
    case SizeUnit::Byte: break;
    }
    return 1;
}

bool IsUsable(const Grouping& grouping)
{
    switch (grouping.kind) {
    case Grouping::Kind::Frames: return grouping.frames >= 1;
    case Grouping::Kind::Seconds:
        // Terms of at least 1 keep T positive; the caps bound the products GroupCuts forms.
        return grouping.secondsNum >= 1 && grouping.secondsNum <= kMaxSecondsNumerator && grouping.secondsDen >= 1 &&
               grouping.secondsDen <= kMaxSecondsDenominator;
    case Grouping::Kind::Gop: return true;
    }
    return false;
}
