#pragma once

#include <string_view>

// The containers Quorvel reads.
enum class Container { Avi, Mp4, Mov, Matroska, WebM, Flv, MpegTs };

// The short lower-case name --info prints: avi, mp4, mov, matroska, webm, flv, mpegts.
std::string_view ContainerName(Container container);
