/*
 * Runs a container reader over a file or over bytes in memory. For bytes, the reader table and the
 * full opener are also consulted, and gtest expectations check that the reader's outcome agrees
 * with theirs.
 */
#include "tests/support/ReaderFiles.h"

#include "base/FileReader.h"
#include "base/MemorySource.h"
#include "video/OpenVideo.h"
#include "video/ReaderTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

ReadResult ReadFileWith(ContainerReader read, const std::filesystem::path& file, const StreamPick& pick)
{
    FileReader reader;
    if (reader.Open(file.c_str()) != OpenError::None)
        throw std::runtime_error("cannot open " + file.string());
    return read(reader, pick, {});
}

ReadResult ReadBytesWith(ContainerReader read, std::span<const uint8_t> bytes, const std::string& name,
                         const StreamPick& pick)
{
    const MemorySource source(bytes);
    ReadResult result = read(source, pick, {});
    // The table is probed with at most kProbeBytes leading bytes, and min keeps first() in range
    // for fixtures shorter than that.
    const ReaderRow* row = FindReader(bytes.first(std::min(bytes.size(), kProbeBytes)));
    // Readers are told apart by their function pointers, so the row belongs to this reader only
    // when it holds the same read function.
    const bool ours = row != nullptr && row->read == read;
    // When another reader or none claims the bytes, this reader must refuse them, and the opener
    // is not run.
    if (!ours) {
        EXPECT_FALSE(result.stream) << name << ": the reader reads what the opener gives to "
                                   << (row ? row->name : "no reader");
        return result;
    }
    // The opener runs only on bytes the table gives to this reader, so the two outcomes are
    // comparable.
    const OpenedVideo opened = OpenVideo(source, pick);
    if (result.stream) {
        EXPECT_TRUE(opened.stream) << name << ": the reader reads it, the opener refuses it";
        if (opened.stream) {
            const VideoStreamInfo info = opened.stream->Info();
            EXPECT_EQ(info.container, result.stream->container) << name;
            EXPECT_EQ(info.frameCount, result.stream->frames.Count()) << name;
        }
    } else {
        // Both refused, so their failure values must match.
        EXPECT_EQ(opened.failure, result.failure) << name << ": the reader and the opener refuse it differently";
    }
    return result;
}
