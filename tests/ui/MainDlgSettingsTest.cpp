/*
 * Checks how the main dialog turns its controls into report settings: the size unit from the unit
 * list, the group frame count from the radio buttons and count field, and the size mode from the
 * mode list. Each test drives the fixture's dialog through control-level calls such as SetCurSel,
 * SetDlgItemText and ClickRadio, then reads the dialog's getters. The parameterised tables trace
 * the count parsing and the average choice through their cases.
 */
#include "MainDlgFixture.h"
#include "res/MainDialogTemplate.h"
#include "ui/ReportChoices.h"

#include <utility>

#include <wx/choice.h>

namespace {

using MainDlgSettingsTest = MainDlgFixture;

// Without any file opened, the getters already give the defaults: the byte unit, groups of one
// frame and totals.
TEST_F(MainDlgSettingsTest, FreshDialogReportsEachFrameTotalsInBytes)
{
    EXPECT_EQ(dialog.GetSizeUnit(), SizeUnit::Byte);
    EXPECT_EQ(dialog.GetGroupFrameCount(), 1);
    EXPECT_EQ(dialog.GetSizeMode(), SizeMode::Total);
}

// Each unit entry is selected by its text rather than by position, so the test holds whatever
// order the list's sorting gives. The final check pins that order, with the KB entry at index 1.
TEST_F(MainDlgSettingsTest, UnitListEntriesGiveTheirUnitsWhereverSortingPutsThem)
{
    const std::pair<const char*, SizeUnit> entries[] = {
        {"Byte単位で", SizeUnit::Byte}, {"KB単位で", SizeUnit::Kilo}, {"MB単位で", SizeUnit::Mega}};
    auto* list = static_cast<wxChoice*>(dialog.GetDlgItem(IDC_SIZE_UNIT));
    for (const auto& [text, unit] : entries) {
        dialog.SetCurSel(IDC_SIZE_UNIT, list->FindString(wxString::FromUTF8(text)));
        EXPECT_EQ(dialog.GetSizeUnit(), unit) << text;
    }
    EXPECT_EQ(list->GetString(1).utf8_string(), "KB単位で") << "sorted as before";
}

// SetCurSelData looks an entry up by the item data that ListItem gives for a setting and returns
// false when no entry carries it. GetCurSelData gives nullopt once the selection is cleared with
// -1.
TEST_F(MainDlgSettingsTest, SelectingBySettingFindsItsEntry)
{
    const auto* list = static_cast<wxChoice*>(dialog.GetDlgItem(IDC_SIZE_UNIT));
    ASSERT_TRUE(dialog.SetCurSelData(IDC_SIZE_UNIT, ListItem(SizeUnit::Mega)));
    EXPECT_EQ(list->GetStringSelection().utf8_string(), "MB単位で");
    EXPECT_EQ(dialog.GetCurSelData(IDC_SIZE_UNIT), ListItem(SizeUnit::Mega));
    // 99 matches no entry, so the call fails and the earlier Mega selection stays.
    EXPECT_FALSE(dialog.SetCurSelData(IDC_SIZE_UNIT, 99));
    EXPECT_EQ(list->GetStringSelection().utf8_string(), "MB単位で") << "an unknown setting leaves the selection";
    dialog.SetCurSel(IDC_SIZE_UNIT, -1);
    EXPECT_EQ(dialog.GetCurSelData(IDC_SIZE_UNIT), std::nullopt);
}

// One row of the count table: the radio clicked, the text typed into the count field, the count
// the getter should give, and whether the every-N radio is still checked afterwards.
struct CountCase {
    const char* name;
    bool everyNFrames;
    const char* countText;
    int32_t groupFrameCount;
    bool everyNFramesStaysChecked;
};

class GroupFrameCountTest : public MainDlgFixture, public testing::WithParamInterface<CountCase> {};

// Only a whole number from 1 to INT32_MAX is taken as the count; anything else gives 1.
TEST_P(GroupFrameCountTest, ReadsTheCountOrFallsBackToEachFrame)
{
    const CountCase& row = GetParam();
    Open();
    ClickRadio(dialog, row.everyNFrames ? IDC_EVERY_N_FRAMES : IDC_EACH_FRAME);
    dialog.SetDlgItemText(IDC_N_FRAMES, row.countText);

    EXPECT_EQ(dialog.GetGroupFrameCount(), row.groupFrameCount);

    // A fallback moves the check back to each-frame. The count field keeps its text and stays
    // enabled, because its enabled state follows the radio last clicked, not the check.
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES), row.everyNFramesStaysChecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_EACH_FRAME), !row.everyNFramesStaysChecked);
    EXPECT_EQ(Text(IDC_N_FRAMES), row.countText);
    EXPECT_EQ(Enabled(IDC_N_FRAMES), row.everyNFrames);
}

