#pragma once

#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <filesystem>
#include <span>

// Opens `path` and reads it with ReadMp4; fails the test when the file cannot
// be opened at all.
ReadResult ReadMp4File(const std::filesystem::path& path, uint32_t videoStream = 0);

// Writes `bytes` to a file of the test folder named `name` and reads it.
ReadResult ReadMp4Bytes(std::span<const uint8_t> bytes, const std::string& name, uint32_t videoStream = 0);
