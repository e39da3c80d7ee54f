#pragma once

#include "plot/StreamLabel.h"
#include "report/ExactNumber.h"
#include "video/VideoStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file's bytes second by second, stream by stream: each stream's frames
// on one clock, placed where the container says the stream starts
// (firstDecodeTicks) and counted in the second they start in, from the
// earliest frame of any stream; and the container's own bytes (the file's
// less all the streams' payload) spread over the seconds in proportion to
// each second's payload. Made in one pass over each stream's frames.
class StreamStack {
public:
    // fileBytes: the file's size. A stream without a time base stands in no
    // second, but its bytes are payload all the same.
    StreamStack(std::span<const IVideoStream* const> streams, uint64_t fileBytes);

    // The streams stacked, from the foot: video, then audio, subtitle and
    // data streams, each kind in the container's order. The container's
    // part comes after them, the last of Parts().
    const std::vector<StreamDescription>& Streams() const { return m_streams; }
    size_t Parts() const { return m_streams.size() + 1; }
    size_t ContainerPart() const { return m_streams.size(); }

    // No seconds where no stream could be placed on the clock, or where the
    // streams lie too far apart to be the times of one file.
    uint32_t Seconds() const { return m_seconds; }
    uint64_t Bytes(uint32_t second, size_t part) const { return m_bytes[second * Parts() + part]; }
    uint64_t TotalBytes(uint32_t second) const { return m_totals[second]; }
    // The clock's ticks: one tick of every stream's time base is whole ticks
    // of it where that fits in 32 bits, else microseconds.
    TimeBase Clock() const { return {m_rate, 1}; }
    // The second's length on the clock: whole, but for the last, which ends
    // where the last stream ends.
    uint64_t SecondTicks(uint32_t second) const;
    uint64_t EndTicks() const { return m_endTicks; }

    uint64_t FileBytes() const { return m_fileBytes; }
    uint64_t ContainerBytes() const { return m_containerBytes; }

    std::optional<Fraction> Kbps(uint32_t second, size_t part) const;
    std::optional<Fraction> TotalKbps(uint32_t second) const;
    // Over the whole time the streams take.
    std::optional<Fraction> AverageKbps(size_t part) const;
    std::optional<Fraction> TotalAverageKbps() const;
    // The earliest of seconds [first, end) whose total rate is the highest;
    // none when they are none.
    std::optional<uint32_t> HighestSecond(uint32_t first, uint32_t end) const;

private:
    std::vector<StreamDescription> m_streams;
    uint64_t m_fileBytes = 0, m_containerBytes = 0;
    uint32_t m_rate = 1;
    uint32_t m_seconds = 0;
    uint64_t m_endTicks = 0;
    std::vector<uint64_t> m_bytes; // m_seconds × Parts(), second by second
    std::vector<uint64_t> m_totals; // each second's, all parts
    std::vector<uint64_t> m_partTotals; // each part's, all seconds
};
