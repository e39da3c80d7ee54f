#include "tests/support/ReaderFiles.h"

#include "base/FileReader.h"
#include "base/MemorySource.h"
#include "video/OpenVideo.h"
#include "video/ReaderTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

ReadResult ReadFileWith(ContainerReaderFunction read, const std::filesystem::path& file, uint32_t videoStream)
{
    FileReader reader;
    if (reader.Open(file.c_str()) != OpenError::None)
        throw std::runtime_error("cannot open " + file.string());
    return read(reader, videoStream, {});
}

ReadResult ReadBytesWith(ContainerReaderFunction read, std::span<const uint8_t> bytes, const std::string& name,
                         uint32_t videoStream)
{
    const MemorySource source(bytes);
    ReadResult result = read(source, videoStream, {});
    const ReaderRow* row = FindReader(bytes.first(std::min(bytes.size(), kProbeBytes)));
    const bool ours = row != nullptr && row->read == read;
    if (!ours) {
        EXPECT_FALSE(result.video) << name << ": the reader reads what the opener gives to "
                                   << (row ? row->name : "no reader");
        return result;
    }
    const OpenedVideo opened = OpenVideo(source, videoStream);
    if (result.video) {
        EXPECT_TRUE(opened.stream) << name << ": the reader reads it, the opener refuses it";
        if (opened.stream) {
            const VideoStreamInfo info = opened.stream->Info();
            EXPECT_EQ(info.container, result.video->container) << name;
            EXPECT_EQ(info.frameCount, result.video->frames.Count()) << name;
        }
    } else {
        EXPECT_EQ(opened.failure, result.failure) << name << ": the reader and the opener refuse it differently";
    }
    return result;
}
