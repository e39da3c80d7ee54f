#pragma once

#include "containers/mpegts/TsPacket.h"

// Turns the packets of one stream's PID into that stream's frames or packets.
class TsStreamCollector {
public:
    virtual ~TsStreamCollector() = default;
    virtual void Add(const TsPacket& packet) = 0;
    // The file has ended, or the stream's PID now carries another stream.
    virtual void Finish() = 0;
    // The program clock restarts: see TimeCarrier::ClockRestarts.
    virtual void ClockRestarts() = 0;
};
