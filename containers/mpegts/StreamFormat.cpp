/*
 * Turns a PMT entry into a stream kind and codec. The stream_type picks the codec from a fixed
 * table; where the table has no entry, the codec the descriptors carry is used instead. The kind
 * then follows from the codec alone.
 */
#include "containers/mpegts/StreamFormat.h"

namespace {

StreamKind KindOf(CodecId codec)
{
    switch (codec) {
    case CodecId::Mpeg1:
    case CodecId::Mpeg2:
    case CodecId::Mpeg4Part2:
    case CodecId::H264:
    case CodecId::Hevc:
    case CodecId::Vc1: return StreamKind::Video;
    case CodecId::DvbTeletext:
    case CodecId::DvbSubtitle: return StreamKind::Subtitle;
    case CodecId::Unknown:
    case CodecId::TimedId3:
    case CodecId::Scte35: return StreamKind::Data;
    // Every codec not named above counts as audio, among them Mp3, Aac, AacLatm, Ac3 and Eac3.
    default: return StreamKind::Audio;
    }
}

CodecId CodecOfStreamType(uint8_t streamType)
{
    switch (streamType) {
    case 0x01: return CodecId::Mpeg1;
    case 0x02: return CodecId::Mpeg2;
    case 0x03: // MPEG-1 audio
    case 0x04: return CodecId::Mp3; // MPEG-2 audio
    case 0x0F: return CodecId::Aac;
    case 0x10: return CodecId::Mpeg4Part2;
    case 0x11: return CodecId::AacLatm;
    case 0x15: return CodecId::TimedId3; // metadata in PES packets
    case 0x1B: return CodecId::H264;
    case 0x24: return CodecId::Hevc;
    case 0x81: return CodecId::Ac3;
    case 0x86: return CodecId::Scte35;
    case 0x87: return CodecId::Eac3;
    case 0xEA: return CodecId::Vc1;
    default: return CodecId::Unknown;
    }
}

} // namespace

TsStreamFormat FormatOfStream(uint8_t streamType, const EsDescriptors& descriptors)
{
    CodecId codec = CodecOfStreamType(streamType);
    // 0x06 and every unlisted type land here. When the descriptors give Unknown too, KindOf makes
    // the stream Data.
    if (codec == CodecId::Unknown)
        codec = descriptors.codec;
    return {KindOf(codec), codec};
}
