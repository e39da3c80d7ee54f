/*
 * Reads the script tag's onMetaData value: a String marker with that name, then an object or ECMA
 * array of named values. ParseOnMetaData keeps the numeric width, height and framerate properties.
 * It steps over every other value with the mutually recursive SkipValueOf and SkipProperties,
 * which share one ByteCursor and give up on short data, unknown markers or nesting of kMaxDepth.
 * Dimension and NominalRateFrom turn the doubles into sizes and exact frame rates, or 0 where not
 * believable.
 */
#include "containers/flv/FlvMetadata.h"

#include "base/ByteCursor.h"

#include <bit>
#include <cmath>
#include <string_view>

namespace {

// Value markers of the script data's encoding.
enum class Amf : uint8_t {
    Number = 0,
    Boolean = 1,
    String = 2,
    Object = 3,
    MovieClip = 4,
    Null = 5,
    Undefined = 6,
    Reference = 7,
    EcmaArray = 8,
    ObjectEnd = 9,
    StrictArray = 10,
    Date = 11,
    LongString = 12,
    Unsupported = 13,
    Xml = 15,
    TypedObject = 16,
};

constexpr std::string_view kOnMetaData = "onMetaData";
constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";
constexpr std::string_view kFrameRate = "framerate";
constexpr int kMaxDepth = 16; // nested objects and arrays; real metadata nests two or three
constexpr uint32_t kEcmaCountBytes = 4;
constexpr uint32_t kDateZoneBytes = 2;
constexpr double kMaxDimension = 65535;
constexpr double kMaxRate = 1000;
constexpr double kRateTolerance = 0.001;
constexpr double kNtscFactor = 1.001;
constexpr uint32_t kNtscNum = 1000, kNtscDen = 1001;

bool ReadNumber(ByteCursor& c, double& out)
{
    uint64_t bits = 0;
    if (!c.ReadBe64(bits))
        return false;
    // The eight bytes are a big-endian IEEE double, so the big-endian integer's bits are the
    // double's bits.
    out = std::bit_cast<double>(bits);
    return true;
}

bool ReadShortString(ByteCursor& c, std::span<const uint8_t> bytes, std::string_view& out)
{
    uint16_t length = 0;
    // The string starts right after its 16-bit length. The view points into `bytes`, which must be
    // the span the cursor walks, so it lives only as long as that span.
    const size_t at = c.Position() + sizeof length;
    if (!c.ReadBe16(length) || !c.Skip(length))
        return false;
    out = {reinterpret_cast<const char*>(bytes.data() + at), length};
    return true;
}

bool SkipLong(ByteCursor& c)
{
    uint32_t length = 0;
    return c.ReadBe32(length) && c.Skip(length);
}

bool SkipValueOf(ByteCursor& c, std::span<const uint8_t> bytes, int depth, uint8_t marker);

// Name/value pairs up to the empty name and end marker. Every pair takes at
// least three bytes, so the loop ends with the bytes.
bool SkipProperties(ByteCursor& c, std::span<const uint8_t> bytes, int depth)
{
    for (;;) {
        std::string_view name;
        if (!ReadShortString(c, bytes, name))
            return false;
        uint8_t marker = 0;
        if (!c.ReadU8(marker))
            return false;
        // A named property with marker 9 is not the end; it reaches SkipValueOf, which rejects it.
        if (name.empty() && marker == static_cast<uint8_t>(Amf::ObjectEnd))
            return true;
        if (!SkipValueOf(c, bytes, depth, marker))
            return false;
    }
}

bool SkipValue(ByteCursor& c, std::span<const uint8_t> bytes, int depth)
{
    uint8_t marker = 0;
    return c.ReadU8(marker) && SkipValueOf(c, bytes, depth, marker);
}

bool SkipValueOf(ByteCursor& c, std::span<const uint8_t> bytes, int depth, uint8_t marker)
{
    // The bound keeps recursion finite on hostile nesting. Top-level values start at depth 1, and
    // each object or array level adds one, so at most 15 levels are skipped.
    if (depth >= kMaxDepth)
        return false;
    std::string_view ignored;
    double number = 0;
    switch (static_cast<Amf>(marker)) {
    case Amf::Number: return ReadNumber(c, number);
    case Amf::Boolean: return c.Skip(1);
    case Amf::String: return ReadShortString(c, bytes, ignored);
    case Amf::Object: return SkipProperties(c, bytes, depth + 1);
    case Amf::MovieClip:
    case Amf::Null:
    case Amf::Undefined:
    case Amf::Unsupported: return true;
    // A reference is a 16-bit index to an earlier object and is not followed.
    case Amf::Reference: return c.Skip(sizeof(uint16_t));
    // The ECMA array's count is skipped, not trusted: its entries end with the same empty name and
    // end marker as an object's.
    case Amf::EcmaArray: return c.Skip(kEcmaCountBytes) && SkipProperties(c, bytes, depth + 1);
    case Amf::StrictArray: {
        uint32_t count = 0;
        if (!c.ReadBe32(count))
            return false;
        // Every value takes at least its marker byte: a count past the bytes left is a lie.
        if (count > c.Remaining())
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!SkipValue(c, bytes, depth + 1))
                return false;
        return true;
    }
    // A date is a double followed by a 16-bit time zone.
    case Amf::Date: return ReadNumber(c, number) && c.Skip(kDateZoneBytes);
    case Amf::LongString:
    // Both carry a 32-bit length and then that many bytes.
    case Amf::Xml: return SkipLong(c);
    case Amf::TypedObject: return ReadShortString(c, bytes, ignored) && SkipProperties(c, bytes, depth + 1);
    case Amf::ObjectEnd: break;
    }
    return false; // an end marker out of place, or an encoding we do not read
}

