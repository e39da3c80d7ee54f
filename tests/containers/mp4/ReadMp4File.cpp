/*
 * Test helpers that read an MP4 stream either from a file on disk or from bytes in memory, both
 * ending in ReadMp4.
 */
#include "tests/containers/mp4/ReadMp4File.h"

#include "base/FileReader.h"
#include "containers/mp4/Mp4Reader.h"
#include "tests/support/ReaderFiles.h"

#include <gtest/gtest.h>

ReadResult ReadMp4File(const std::filesystem::path& path, const StreamPick& pick)
{
    FileReader file;
    const OpenError opened = file.Open(path.c_str());
    // EXPECT rather than ASSERT, so the helper still returns a failed ReadResult that the caller
    // can check.
    EXPECT_EQ(opened, OpenError::None) << path;
    if (opened != OpenError::None)
        return ReadResult::Failed(opened);
    return ReadMp4(file, pick);
}

ReadResult ReadMp4Bytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick)
{
    return ReadBytesWith(ReadMp4, bytes, name, pick);
}
