#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Real AVI files made by ffmpeg at test time, and an independent reading of
// their packets by ffprobe to compare against.

// True when both ffmpeg and ffprobe can be run.
bool FfmpegAvailable();

// Runs `ffmpeg -v error -y -nostdin <ffmpegArgs> -f avi <out>` once per name in
// this test process (later calls return the cached file). `ffmpegArgs` goes to
// the shell as written: inputs (e.g. `-f lavfi -i testsrc=d=1`), codecs,
// maps. Throws std::runtime_error when ffmpeg fails.
std::filesystem::path MakeFfmpegAvi(const std::string& name, const std::string& ffmpegArgs);

// Same, but the muxer writes to a pipe, so it cannot seek back: no idx1, and
// the header sizes are left as first written.
std::filesystem::path MakeFfmpegAviThroughPipe(const std::string& name, const std::string& ffmpegArgs);

// Any container: runs `ffmpeg -v error -y -nostdin <ffmpegArgs> -f <muxer>
// <out>`, where out is NAME.EXTENSION in the test folder; cached per name as
// MakeFfmpegAvi. Throws std::runtime_error when ffmpeg fails.
std::filesystem::path MakeFfmpegFile(const std::string& name, const std::string& ffmpegArgs, const std::string& muxer,
                                     const std::string& extension);

struct ProbedPacket {
    uint32_t size = 0;
    bool key = false;
};

// The packets of the file's `videoIndex`-th video stream as ffprobe lists them,
// in order. Throws std::runtime_error when ffprobe fails.
std::vector<ProbedPacket> ProbeVideoPackets(const std::filesystem::path& file, int videoIndex = 0);

// A packet with its times, in ticks of the stream's time base.
struct TimedPacket {
    uint32_t size = 0;
    bool key = false;
    std::optional<int64_t> dts, pts; // none where ffprobe prints N/A
    int64_t pos = -1; // the packet's file position, -1 when unknown
};

struct ProbedStream {
    uint32_t timeBaseNum = 0, timeBaseDen = 0; // one tick is num / den seconds
    std::vector<TimedPacket> packets;
};

// The packets of the file's `videoIndex`-th video stream with their times, in
// stored order. `extraArgs` go before the input (e.g. "-ignore_editlist 1").
// Throws std::runtime_error when ffprobe fails.
ProbedStream ProbeTimedPackets(const std::filesystem::path& file, int videoIndex = 0,
                               const std::string& extraArgs = "");
// The same for any stream, named as ffprobe's -select_streams takes it ("a:0", "3").
ProbedStream ProbeStreamPackets(const std::filesystem::path& file, const std::string& stream,
                                const std::string& extraArgs = "");

// What ffprobe says of one stream of a file.
struct ProbedStreamInfo {
    std::string kind; // codec_type: video, audio, subtitle, data, unknown
    std::string codec; // codec_name, empty where ffprobe names none
    std::string language; // the language tag, empty where there is none
};

// Every stream of the file in ffprobe's order. Throws std::runtime_error
// when ffprobe fails.
std::vector<ProbedStreamInfo> ProbeStreams(const std::filesystem::path& file);

// The picture type ffprobe's decoder gives each frame of the file's first video
// stream ('I', 'P', 'B', ...), keyed by the position of the packet it came
// from. Throws std::runtime_error when ffprobe fails.
std::map<int64_t, char> ProbeFramePictureTypes(const std::filesystem::path& file);

// The codec configuration (extradata) of the file's first video stream, e.g.
// an MP4's avcC record; empty when there is none.
std::vector<uint8_t> ProbeExtradata(const std::filesystem::path& file);

// The fields of the first sequence parameter set that ffmpeg's trace_headers
// bitstream filter prints for the file's first video stream, by the name it
// prints (e.g. "bit_rate_value_minus1[0]"), the first of each name. Throws
// std::runtime_error when ffmpeg fails.
std::map<std::string, uint64_t> TraceSequenceHeaderFields(const std::filesystem::path& file);

// A copy of `source` cut to `size` bytes, named `name` in the test folder.
std::filesystem::path TruncatedCopy(const std::filesystem::path& source, const std::string& name, uint64_t size);
