#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedVideo.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

using ContainerReaderFunction = ReadResult (*)(const ByteSource&, uint32_t, const ReadOptions&);

// A container reader over a file; throws std::runtime_error when the file
// cannot be opened.
ReadResult ReadFileWith(ContainerReaderFunction read, const std::filesystem::path& file, uint32_t videoStream);
// The same over bytes in memory. The bytes are opened through the opener
// too, and the test fails where the two disagree: a file the reader reads is
// one the opener gives to this reader and opens with the same frames; a file
// the opener gives to it and it refuses, the opener refuses for the same
// reason; bytes the opener gives to another reader are not this reader's.
// `name` names the fixture in what the test says.
ReadResult ReadBytesWith(ContainerReaderFunction read, std::span<const uint8_t> bytes, const std::string& name,
                         uint32_t videoStream);
