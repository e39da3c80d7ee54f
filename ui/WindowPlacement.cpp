#include "ui/WindowPlacement.h"

#include <algorithm>

namespace {

// Room left between the two frames.
constexpr int kGap = 8;

enum class Edge { Right, Below, Left, Above };

// The part of the work area on one side of the owner, the gap kept.
struct Side {
    Edge edge;
    wxRect room;
};

// A window of `size`, cut to the room, against the owner's edge and lined up
// with its top or left as far as the room allows.
wxRect Fitted(const Side& side, const wxRect& owner, const wxSize& size)
{
    const wxRect& room = side.room;
    const int width = std::min(size.x, room.width);
    const int height = std::min(size.y, room.height);
    const int alignedX = std::clamp(owner.x, room.x, room.GetRight() + 1 - width);
    const int alignedY = std::clamp(owner.y, room.y, room.GetBottom() + 1 - height);
    switch (side.edge) {
    case Edge::Right: return {room.x, alignedY, width, height};
    case Edge::Below: return {alignedX, room.y, width, height};
    case Edge::Left: return {room.GetRight() + 1 - width, alignedY, width, height};
    case Edge::Above: break;
    }
    return {alignedX, room.GetBottom() + 1 - height, width, height};
}

long Area(const wxRect& room, const wxSize& wanted)
{
    return static_cast<long>(std::min(room.width, wanted.x)) * std::min(room.height, wanted.y);
}

} // namespace

wxRect PlaceBeside(const wxRect& owner, const wxSize& wanted, const wxSize& smallest, const wxRect& workArea)
{
    const int right = owner.GetRight() + 1 + kGap;
    const int below = owner.GetBottom() + 1 + kGap;
    const int workRight = workArea.GetRight() + 1;
    const int workBottom = workArea.GetBottom() + 1;
    // In the order they are preferred.
    const Side sides[] = {
        {Edge::Right, {right, workArea.y, workRight - right, workArea.height}},
        {Edge::Below, {workArea.x, below, workArea.width, workBottom - below}},
        {Edge::Left, {workArea.x, workArea.y, owner.x - kGap - workArea.x, workArea.height}},
        {Edge::Above, {workArea.x, workArea.y, workArea.width, owner.y - kGap - workArea.y}},
    };
    for (const Side& side : sides) {
        if (side.room.width >= wanted.x && side.room.height >= wanted.y)
            return Fitted(side, owner, wanted);
    }
    const Side* roomiest = nullptr;
    for (const Side& side : sides) {
        if (side.room.width >= smallest.x && side.room.height >= smallest.y &&
            (!roomiest || Area(side.room, wanted) > Area(roomiest->room, wanted)))
            roomiest = &side;
    }
    if (roomiest)
        return Fitted(*roomiest, owner, wanted);
    const wxSize size(std::min(wanted.x, workArea.width), std::min(wanted.y, workArea.height));
    return {std::clamp(right, workArea.x, workRight - size.x), std::clamp(owner.y, workArea.y, workBottom - size.y),
            size.x, size.y};
}
