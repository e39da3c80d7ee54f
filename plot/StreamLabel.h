#pragma once

#include "containers/common/StreamPick.h"
#include "plot/PlotWords.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the stream choice and the streams view say of one of a file's streams.
struct StreamDescription {
    StreamKind kind = StreamKind::Video;
    uint32_t number = 0; // among the file's streams of its kind, from 0
    std::string codec; // printable, may be empty
    int32_t width = 0, height = 0; // video
    uint32_t sampleRate = 0, channels = 0; // audio, where stated
};

// The file's streams in the container's order, each numbered among those of
// its kind.
std::vector<StreamDescription> DescribeStreams(std::span<const VideoStreamInfo> streams);

const char* KindWord(const PlotWords& words, StreamKind kind);
// The stream's format: "h264 1920×1080", "aac 48 kHz 2ch"; what is not
// stated is left out.
std::string StreamFormat(const PlotWords& words, const StreamDescription& stream);
// Its kind and number, counted from 1: "映像 1", "音声 2".
std::string StreamName(const PlotWords& words, const StreamDescription& stream);
// Its name, then its format: "映像 1: h264
// 1920×1080", "音声 1: aac 48 kHz 2ch".
std::string StreamLabel(const PlotWords& words, const StreamDescription& stream);
