#include "tests/support/ReaderFiles.h"

#include "tests/support/ByteSink.h"

#include <stdexcept>

ReadResult ReadFileWith(ContainerReaderFunction read, const std::filesystem::path& file, uint32_t videoStream)
{
    FileReader reader;
    if (reader.Open(file.c_str()) != OpenError::None)
        throw std::runtime_error("cannot open " + file.string());
    return read(reader, videoStream, {});
}

ReadResult ReadBytesWith(ContainerReaderFunction read, std::span<const uint8_t> bytes,
                         const std::filesystem::path& file, uint32_t videoStream)
{
    WriteFileBytes(file, bytes);
    return ReadFileWith(read, file, videoStream);
}
