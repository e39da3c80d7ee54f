/*
 * Maps each container to its short name. MpegTs, and any value outside the listed cases, reaches
 * the final return.
 */
#include "base/Container.h"

std::string_view ContainerName(Container container)
{
    switch (container) {
    case Container::Avi: return "avi";
    case Container::Mp4: return "mp4";
    case Container::Mov: return "mov";
    case Container::Matroska: return "matroska";
    case Container::WebM: return "webm";
    case Container::Flv: return "flv";
    case Container::MpegTs: break;
    }
    return "mpegts";
}
