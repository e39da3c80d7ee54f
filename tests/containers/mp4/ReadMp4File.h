#pragma once

#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Opens `path` and reads the stream `pick` names with ReadMp4; fails the
// test when the file cannot be opened at all.
ReadResult ReadMp4File(const std::filesystem::path& path, const StreamPick& pick = {});

// Reads `bytes` from memory, and checks that the opener agrees (see
// ReadBytesWith); `name` names the fixture in what the test says.
ReadResult ReadMp4Bytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick = {});
