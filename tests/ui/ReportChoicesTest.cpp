#include "res/MainDialogTemplate.h"
#include "ui/DialogInt.h"
#include "ui/ReportChoices.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ReportChoicesTest, EachListEntryStandsForItsSetting)
{
    EXPECT_EQ(SizeUnitOfItem(ListItem(SizeUnit::Byte)), SizeUnit::Byte);
    EXPECT_EQ(SizeUnitOfItem(ListItem(SizeUnit::Kilo)), SizeUnit::Kilo);
    EXPECT_EQ(SizeUnitOfItem(ListItem(SizeUnit::Mega)), SizeUnit::Mega);
    EXPECT_EQ(SizeModeOfItem(ListItem(SizeMode::Total)), SizeMode::Total);
    EXPECT_EQ(SizeModeOfItem(ListItem(SizeMode::Average)), SizeMode::Average);
}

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
    EXPECT_EQ(ReadDialogInt(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadDialogIntTest,
                         ::testing::Values(IntCase{"25", 25}, IntCase{"", 0}, IntCase{"0", 0}, IntCase{"-5", -5},
                                           IntCase{"+7", 7}, IntCase{"  12", 12}, IntCase{"12x", 0},
                                           IntCase{"abc", 0}, IntCase{"-", 0}, IntCase{"2147483647", 2147483647},
                                           IntCase{"2147483648", 0}, IntCase{"-2147483648", INT32_MIN},
                                           IntCase{"-2147483649", 0}, IntCase{"99999999999999999999", 0},
                                           IntCase{"007", 7}));

} // namespace
