/*
 * Tests the window-free functions behind the dialog's report settings. These are the mapping
 * between list item data and size units or modes, the integer reader for dialog text, and the
 * rules that turn the radio choice and count into a group size and a size mode.
 */
#include "res/MainDialogTemplate.h"
#include "res/Resource.h"
#include "ui/DialogInt.h"
#include "ui/ReportChoices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string_view>

namespace {

// The entries' texts, as the user reads them, against the settings the
// export gets from them.
TEST(ReportChoicesTest, EachListEntryStandsForItsSetting)
{
    // Every list entry in the dialog template is checked both ways, from item data to setting and
    // from setting to item data. Any entry not of the unit list is taken as a mode entry, and at()
    // throws on a text missing from the maps.
    const std::map<std::string_view, SizeUnit> units = {
        {"Byte単位で", SizeUnit::Byte}, {"KB単位で", SizeUnit::Kilo}, {"MB単位で", SizeUnit::Mega}};
    const std::map<std::string_view, SizeMode> modes = {{"合計サイズ", SizeMode::Total},
                                                        {"平均サイズ", SizeMode::Average}};
    size_t seen = 0;
    for (const ListDataRecord& entry : kMainDialogTemplate.listData) {
        if (entry.controlId == IDC_SIZE_UNIT) {
            EXPECT_EQ(SizeUnitOfItem(entry.itemData), units.at(entry.text)) << entry.text;
            EXPECT_EQ(ListItem(units.at(entry.text)), entry.itemData) << entry.text;
        } else {
            EXPECT_EQ(SizeModeOfItem(entry.itemData), modes.at(entry.text)) << entry.text;
            EXPECT_EQ(ListItem(modes.at(entry.text)), entry.itemData) << entry.text;
        }
        ++seen;
    }
    // The count shows the template holds these five entries and no others.
    EXPECT_EQ(seen, units.size() + modes.size());
}

// Item data that maps to no entry, and no selection at all, give the defaults.
TEST(ReportChoicesTest, NoSelectionOrUnknownDataCountsAsBytesAndTotals)
{
    EXPECT_EQ(SizeUnitOfItem(std::nullopt), SizeUnit::Byte);
    EXPECT_EQ(SizeUnitOfItem(99), SizeUnit::Byte);
    EXPECT_EQ(SizeModeOfItem(std::nullopt), SizeMode::Total);
    EXPECT_EQ(SizeModeOfItem(-1), SizeMode::Total);
}

struct IntCase {
    const char* text;
    int32_t value;
};

class ReadDialogIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadDialogIntTest, ReadsASignedDecimalOrGivesZero)
{
    // The text is printed in quotes so that empty and space-led inputs can be seen in failures.
    EXPECT_EQ(ReadDialogInt(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// A leading sign, leading spaces and leading zeros are accepted, but trailing characters are not.
// Anything outside int32 gives 0, so "-2147483648" is read while "-2147483649" and the 20-digit
// text give 0.
INSTANTIATE_TEST_SUITE_P(Texts, ReadDialogIntTest,
                         ::testing::Values(IntCase{"25", 25}, IntCase{"", 0}, IntCase{"0", 0}, IntCase{"-5", -5},
                                           IntCase{"+7", 7}, IntCase{"  12", 12}, IntCase{"12x", 0}, IntCase{"abc", 0},
                                           IntCase{"-", 0}, IntCase{"2147483647", 2147483647}, IntCase{"2147483648", 0},
                                           IntCase{"-2147483648", INT32_MIN}, IntCase{"-2147483649", 0},
                                           IntCase{"99999999999999999999", 0}, IntCase{"007", 7}));

// Only a positive count with every-N chosen gives a group size; otherwise the result is nullopt.
TEST(ReportChoicesTest, GroupSizeNeedsEveryNFramesAndAPositiveCount)
{
    EXPECT_EQ(GroupFrameCountFor(true, 25), 25);
    EXPECT_EQ(GroupFrameCountFor(true, 1), 1);
    EXPECT_EQ(GroupFrameCountFor(false, 25), std::nullopt);
    EXPECT_EQ(GroupFrameCountFor(true, 0), std::nullopt);
    EXPECT_EQ(GroupFrameCountFor(true, -3), std::nullopt);
}

// Average stands only with every-N chosen; each-frame reports totals.
TEST(ReportChoicesTest, AverageOnlyWithEveryNFramesAndAveragesChosen)
{
    EXPECT_EQ(SizeModeFor(true, SizeMode::Average), SizeMode::Average);
    EXPECT_EQ(SizeModeFor(true, SizeMode::Total), SizeMode::Total);
    EXPECT_EQ(SizeModeFor(false, SizeMode::Average), SizeMode::Total);
}

} // namespace
