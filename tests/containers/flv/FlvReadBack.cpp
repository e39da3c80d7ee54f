/*
 * Helpers the FLV tests share. PrintTo gives gtest a readable form of a SeenFrame. FramesOf turns
 * a parsed stream's frame index back into the times the file gave. The two Read functions run
 * ReadFlv through the common file and bytes readers.
 */
#include "tests/containers/flv/FlvReadBack.h"

#include "containers/flv/FlvReader.h"
#include "tests/support/ReaderFiles.h"

void PrintTo(const SeenFrame& f, std::ostream* os)
{
    *os << "{" << f.bytes << (f.key ? " K" : " _") << " dts " << f.dts << " pts " << f.pts << "}";
}

std::vector<SeenFrame> FramesOf(const ParsedStream& video)
{
    const FrameIndex& index = video.frames;
    std::vector<SeenFrame> frames;
    const int64_t first = index.FirstDecodeTicks();
    for (size_t i = 0; i < index.Count(); ++i) {
        // Index times count from the first decode time, so adding `first` back restores the file's
        // milliseconds; a frame with no presentation time takes its decode time.
        const int64_t dts = first + static_cast<int64_t>(index.DecodeTicks(i));
        const std::optional<int64_t> pts = index.PresentationTicks(i);
        frames.push_back({index.Bytes(i), index.Key(i), dts, pts ? first + *pts : dts});
    }
    return frames;
}

ReadResult ReadFlvFile(const std::filesystem::path& file, const StreamPick& pick)
{
    return ReadFileWith(ReadFlv, file, pick);
}

ReadResult ReadFlvBytes(std::span<const uint8_t> bytes, const std::string& name, const StreamPick& pick)
{
    return ReadBytesWith(ReadFlv, bytes, name, pick);
}
