#pragma once

#include "codecs/AudioFrameReader.h"
#include "containers/common/ParsedStream.h"
#include "containers/mpegts/PesAssembler.h"
#include "containers/mpegts/TimeCarrier.h"
#include "containers/mpegts/TsStreamCollector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// Turns the packets of an audio stream whose frames carry their own headers
// (ADTS, LATM, MPEG audio, AC-3, E-AC-3) into its frames, each a key packet,
// as ffprobe lists them: the PES payloads run together, and each frame's
// header tells where the next starts, so a frame may straddle PES packets.
// A frame takes the time of the PES its first byte lies in, if that PES has
// one and no frame before took it; any other frame follows the frame before
// (see NextAudioFrameTicks). Bytes where no header is found are passed over a
// byte at a time. The first frame gives the stream's codec (the layer, the
// bitstream id), sample rate and channels.
class PesAudioCollector : public TsStreamCollector, private PesAssembler::Sink {
public:
    explicit PesAudioCollector(ParsedStream& audio) : m_audio(audio), m_reader(audio.codec.id) {}

    void Add(const TsPacket& packet) override { m_pes.Add(packet, *this); }
    // A frame the stream ends inside is no frame: the stream is cut.
    void Finish() override;
    void ClockRestarts() override { m_times.ClockRestarts(); }

private:
    static constexpr size_t kMaxHeaderBytes = 32;

    struct PesStart {
        uint64_t offset = 0; // of its first payload byte in the stream's run of payloads
        std::optional<uint64_t> raw; // its decode time as written
    };
    struct Frame {
        uint32_t bytes = 0;
        int64_t ticks = 0;
        AudioFrameHeader header;
    };

    void PesStarts(const PesHeader& header) override;
    void PesPayload(std::span<const uint8_t> bytes) override;
    void PesEnds(bool, bool) override {}

    // Reads the header at the start of the bytes held; at the stream's end,
    // from fewer bytes than a header wants.
    void ReadHeld();
    void StartFrame(const AudioFrameHeader& header, uint64_t offset);
    void Append(const Frame& frame);
    int64_t TimeOfFrameAt(uint64_t offset);

    ParsedStream& m_audio;
    AudioFrameReader m_reader;
    PesAssembler m_pes;
    TimeCarrier m_times;
    std::deque<PesStart> m_pesStarts; // whose PES no frame has started in yet
    std::array<uint8_t, kMaxHeaderBytes> m_held{}; // the last bytes of the run, a header's start
    size_t m_heldSize = 0;
    uint64_t m_runBytes = 0; // bytes of payload so far
    uint64_t m_frameLeft = 0; // bytes of the frame begun still to come
    // The frame begun, kept until the next shows whether it extends it.
    std::optional<Frame> m_frame;
    std::optional<Frame> m_last; // the last frame appended
};
