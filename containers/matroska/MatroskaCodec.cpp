#include "containers/matroska/MatroskaCodec.h"

#include <array>
#include <utility>

namespace {

constexpr std::string_view kVfw = "V_MS/VFW/FOURCC";

// Exact names, then names that only start a family (the MPEG-4 profiles).
constexpr std::array kExact = {
    std::pair{std::string_view("V_MPEG4/ISO/AVC"), CodecId::H264},
    std::pair{std::string_view("V_MPEGH/ISO/HEVC"), CodecId::Hevc},
    std::pair{std::string_view("V_VP8"), CodecId::Vp8},
    std::pair{std::string_view("V_VP9"), CodecId::Vp9},
    std::pair{std::string_view("V_AV1"), CodecId::Av1},
    std::pair{std::string_view("V_MPEG4/MS/V3"), CodecId::MsMpeg4},
    std::pair{std::string_view("V_MPEG1"), CodecId::Mpeg1},
    std::pair{std::string_view("V_MPEG2"), CodecId::Mpeg2},
    std::pair{std::string_view("V_MJPEG"), CodecId::Mjpeg},
    std::pair{std::string_view("V_PRORES"), CodecId::ProRes},
    std::pair{std::string_view("V_THEORA"), CodecId::Theora},
    std::pair{std::string_view("V_UNCOMPRESSED"), CodecId::Raw},
    std::pair{std::string_view("V_FFV1"), CodecId::Ffv1},
};

constexpr std::array kFamilies = {
    std::pair{std::string_view("V_MPEG4/ISO/ASP"), CodecId::Mpeg4Part2},
    std::pair{std::string_view("V_MPEG4/ISO/SP"), CodecId::Mpeg4Part2},
    std::pair{std::string_view("V_MPEG4/ISO/AP"), CodecId::Mpeg4Part2},
};

} // namespace

bool CarriesBitmapInfo(std::string_view codecId)
{
    return codecId == kVfw;
}

Codec CodecFromMatroskaId(std::string_view codecId, uint32_t vfwFourCc)
{
    if (CarriesBitmapInfo(codecId))
        return CodecFromFourCc(vfwFourCc);
    for (const auto& [name, id] : kExact)
        if (codecId == name)
            return {id, 0};
    for (const auto& [prefix, id] : kFamilies)
        if (codecId.starts_with(prefix))
            return {id, 0};
    return {};
}
