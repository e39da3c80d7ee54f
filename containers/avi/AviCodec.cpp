#include "containers/avi/AviCodec.h"

#include "base/FourCc.h"

// Uncompressed frames carry compression 0; otherwise the compression names
// the codec better than the handler, which some writers leave blank.
Codec AviStreamCodec(uint32_t handler, uint32_t compression)
{
    constexpr uint32_t kUncompressed = 0;
    constexpr uint32_t kDibHandler = FourCc("DIB ");
    if (compression == kUncompressed)
        return handler == 0 || handler == kDibHandler || handler == FourCc("RAW ") ? Codec{CodecId::Raw, handler}
                                                                                   : CodecFromFourCc(handler);
    const Codec codec = CodecFromFourCc(compression);
    return codec.id != CodecId::Unknown || handler == 0 ? codec : CodecFromFourCc(handler);
}

NalFraming AviNalFraming(uint32_t fourcc)
{
    for (const uint32_t mp4Code :
         {FourCc("avc1"), FourCc("AVC1"), FourCc("hvc1"), FourCc("HVC1"), FourCc("hev1"), FourCc("HEV1")})
        if (fourcc == mp4Code)
            return NalFraming::LengthPrefixed;
    return NalFraming::AnnexB;
}
