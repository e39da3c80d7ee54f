#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What a stream of a file carries.
enum class StreamKind { Video, Audio, Subtitle, Data };

// The word --info and the formats use: video, audio, subtitle, data.
std::string_view StreamKindName(StreamKind kind);

// Which stream of a file a caller asks for: the number-th stream of a kind
// (as ffprobe's v:1 or a:0), or the index-th of all the file's streams in
// the container's own order (ffprobe's 3).
struct StreamPick {
    enum class By { Kind, Index };

    By by = By::Kind;
    StreamKind kind = StreamKind::Video;
    uint32_t number = 0;

    StreamPick() = default;
    // A bare number: the number-th video stream, as scripts have always meant it.
    StreamPick(uint32_t videoNumber) : number(videoNumber) {}
    static StreamPick OfKind(StreamKind kind, uint32_t number);
    static StreamPick AtIndex(uint32_t index);

    // The position in `kinds` (the file's streams in order) of the stream
    // picked; none where the file has no such stream.
    std::optional<size_t> Find(std::span<const StreamKind> kinds) const;
    friend bool operator==(const StreamPick&, const StreamPick&) = default;
};
