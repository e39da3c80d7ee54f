#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>


// A container reader over a file; throws std::runtime_error when the file
// cannot be opened.
ReadResult ReadFileWith(ContainerReader read, const std::filesystem::path& file, const StreamPick& pick);
// The same over bytes in memory. The bytes are opened through the opener
// too, and the test fails where the two disagree: a file the reader reads is
// one the opener gives to this reader and opens with the same frames; a file
// the opener gives to it and it refuses, the opener refuses for the same
// reason; bytes the opener gives to another reader are not this reader's.
// `name` names the fixture in what the test says.
ReadResult ReadBytesWith(ContainerReader read, std::span<const uint8_t> bytes, const std::string& name,
                         const StreamPick& pick);
