/*
 * Tests PlaceBeside, which places a window of a wanted size next to an owner rectangle inside a
 * work area, never smaller than a least size. Table rows give hand-worked results for the right,
 * below, left and above sides in turn, for shrinking, for a work area offset by a panel, and for
 * an owner that fills the screen. A sweep then checks, over a grid of owner positions, that the
 * window stays on the screen and clear of the owner.
 */
#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const wxRect kScreen(0, 0, 1280, 1024);
const wxSize kSmallest(320, 240);

struct PlacementRow {
    const char* name;
    wxRect owner;
    wxSize wanted;
    wxRect workArea;
    wxRect expected; // worked out by hand, with the 8-pixel gap
};

void PrintTo(const PlacementRow& row, std::ostream* out)
{
    *out << row.name;
}

class WindowPlacementTest : public testing::TestWithParam<PlacementRow> {};

TEST_P(WindowPlacementTest, PlacesBesideTheOwnerInsideTheWorkArea)
{
    const PlacementRow& row = GetParam();
    const wxRect placed = PlaceBeside(row.owner, row.wanted, kSmallest, row.workArea);
    EXPECT_EQ(placed, row.expected) << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
    // Whichever side is chosen, the result must lie inside the work area.
    EXPECT_TRUE(row.workArea.Contains(placed));
}

// For example, the owner {100,100,300,200} ends at x 400, so with the 8-pixel gap the window
// starts at 408 and keeps the owner's top. In RightKeepsInsideTheBottom, y 900 would overflow
// 1024, so it is pulled up to 1024-300=724.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPlacementTest,
    testing::Values(
        PlacementRow{"RightWhenItFits", {100, 100, 300, 200}, {400, 300}, kScreen, {408, 100, 400, 300}},
        PlacementRow{"RightKeepsInsideTheBottom", {100, 900, 300, 100}, {400, 300}, kScreen, {408, 724, 400, 300}},
        PlacementRow{"BelowWhenTheRightIsFull", {800, 100, 400, 300}, {400, 300}, kScreen, {800, 408, 400, 300}},
        PlacementRow{"LeftWhenRightAndBelowAreFull", {800, 600, 400, 300}, {400, 300}, kScreen, {392, 600, 400, 300}},
        PlacementRow{"AboveAsTheLastWholeSide", {100, 500, 1100, 500}, {400, 300}, kScreen, {100, 192, 400, 300}},
        // The dialog centred: 418 pixels right of it, 422 left, too little
        // above and below; the graph shrinks into the roomiest side.
        PlacementRow{"ShrunkIntoTheRoomiestSide", {430, 190, 424, 723}, {1000, 520}, kScreen, {0, 190, 422, 520}},
        PlacementRow{"WorkAreaBelowAPanel", {100, 0, 300, 200}, {400, 300}, {0, 40, 1280, 984}, {408, 40, 400, 300}},
        PlacementRow{"OverTheOwnerOnlyWithoutRoom", {0, 0, 1280, 1024}, {400, 300}, kScreen, {880, 0, 400, 300}}),
    [](const testing::TestParamInfo<PlacementRow>& row) { return std::string(row.param.name); });

// Wherever there was room, the window is clear of its owner.
TEST(WindowPlacementClearTest, NeverOverTheOwnerWhenASideHasRoom)
{
    // The owner's left steps up to 880 and its top up to 724, so the 400x300 owner always lies
    // within the 1280x1024 screen. The wanted 1000x520 may need shrinking to fit beside it.
    for (int x = 0; x <= 880; x += 40) {
        for (int y = 0; y <= 724; y += 40) {
            const wxRect owner(x, y, 400, 300);
            const wxRect placed = PlaceBeside(owner, {1000, 520}, kSmallest, kScreen);
            EXPECT_FALSE(placed.Intersects(owner)) << x << "," << y;
            EXPECT_TRUE(kScreen.Contains(placed)) << x << "," << y;
        }
    }
}

} // namespace
