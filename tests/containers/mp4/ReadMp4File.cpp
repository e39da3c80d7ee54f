#include "tests/containers/mp4/ReadMp4File.h"

#include "containers/mp4/Mp4Reader.h"
#include "tests/support/ByteSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

ReadResult ReadMp4File(const std::filesystem::path& path, uint32_t videoStream)
{
    FileReader file;
    const OpenError opened = file.Open(path.c_str());
    EXPECT_EQ(opened, OpenError::None) << path;
    if (opened != OpenError::None)
        return ReadResult::Failed(opened);
    return ReadMp4(file, videoStream);
}

ReadResult ReadMp4Bytes(std::span<const uint8_t> bytes, const std::string& name, uint32_t videoStream)
{
    const std::filesystem::path path = TestTempPath(name + ".mp4");
    WriteFileBytes(path, bytes);
    return ReadMp4File(path, videoStream);
}
