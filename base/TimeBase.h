#pragma once

#include <cstdint>

// One tick lasts scale / rate seconds. Without a rate no time can be given.
struct TimeBase {
    uint32_t rate = 0;
    uint32_t scale = 0;
    bool HasRate() const { return rate != 0 && scale != 0; }
    friend bool operator==(const TimeBase&, const TimeBase&) = default;
};

// Frames per second as num / den; 0 when the container names no rate.
struct FrameRate {
    uint32_t num = 0;
    uint32_t den = 0;
    bool Known() const { return num != 0 && den != 0; }
    friend bool operator==(const FrameRate&, const FrameRate&) = default;
};
