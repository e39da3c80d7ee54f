#pragma once

#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// One frame as the tests compare them: its size, key flag and times in
// milliseconds as the file gives them (not relative to the first frame); the
// presentation time is the decode time where the file gives none.
struct SeenFrame {
    uint32_t bytes = 0;
    bool key = false;
    int64_t dts = 0;
    int64_t pts = 0;
    friend bool operator==(const SeenFrame&, const SeenFrame&) = default;
};

void PrintTo(const SeenFrame& f, std::ostream* os);

std::vector<SeenFrame> FramesOf(const ParsedStream& video);

// ReadFlv over a file, or over bytes written to a file named `name` first.
ReadResult ReadFlvFile(const std::filesystem::path& file, const StreamPick& pick = {});
ReadResult ReadFlvBytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick = {});