int32_t Dimension(double value)
{
    // The negated test also turns NaN to 0. Example: 1920.4 gives 1920, while 0 or 70000 gives 0.
    if (!(value >= 1 && value <= kMaxDimension))
        return 0;
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

FrameRate NominalRateFrom(double framesPerSecond)
{
    // The negated test also rejects NaN; infinity fails the upper bound.
    if (!(framesPerSecond > 0 && framesPerSecond <= kMaxRate))
        return {};
    const double whole = std::round(framesPerSecond);
    // Example: 25.0004 rounds to 25 and lies within the tolerance, so the result is 25/1.
    if (whole >= 1 && std::fabs(framesPerSecond - whole) < kRateTolerance)
        return {static_cast<uint32_t>(whole), 1};
    // Example: 29.97 fails the whole test (30 is 0.03 off). 29.97 × 1.001 = 29.99997 rounds to 30,
    // and 30 / 1.001 = 29.97003 is within 0.001, giving 30000/1001.
    const double ntsc = std::round(framesPerSecond * kNtscFactor);
    if (ntsc >= 1 && std::fabs(framesPerSecond - ntsc / kNtscFactor) < kRateTolerance)
        return {static_cast<uint32_t>(ntsc) * kNtscNum, kNtscDen};
    return {};
}

std::optional<FlvMetadata> ParseOnMetaData(std::span<const uint8_t> script)
{
    ByteCursor c(script);
    uint8_t marker = 0;
    std::string_view name;
    // Anything but a String named onMetaData is not metadata: none.
    if (!c.ReadU8(marker) || marker != static_cast<uint8_t>(Amf::String) || !ReadShortString(c, script, name) ||
        name != kOnMetaData)
        return std::nullopt;
    FlvMetadata meta;
    // From here on, missing or damaged bytes give the metadata read so far, never none.
    if (!c.ReadU8(marker))
        return meta;
    if (marker == static_cast<uint8_t>(Amf::EcmaArray)) {
        if (!c.Skip(kEcmaCountBytes))
            return meta;
    } else if (marker != static_cast<uint8_t>(Amf::Object)) {
        return meta;
    }
    // The top-level properties, read until the end marker or the first damage.
    for (;;) {
        std::string_view key;
        if (!ReadShortString(c, script, key) || !c.ReadU8(marker))
            break;
        if (key.empty() && marker == static_cast<uint8_t>(Amf::ObjectEnd))
            break;
        if (marker != static_cast<uint8_t>(Amf::Number)) {
            // Non-numeric values are skipped from depth 1, so the nesting bound counts from the
            // top level.
            if (!SkipValueOf(c, script, 1, marker))
                break;
            continue;
        }
        double value = 0;
        // A repeated key overwrites the value read before it.
        if (!ReadNumber(c, value))
            break;
        if (key == kWidth)
            meta.width = Dimension(value);
        else if (key == kHeight)
            meta.height = Dimension(value);
        else if (key == kFrameRate)
            meta.rate = NominalRateFrom(value);
    }
    return meta;
}
