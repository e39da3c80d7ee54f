#pragma once

#include "codecs/FrameTypeReader.h"
#include "containers/common/ParsedStream.h"
#include "containers/mpegts/PesHeader.h"
#include "containers/mpegts/TimeCarrier.h"
#include "containers/mpegts/TsPacket.h"
#include "containers/mpegts/TsStreamCollector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

// Turns the packets of the video stream's PID into frames: each PES packet is
// one frame, whose size is its payload (every byte after the PES header).
// Only the start of each PES is kept: its header, and the first bytes of the
// frame while they are still needed for the key flag or the picture size.
class PesFrameCollector : public TsStreamCollector {
public:
    // Bytes of a frame's start looked at: enough to pass the parameter sets
    // and the long SEI some encoders put before the first slice (x265 repeats
    // 2.3 KB of its settings before every IRAP picture).
    static constexpr size_t kFrameStartBytes = 4096;

    // Frames go to video.frames; video.width, height and cut are set as found.
    // `frameStarts`, when set, gets each frame's first bytes.
    PesFrameCollector(ParsedStream& video, FrameStartSink frameStarts)
        : m_video(video), m_frameStarts(std::move(frameStarts)), m_frameTypes(video.codec.id, {}, NalFraming::AnnexB)
    {
    }

    void Add(const TsPacket& packet) override;
    // The open PES is the last frame, if it is complete.
    void Finish() override;
    // Counts from the next PES on: the one open began before the restart.
    void ClockRestarts() override { m_restartPending = true; }

private:
    // A frame held back until the next one is read, which may give it a byte
    // (see LeadingZeroOfHevcFrame).
    struct Frame {
        uint32_t bytes = 0;
        bool key = false;
        int64_t decodeTicks = 0;
        int64_t presentationTicks = 0;
    };

    void Close(bool atFileEnd);
    void Push(Frame frame, uint32_t bytesToPrevious);
    bool NeedsFrameStart() const;
    bool IsKey(bool randomAccess, std::span<const uint8_t> frameStart);

    ParsedStream& m_video;
    FrameStartSink m_frameStarts;
    std::array<uint8_t, kMaxPesHeaderBytes + kFrameStartBytes> m_head{};
    size_t m_headSize = 0;
    uint64_t m_bytes = 0; // of the open PES, header included
    bool m_open = false;
    bool m_randomAccess = false; // the open PES began in a packet marked for random access
    bool m_restartPending = false; // the program clock restarted since the open PES began
    bool m_restartsClock = false; // the open PES is the first after a restart
    // Once any PES is marked, the marks are trusted and frames' own starts are not read.
    bool m_streamMarksRandomAccess = false;
    // Where no PES is marked, the codec's own rule of where decoding can start.
    FrameTypeReader m_frameTypes;
    std::optional<Frame> m_held;
    TimeCarrier m_times;
    int64_t m_lastDecode = 0;
    // The step between the last two decode times that differed; none before a
    // frame has a time.
    std::optional<int64_t> m_decodeStep;
};
