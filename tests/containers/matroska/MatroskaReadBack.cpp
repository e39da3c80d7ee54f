/*
 * Wraps the Matroska reader for tests and puts its output into a form that is easy to compare. The
 * two read functions pass the reader to shared helpers, one reading a file path and one reading
 * bytes under a test file name. FramesOf turns a FrameIndex into absolute ReadFrame records, which
 * gtest prints through PrintTo when a comparison fails. SortedTimes sorts presentation times.
 */
#include "tests/containers/matroska/MatroskaReadBack.h"

#include "containers/matroska/MatroskaReader.h"
#include "tests/support/ReaderFiles.h"

#include <algorithm>

ReadResult ReadMatroskaFile(const std::filesystem::path& path, const StreamPick& pick)
{
    return ReadFileWith(ReadMatroska, path, pick);
}

ReadResult ReadMatroskaBytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick)
{
    return ReadBytesWith(ReadMatroska, bytes, name, pick);
}

void PrintTo(const ReadFrame& frame, std::ostream* os)
{
    *os << "{" << frame.bytes << (frame.key ? " key" : "") << " dts " << frame.decode << " pts " << frame.presentation
        << "}";
}

std::vector<ReadFrame> FramesOf(const FrameIndex& index)
{
    std::vector<ReadFrame> frames;
    const int64_t first = index.FirstDecodeTicks();
    for (size_t i = 0; i < index.Count(); ++i) {
        // The index stores decode times relative to its first one. For example, first 1000 and
        // offset 40 give 1040. A frame without its own presentation time gets its decode time.
        const int64_t decode = first + static_cast<int64_t>(index.DecodeTicks(i));
        frames.push_back({index.Bytes(i), index.Key(i), decode,
                          index.PresentationTicks(i) ? first + *index.PresentationTicks(i) : decode});
    }
    return frames;
}

std::vector<int64_t> SortedTimes(std::vector<int64_t> presentation)
{
    std::sort(presentation.begin(), presentation.end());
    return presentation;
}
