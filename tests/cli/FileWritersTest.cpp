// What each output makes of a stream that fails part-way or cannot be grouped
// by time: the frame that stopped the walk is named, what came before it is
// kept, JSON stays well-formed, and nothing is written for a stream without a
// frame rate.
#include "cli/FileWriters.h"
#include "tests/report/FakeVideoStream.h"
#include "tests/report/StringOutput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFailingFrame = 4;

FakeVideoStream SixFrames(TimeBase timeBase)
{
    FakeVideoStream stream(timeBase, SizedFrames({100, 200, 300, 400, 500, 600}, {0, 3}));
    stream.failAt = kFailingFrame;
    return stream;
}

CommandLine Parsed(std::vector<std::string> args)
{
    args.push_back("a.avi");
    std::string error;
    const auto line = ParseCommandLine(args, error);
    EXPECT_TRUE(line) << error;
    return line.value_or(CommandLine{});
}

size_t LinesIn(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct PartWayCase {
    const char* name;
    std::vector<std::string> args;
    size_t linesKept; // lines written for the frames before the failing one
};

class FailingStream : public testing::TestWithParam<PartWayCase> {};

TEST_P(FailingStream, NamesTheFrameAndKeepsWhatCameBefore)
{
    const PartWayCase& c = GetParam();
    StringOutput out;
    const auto writer = MakeFileWriter(Parsed(c.args), out);
    const FileOutcome outcome = writer->File("a.avi", SixFrames({25, 1}), {});
    writer->End();
    EXPECT_EQ(outcome.result, FileResult::ReadFailed);
    EXPECT_EQ(outcome.frame, kFailingFrame);
    EXPECT_EQ(LinesIn(out.text), c.linesKept) << out.text;
}

// A header and a line per frame read; statistics of part of a stream would
// mislead, so none are written.
INSTANTIATE_TEST_SUITE_P(Outputs, FailingStream,
                         testing::Values(PartWayCase{"Tsv", {}, 1 + kFailingFrame},
                                         PartWayCase{"Csv", {"--format", "csv"}, 1 + kFailingFrame},
                                         PartWayCase{"Statistics", {"--stats"}, 0}),
                         [](const testing::TestParamInfo<PartWayCase>& i) { return std::string(i.param.name); });

TEST(FileWritersTest, JsonCutShortByAnUnreadableFrameIsStillWellFormed)
{
    for (const bool several : {false, true}) {
        CommandLine line = Parsed({"--format", "json", "--every", "gop"});
        if (several)
            line.inputs.push_back("b.avi");
        StringOutput out;
        const auto writer = MakeFileWriter(line, out);
        EXPECT_EQ(writer->File("a.avi", SixFrames({25, 1}), {}).result, FileResult::ReadFailed);
        writer->End();
        const nlohmann::json parsed = nlohmann::json::parse(out.text);
        const nlohmann::json& file = several ? parsed.at(0) : parsed;
        EXPECT_EQ(file.at("file"), "a.avi");
        ASSERT_EQ(file.at("groups").size(), 1u) << "the GOP of frames 0-2; the open one has no row";
        EXPECT_EQ(file.at("groups")[0].at("last_frame"), 2);
    }
}

TEST(FileWritersTest, GroupingByTimeWithoutAFrameRateWritesNothing)
{
    for (const char* format : {"tsv", "csv", "json"}) {
        StringOutput out;
        const auto writer = MakeFileWriter(Parsed({"--format", format, "--every", "1s"}), out);
        const size_t before = out.text.size(); // a CSV header is written once, before any file
        EXPECT_EQ(writer->File("a.avi", SixFrames({0, 0}), {}).result, FileResult::NoFrameRate) << format;
        EXPECT_EQ(out.text.size(), before) << format;
    }
}

} // namespace
