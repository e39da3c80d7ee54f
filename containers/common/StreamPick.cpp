/*
 * Names stream kinds and finds the stream a StreamPick names in a file's list of kinds: by
 * position for Index picks, otherwise by counting the streams of the picked kind.
 */
#include "containers/common/StreamPick.h"

std::string_view StreamKindName(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Video: return "video";
    case StreamKind::Audio: return "audio";
    case StreamKind::Subtitle: return "subtitle";
    // Data, and any value outside the enum, fall through to "data".
    case StreamKind::Data: break;
    }
    return "data";
}

StreamPick StreamPick::OfKind(StreamKind kind, uint32_t number)
{
    StreamPick pick;
    pick.kind = kind;
    pick.number = number;
    return pick;
}

StreamPick StreamPick::AtIndex(uint32_t index)
{
    StreamPick pick;
    pick.by = By::Index;
    pick.number = index;
    return pick;
}

std::optional<size_t> StreamPick::Find(std::span<const StreamKind> kinds) const
{
    if (by == By::Index)
        return number < kinds.size() ? std::optional<size_t>(number) : std::nullopt;
    uint32_t seen = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind && seen++ == number)
            return i;
    return std::nullopt;
}
