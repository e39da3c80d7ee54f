/*
 * Table-driven tests of ReadCommandLine: each row gives the arguments and the action, file and
 * misuse that must come out. A separate test checks the text shown on misuse.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = StartRequest::Action;

struct CommandLineRow {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> file;
};

// Lets gtest print only the row's name when a case fails, instead of the row's raw bytes.
void PrintTo(const CommandLineRow& row, std::ostream* out)
{
    *out << row.name;
}

class CommandLineTest : public testing::TestWithParam<CommandLineRow> {};

TEST_P(CommandLineTest, ReadsWhatIsAsked)
{
    const StartRequest request = ReadCommandLine(GetParam().arguments);
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.file, GetParam().file);
    // Misused is the one action that must carry a problem: any other action with a problem text,
    // or a misuse without one, fails and prints that text.
    EXPECT_EQ(request.problem.empty(), GetParam().action != Action::Misused) << request.problem;
}

// The last argument turns each row's name into the case name, so names must be distinct and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineTest,
    testing::Values(CommandLineRow{"NothingRunsWithoutAFile", {}, Action::Run, std::nullopt},
                    CommandLineRow{"FileIsOpenedAtStart", {"clip.avi"}, Action::Run, "clip.avi"},
                    CommandLineRow{"LoneDashIsAFile", {"-"}, Action::Run, "-"},
                    CommandLineRow{"DoubleDashEndsTheOptions", {"--", "--help"}, Action::Run, "--help"},
                    CommandLineRow{"Help", {"--help"}, Action::Help, std::nullopt},
                    CommandLineRow{"ShortHelp", {"-h"}, Action::Help, std::nullopt},
                    CommandLineRow{"HelpWinsOverAFile", {"clip.avi", "--help"}, Action::Help, std::nullopt},
                    CommandLineRow{"Version", {"--version"}, Action::Version, std::nullopt},
                    CommandLineRow{"UnknownOptionIsMisuse", {"--verbose", "clip.avi"}, Action::Misused, std::nullopt},
                    CommandLineRow{
                        "OptionAfterAFileIsStillAnOption", {"clip.avi", "-x"}, Action::Misused, std::nullopt},
                    CommandLineRow{"TwoFilesAreMisuse", {"a.avi", "b.avi"}, Action::Misused, std::nullopt}),
    [](const testing::TestParamInfo<CommandLineRow>& row) { return std::string(row.param.name); });

TEST(CommandLineTextTest, MisuseNamesTheProblemAndShowsTheUsage)
{
    const std::string text = MisuseText(ReadCommandLine({"--verbose"}).problem);
    EXPECT_NE(text.find("--verbose"), std::string::npos) << text;
    // The usage starts right after the first line break, so the problem takes exactly one line and
    // the usage follows it.
    EXPECT_EQ(text.find("usage: quorvel"), text.find('\n') + 1) << text;
    EXPECT_NE(HelpText().find("usage: quorvel"), std::string::npos);
}

} // namespace
