#pragma once

#include "containers/common/ParsedVideo.h"

#include <cstdint>
#include <filesystem>

// Opens `path` and reads it with ReadMp4; fails the test when the file cannot
// be opened at all.
ReadResult ReadMp4File(const std::filesystem::path& path, uint32_t videoStream = 0);
