/*
 * Picks, per codec, the state a frame-type reader keeps, and routes each frame to the matching
 * codec parser. The constructor builds that state once from the codec configuration: framing and
 * NAL size width for H.264, the same plus parameter sets for HEVC, or the MPEG-4 and AV1 readers
 * with their own state. Other codecs hold none. Read answers intra-only codecs first, then the
 * stateful variants, then dispatches the remaining codecs by identity.
 */
#include "codecs/FrameTypeReader.h"

#include "codecs/H263FrameType.h"
#include "codecs/H264FrameType.h"
#include "codecs/HevcFrameType.h"
#include "codecs/MpegVideoFrameType.h"
#include "codecs/NalUnits.h"
#include "codecs/Vc1FrameType.h"
#include "codecs/Vp6FrameType.h"
#include "codecs/VpxFrameType.h"

namespace {

// Length-prefixed streams need the prefix width; without a record, MP4's
// usual four bytes.
unsigned LengthBytesFrom(unsigned fromRecord, std::span<const uint8_t> codecConfig)
{
    // A record the parser rejected keeps its 0 rather than taking the default; only an empty
    // record gets the default width.
    return codecConfig.empty() ? kDefaultNalLengthBytes : fromRecord;
}

bool IsIntraOnly(CodecId codec)
{
    switch (codec) {
    case CodecId::Mjpeg:
    case CodecId::ProRes:
    case CodecId::Dnxhd:
    case CodecId::Raw:
    case CodecId::HuffYuv:
    case CodecId::Ffv1:
    case CodecId::CineForm: return true;
    default: return false;
    }
}

} // namespace

FrameTypeReader::State FrameTypeReader::StateFor(CodecId codec, std::span<const uint8_t> codecConfig,
                                                 NalFraming framing)
{
    switch (codec) {
    case CodecId::H264: return NalStream{framing, LengthBytesFrom(H264NalLengthBytes(codecConfig), codecConfig)};
    case CodecId::Hevc: {
        // The width starts at 0 and is set only after AddFromHvcC has read the record, because
        // that one call both stores the parameter sets and returns the width.
        HevcStream hevc{{framing, 0}, {}};
        const unsigned fromRecord = hevc.sets.AddFromHvcC(codecConfig);
        hevc.nal.lengthBytes = LengthBytesFrom(fromRecord, codecConfig);
        return hevc;
    }
    case CodecId::Mpeg4Part2: return Mpeg4FrameTypes(codecConfig);
    case CodecId::Av1: return Av1FrameTypes(codecConfig);
    default: return Stateless{};
    }
}

FrameTypeReader::FrameTypeReader(CodecId codec, std::span<const uint8_t> codecConfig, NalFraming framing)
    : m_codec(codec), m_state(StateFor(codec, codecConfig, framing))
{
}

bool FrameTypeReader::ReadsFrameBytes() const
{
    switch (m_codec) {
    case CodecId::H264:
    case CodecId::Hevc:
    case CodecId::Mpeg4Part2:
    case CodecId::Av1:
    case CodecId::Mpeg1:
    case CodecId::Mpeg2:
    case CodecId::Vp8:
    case CodecId::Vp9:
    case CodecId::H263:
    case CodecId::SorensonH263:
    case CodecId::Vp6:
    case CodecId::Vp6Alpha: return true;
    default: return false;
    }
}

size_t FrameTypeReader::TailBytesNeeded() const
{
    return m_codec == CodecId::Vp9 ? kVp9TailBytes : 0;
}

FrameTypeInfo FrameTypeReader::Read(std::span<const uint8_t> frameStart, std::span<const uint8_t> frameTail)
{
    if (IsIntraOnly(m_codec))
        return {FrameType::I, true};
    // Only H.264 is given a bare NalStream; HEVC's framing lives inside HevcStream.
    if (auto* h264 = std::get_if<NalStream>(&m_state))
        return ReadH264FrameType(frameStart, h264->framing, h264->lengthBytes);
    if (auto* hevc = std::get_if<HevcStream>(&m_state))
        return ReadHevcFrameType(frameStart, hevc->nal.framing, hevc->nal.lengthBytes, hevc->sets);
    if (auto* mpeg4 = std::get_if<Mpeg4FrameTypes>(&m_state))
        return mpeg4->Read(frameStart);
    if (auto* av1 = std::get_if<Av1FrameTypes>(&m_state))
        return av1->Read(frameStart);
    // Only codecs without state reach this point. VC-1 is parsed when Read is called even though
    // ReadsFrameBytes reports false for it.
    switch (m_codec) {
    case CodecId::Mpeg1:
    case CodecId::Mpeg2: return ReadMpegVideoFrameType(frameStart);
    case CodecId::Vp8: return ReadVp8FrameType(frameStart);
    case CodecId::Vp9: return ReadVp9FrameType(frameStart, frameTail);
    case CodecId::H263: return ReadH263FrameType(frameStart);
    case CodecId::SorensonH263: return ReadSorensonFrameType(frameStart);
    case CodecId::Vp6: return ReadVp6FrameType(frameStart, false);
    case CodecId::Vp6Alpha: return ReadVp6FrameType(frameStart, true);
    case CodecId::Vc1: return ReadVc1FrameType(frameStart);
    default:
        // Cinepak, MS Video 1, MS MPEG-4, Theora and unnamed codecs are not
        // parsed here: no type rather than a guess.
        return {};
    }
}
