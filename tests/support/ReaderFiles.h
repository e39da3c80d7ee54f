#pragma once

#include "containers/common/FileReader.h"
#include "containers/common/ParsedVideo.h"

#include <cstdint>
#include <filesystem>
#include <span>

using ContainerReaderFunction = ReadResult (*)(const FileReader&, uint32_t, const ReadOptions&);

// A container reader over a file; throws std::runtime_error when the file
// cannot be opened.
ReadResult ReadFileWith(ContainerReaderFunction read, const std::filesystem::path& file, uint32_t videoStream);
// The same over bytes written first to `file` in the test folder's name.
ReadResult ReadBytesWith(ContainerReaderFunction read, std::span<const uint8_t> bytes,
                         const std::filesystem::path& file, uint32_t videoStream);
