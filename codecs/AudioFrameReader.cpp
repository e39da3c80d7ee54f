/*
 * Maps the container's codec to one of four header families and passes each frame start to that
 * family's parser. Callers ask SizeBytes and HeaderBytes how many bytes to fetch before calling
 * Read. Only the LATM family keeps state between frames, in m_latm.
 */
#include "codecs/AudioFrameReader.h"

#include "codecs/Ac3Header.h"
#include "codecs/AdtsHeader.h"
#include "codecs/MpegAudioHeader.h"

namespace {

// None marks codecs with no reader here; for them SizeBytes gives 0 and Read gives none.
enum class Family { None, Adts, Latm, MpegAudio, Ac3 };

Family FamilyOf(CodecId codec)
{
    switch (codec) {
    case CodecId::Aac: return Family::Adts;
    case CodecId::AacLatm: return Family::Latm;
    case CodecId::Mp1:
    case CodecId::Mp2:
    case CodecId::Mp3: return Family::MpegAudio;
    case CodecId::Ac3:
    case CodecId::Eac3: return Family::Ac3;
    default: return Family::None;
    }
}

} // namespace

bool AudioFrameReader::ReadsFramesOf(CodecId codec)
{
    return FamilyOf(codec) != Family::None;
}

size_t AudioFrameReader::SizeBytes() const
{
    switch (FamilyOf(m_codec)) {
    case Family::Adts: return kAdtsHeaderBytes;
    case Family::Latm: return kLoasSyncBytes;
    case Family::MpegAudio: return kMpegAudioHeaderBytes;
    case Family::Ac3: return kAc3HeaderBytes;
    case Family::None: break;
    }
    return 0;
}

size_t AudioFrameReader::HeaderBytes() const
{
    // Only LATM needs more than its size bytes to tell the whole header; every other family reads
    // everything from its SizeBytes.
    return FamilyOf(m_codec) == Family::Latm ? kLatmHeaderBytes : SizeBytes();
}

std::optional<AudioFrameHeader> AudioFrameReader::Read(std::span<const uint8_t> bytes)
{
    switch (FamilyOf(m_codec)) {
    case Family::Adts: return ReadAdtsHeader(bytes);
    case Family::Latm: return m_latm.Read(bytes);
    case Family::MpegAudio: return ReadMpegAudioHeader(bytes);
    case Family::Ac3: return ReadAc3Header(bytes);
    case Family::None: break;
    }
    return std::nullopt;
}
