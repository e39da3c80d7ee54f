/*
 * Finds the HRD bit rate and buffer size that a sequence parameter set declares, and copies them
 * into a stream's limits.
 */
#include "video/DeclaredLimitsOfFile.h"

#include "codecs/SequenceLimits.h"

#include <algorithm>
#include <array>

std::optional<DeclaredLimits> ReadSequenceLimits(const ByteSource& file, Container container, const Codec& codec,
                                                 std::span<const uint8_t> codecConfig,
                                                 const std::optional<FramePlace>& firstFrame)
{
    if (!DeclaresSequenceLimits(codec.id))
        return std::nullopt;
    // A configuration record that yields limits wins; frame 0 is read only when it does not.
    if (std::optional<DeclaredLimits> fromConfig = SequenceLimitsFromConfig(codec.id, codecConfig))
        return fromConfig;
    if (!firstFrame || firstFrame->bytes == 0)
        return std::nullopt;
    std::array<uint8_t, kSequenceLimitsFrameBytes> head{};
    // Reads at most kSequenceLimitsFrameBytes, or fewer when frame 0 is shorter; a failed read
    // gives nothing.
    const std::span<uint8_t> start(head.data(), std::min<size_t>(head.size(), firstFrame->bytes));
    if (!file.ReadAt(firstFrame->offset, start))
        return std::nullopt;
    return SequenceLimitsFromFrame(codec.id, codecConfig, start, FramingOf(container, codec));
}

void AddSequenceLimits(DeclaredLimits& limits, const std::optional<DeclaredLimits>& sequence)
{
    // Without a sequence, `limits` stays as it was; with one, only the two HRD figures are
    // replaced.
    if (!sequence)
        return;
    limits.hrdBitRate = sequence->hrdBitRate;
    limits.hrdBufferBits = sequence->hrdBufferBits;
}
