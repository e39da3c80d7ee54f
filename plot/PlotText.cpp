/*
 * Formats numbers into the strings the graph writes: comma-grouped integers, fixed and trimmed
 * decimals, hh:mm:ss clock times, and exact Fractions rounded and timed through AppendRounded and
 * AppendClockTime. TrimmedDecimal is built on GroupedDecimal, and GroupedDecimal on GroupedDigits.
 */
#include "plot/PlotText.h"

#include "report/ClockTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string GroupedDigits(uint64_t value)
{
    std::string digits = std::to_string(value);
    // Commas go in from the right: for 1234567, at = 7 inserts before index 4 and at = 4 before
    // index 1, giving 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

namespace {
// More would overflow the integers the digits are built from.
constexpr int kMostDecimals = 9;
} // namespace

std::string GroupedDecimal(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const double scale = std::pow(10.0, decimals);
    // The rounding happens once, at the scaled size, so the whole part and the fraction agree:
    // 2.996 with 2 decimals becomes 300, so the result is "3.00".
    const double scaled = std::round(std::fabs(value) * scale);
    const double whole = std::floor(scaled / scale);
    // The sign is added only when the rounded magnitude is not zero, so -0.001 with 2 decimals
    // prints "0.00".
    std::string text = value < 0 && scaled > 0 ? "-" : "";
    text += GroupedDigits(static_cast<uint64_t>(whole));
    if (decimals > 0) {
        char fraction[32];
        // The fraction is padded with zeros to `decimals` digits: 5 hundredths is written ".05".
        std::snprintf(fraction, sizeof fraction, ".%0*llu", decimals,
                      static_cast<unsigned long long>(scaled - whole * scale));
        text += fraction;
    }
    return text;
}

std::string TrimmedDecimal(double value, int decimals)
{
    std::string text = GroupedDecimal(value, decimals);
    if (text.find('.') == std::string::npos)
        return text;
    // The text holds a '.', so the loop stops there at the latest: "1,200.50" becomes "1,200.5"
    // and "3.00" becomes "3".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string ClockTime(double seconds, int decimals)
{
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const double scale = std::pow(10.0, decimals);
    // Negative times count as zero. One rounding at the scaled size lets 59.999 with 2 decimals
    // become 6000 units, written "00:01:00.00".
    const auto units = static_cast<unsigned long long>(std::round(std::max(seconds, 0.0) * scale));
    const auto whole = static_cast<unsigned long long>(units / static_cast<unsigned long long>(scale));
    char text[64];
    // Hours do not wrap at 24.
    int length = std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
    if (decimals > 0)
        std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ".%0*llu", decimals,
                      units % static_cast<unsigned long long>(scale));
    return text;
}

std::string GroupedRounded(const Fraction& value, unsigned decimals)
{
    char digits[kMaxRoundedChars + 1];
    std::string text(digits, AppendRounded(digits, value, decimals));
    const size_t point = text.find('.');
    // Grouping runs leftward from the point, so only the integer part is grouped: "12345.67"
    // becomes "12,345.67".
    for (size_t at = point == std::string::npos ? text.size() : point; at > 3; at -= 3)
        text.insert(at - 3, 1, ',');
    return text;
}

double ValueOf(const Fraction& value)
{
    // A zero denominator gives 0.0 instead of dividing.
    return value.den == 0 ? 0.0 : static_cast<double>(value.num) / static_cast<double>(value.den);
}

std::string StreamClock(uint64_t ticks, const TimeBase& timeBase)
{
    char text[kMaxClockTimeChars];
    return std::string(text, AppendClockTime(text, ticks, timeBase));
}
