#pragma once

#include <cstdint>
#include <optional>

// The delivery limits a stream declares of itself, where it does: the first
// schedule of the H.264/HEVC HRD parameters in the sequence header's VUI, and
// MP4's btrt box. Bits and bits per second, as the stream gives them.
struct DeclaredLimits {
    std::optional<uint64_t> hrdBitRate; // the first schedule's bit rate
    std::optional<uint64_t> hrdBufferBits; // the first schedule's coded picture buffer
    std::optional<uint64_t> maxBitRate; // btrt's maxBitrate

    bool Any() const { return hrdBitRate || hrdBufferBits || maxBitRate; }
};