// For example, "2147483648" is one past INT32_MAX, so it cannot be read and falls back to 1, while
// "2147483647" is taken as it is. The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Rows, GroupFrameCountTest,
                         testing::Values(CountCase{"EachFrameIgnoresTheCount", false, "25", 1, false},
                                         CountCase{"EveryNFramesTakesTheCount", true, "25", 25, true},
                                         CountCase{"OneIsTakenAsIs", true, "1", 1, true},
                                         CountCase{"EmptyCountFallsBack", true, "", 1, false},
                                         CountCase{"ZeroFallsBack", true, "0", 1, false},
                                         CountCase{"NegativeFallsBack", true, "-3", 1, false},
                                         CountCase{"TextFallsBack", true, "abc", 1, false},
                                         CountCase{"BeyondInt32FallsBack", true, "2147483648", 1, false},
                                         CountCase{"LargestInt32IsTaken", true, "2147483647", 2147483647, true}),
                         [](const testing::TestParamInfo<CountCase>& row) { return std::string(row.param.name); });

// sizeMode is the index chosen in the mode list: 1 for the second, average entry and 0 for the
// first, total entry.
struct AverageCase {
    const char* name;
    bool everyNFrames;
    int sizeMode;
    bool average;
};

class AverageModeTest : public MainDlgFixture, public testing::WithParamInterface<AverageCase> {};

// The list index is chosen while every-N is checked. For the each-frame row, the radio is switched
// back afterwards, so the list still shows the chosen entry and only the radio makes the mode
// Total.
TEST_P(AverageModeTest, AveragesOnlyEveryNFramesWithTheAverageEntry)
{
    const AverageCase& row = GetParam();
    Open();
    ClickRadio(dialog, IDC_EVERY_N_FRAMES);
    dialog.SetCurSel(IDC_SIZE_MODE, row.sizeMode);
    if (!row.everyNFrames)
        ClickRadio(dialog, IDC_EACH_FRAME);

    EXPECT_EQ(dialog.GetSizeMode(), row.average ? SizeMode::Average : SizeMode::Total);
}

INSTANTIATE_TEST_SUITE_P(Rows, AverageModeTest,
                         testing::Values(AverageCase{"EveryNFramesAverage", true, 1, true},
                                         AverageCase{"EveryNFramesTotal", true, 0, false},
                                         AverageCase{"EachFrameIgnoresTheList", false, 1, false}),
                         [](const testing::TestParamInfo<AverageCase>& row) { return std::string(row.param.name); });

// ChooseEveryNFrames with count "0" and mode index 1 picks the average entry, but the count falls
// back to 1 and the mode then reads Total. The fallback is applied before the average is
// considered.
TEST_F(MainDlgSettingsTest, FallbackComesBeforeTheAverageFlag)
{
    Open();
    ChooseEveryNFrames("0", 1);

    EXPECT_EQ(dialog.GetGroupFrameCount(), 1);
    EXPECT_EQ(dialog.GetSizeMode(), SizeMode::Total);
}

} // namespace
