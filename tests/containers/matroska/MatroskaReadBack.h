#pragma once

#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// Reads a file with the Matroska reader.
ReadResult ReadMatroskaFile(const std::filesystem::path& path, const StreamPick& pick = {});
// Writes `bytes` to a test file named `name` and reads it.
ReadResult ReadMatroskaBytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick = {});

// One frame as the reader gave it, with absolute times in the stream's ticks.
struct ReadFrame {
    uint32_t bytes = 0;
    bool key = false;
    int64_t decode = 0;
    int64_t presentation = 0;
    friend bool operator==(const ReadFrame&, const ReadFrame&) = default;
};

void PrintTo(const ReadFrame& frame, std::ostream* os);

std::vector<ReadFrame> FramesOf(const FrameIndex& index);

// The rule for decode times, worked out plainly: the i-th smallest of the
// presentation times.
std::vector<int64_t> SortedTimes(std::vector<int64_t> presentation);
