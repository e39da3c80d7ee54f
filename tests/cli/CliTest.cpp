// quorvel-report on a file made by ffmpeg: the report's sizes are the
// packets ffprobe lists, and the CSV, JSON and statistics outputs, read back by
// a real parser, give the same groups as the tab-separated report.
#include "tests/cli/CliRun.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr uint32_t kFrames = 60;

// Every test asks for the sample again, and the JSON test compares the path returned here with the
// file name the report prints, so each call must give the same path.
std::filesystem::path SampleAvi()
{
    // The sample has 60 frames of 320x240 at 25 fps, coded as MPEG-4 with two B-frames and a
    // key-frame interval of 12. Its duration is therefore 60 / 25 = 2.4 s, and frame n starts at n
    // / 25 s.
    return MakeFfmpegAvi("cli-mpeg4", "-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 60 -c:v mpeg4 -bf 2 -g 12");
}

// Uses getline, so a trailing separator adds no empty last field: "a\nb\n" gives two fields. Empty
// text gives none, and two separators in a row give an empty field.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream in(text);
    std::string field;
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// A group as the tab-separated report gives it: first, last, bytes; the
// bitrate as printed, without its padding.
struct TsvGroup {
    uint32_t first, last;
    uint64_t bytes;
    // Kept as text so that the CSV field can be compared byte for byte and the JSON value through
    // stod.
    std::string kbps;
};

// Reads the six tab-separated fields of each data line: first, last, start, end, kbps and bytes.
// The start and end fields are not kept. A line with any other field count is reported, and no
// line after it is read.
std::vector<TsvGroup> TsvGroups(const std::string& report)
{
    std::vector<TsvGroup> groups;
    for (std::string line : DataLines(report)) {
        // Report lines end in CR LF. The CR is checked and dropped so that the bytes field parses
        // on its own.
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        const auto fields = Split(line, '\t');
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() != 6)
            break;
        // The bitrate is right-aligned with leading spaces, so "   812.500" is kept as "812.500".
        const std::string& kbps = fields[4];
        groups.push_back({static_cast<uint32_t>(std::stoul(fields[0])), static_cast<uint32_t>(std::stoul(fields[1])),
                          std::stoull(fields[5]), kbps.substr(kbps.find_first_not_of(' '))});
    }
    return groups;
}

// The sample's path goes after the options. A nonzero status is recorded as a failure, but the run
// is still returned so that callers can see its output.
RunResult RunOnSample(const std::string& args)
{
    const RunResult run = RunReport(args + " " + SampleAvi().string());
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run;
}

// Counts key packets in the inclusive range first..last, so 0, 24 covers 25 packets. last must be
// below packets.size().
uint32_t KeyFramesIn(const std::vector<ProbedPacket>& packets, uint32_t first, uint32_t last)
{
    return static_cast<uint32_t>(std::count_if(packets.begin() + first, packets.begin() + last + 1,
                                               [](const ProbedPacket& p) { return p.key; }));
}

// There is one data line per probed packet. Line i starts with i, and its last field is that
// packet's size, so a 1234-byte packet ends the line with "\t1234\r".
TEST(CliTest, ReportSizesAreTheIndexSizes)
{
    const auto avi = SampleAvi();
    const RunResult run = RunReport(avi.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto packets = ProbeVideoPackets(avi);
    const auto lines = DataLines(run.out);
    ASSERT_EQ(lines.size(), packets.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), std::to_string(packets[i].size) + "\r") << "frame " << i;
        EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(i));
    }
}

TEST(CliTest, FileOutputHasTheSameBytesAsStandardOutput)
{
    const auto report = TempPath("cli-report.txt");
    const std::string options = "--every 25 --average --unit kb ";
    const RunResult toFile = RunOnSample(options + "-o " + report.string());
    // With -o, the report goes only to the file.
    EXPECT_TRUE(toFile.out.empty());
    const RunResult toStdout = RunOnSample(options);
    EXPECT_EQ(ReadAll(report), toStdout.out);
    // --every 25 splits the 60 frames into 25, 25 and 10.
    EXPECT_EQ(DataLines(toStdout.out).size(), 3u) << "25 + 25 + 10 frames";
}

// The parameter is the grouping options; the empty string gives one group per frame.
class GroupingTest : public testing::TestWithParam<const char*> {};

TEST_P(GroupingTest, CsvAndJsonGiveTheTsvGroups)
{
    const std::string grouping = GetParam();
    const auto packets = ProbeVideoPackets(SampleAvi());
    const std::vector<TsvGroup> tsv = TsvGroups(RunOnSample(grouping).out);
    ASSERT_FALSE(tsv.empty());

    const std::vector<std::string> csvLines = Split(RunOnSample(grouping + " --format csv").out, '\n');
    // One header line plus one line per group. This relies on Split dropping the empty field after
    // the final newline.
    ASSERT_EQ(csvLines.size(), tsv.size() + 1);
    EXPECT_EQ(csvLines[0], "first_frame,last_frame,start_s,end_s,kbps,bytes,average_bytes,key_frames,empty_frames");

    const json document = json::parse(RunOnSample(grouping + " --format json").out);
    EXPECT_EQ(document.at("file"), SampleAvi().string());
    EXPECT_EQ(document.at("info").at("width"), 320);
    const json& groups = document.at("groups");
    ASSERT_EQ(groups.size(), tsv.size());

    for (size_t i = 0; i < tsv.size(); ++i) {
        const TsvGroup& t = tsv[i];
        const auto csv = Split(csvLines[i + 1], ',');
        ASSERT_EQ(csv.size(), 9u) << csvLines[i + 1];
        const json& g = groups[i];
        // A group from 25 to 49 holds 25 frames.
        const uint32_t frames = t.last - t.first + 1;
        EXPECT_EQ(csv[0], std::to_string(t.first));
        EXPECT_EQ(csv[1], std::to_string(t.last));
        // Times follow from 25 fps. Frame 25 starts at 1.0 s, and a group ending at frame 49 ends
        // where frame 50 starts, at 2.0 s.
        EXPECT_EQ(std::stod(csv[2]), t.first / 25.0) << "25 fps";
        EXPECT_EQ(std::stod(csv[3]), (t.last + 1) / 25.0);
        EXPECT_EQ(csv[4], t.kbps);
        EXPECT_EQ(csv[5], std::to_string(t.bytes));
        // The tolerance allows for the rounding of the printed average.
        EXPECT_NEAR(std::stod(csv[6]), static_cast<double>(t.bytes) / frames, 0.0005);
        EXPECT_EQ(csv[7], std::to_string(KeyFramesIn(packets, t.first, t.last)));
        EXPECT_EQ(csv[8], "0");

        // Each JSON value is checked against the TSV or against the parsed CSV, so all three
        // formats must carry the same numbers.
        EXPECT_EQ(g.at("first_frame"), t.first);
        EXPECT_EQ(g.at("last_frame"), t.last);
        EXPECT_EQ(g.at("start_s").get<double>(), std::stod(csv[2]));
        EXPECT_EQ(g.at("end_s").get<double>(), std::stod(csv[3]));
        EXPECT_EQ(g.at("kbps").get<double>(), std::stod(t.kbps));
        EXPECT_EQ(g.at("bytes"), t.bytes);
        EXPECT_EQ(g.at("average_bytes").get<double>(), std::stod(csv[6]));
        EXPECT_EQ(g.at("key_frames"), KeyFramesIn(packets, t.first, t.last));
        EXPECT_EQ(g.at("empty_frames"), 0);
    }
}

// A line per frame, per 25 frames (the last one short), per GOP, per second.
INSTANTIATE_TEST_SUITE_P(Groupings, GroupingTest, testing::Values("", "--every 25", "--every gop", "--every 1s"));

TEST(CliTest, StatisticsAgreeWithThePackets)
{
    const auto packets = ProbeVideoPackets(SampleAvi());
    const std::string statsText = RunOnSample("--stats --format json").out;
    // Text on a terminal or in a file ends its last line, as every other output does.
    EXPECT_TRUE(statsText.ends_with("}\n")) << statsText;
    const json stats = json::parse(statsText);
    // The expected total and largest size come straight from ffprobe's packet list.
    uint64_t total = 0;
    uint32_t largest = 0;
    for (const ProbedPacket& p : packets) {
        total += p.size;
        largest = std::max(largest, p.size);
    }
    EXPECT_EQ(stats.at("frames"), kFrames);
    EXPECT_EQ(stats.at("key_frames"), KeyFramesIn(packets, 0, kFrames - 1));
    EXPECT_EQ(stats.at("total_bytes"), total);
    EXPECT_EQ(stats.at("max_frame_bytes"), largest);
    // 60 frames at 25 fps give 2.4 s.
    EXPECT_EQ(stats.at("duration_s").get<double>(), 2.4);
    // The sizes come from the AVI's idx1 index, not from a scan.
    EXPECT_EQ(stats.at("index"), "idx1");

    // The text form gives the same figures.
    const std::string text = RunOnSample("--stats").out;
    EXPECT_NE(text.find("frames: 60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("total_bytes: " + std::to_string(total) + "\n"), std::string::npos) << text;
    // The text form prints the duration with three decimals, 2.400.
    EXPECT_NE(text.find("duration_s: 2.400\n"), std::string::npos) << text;
}

TEST(CliTest, InformationNamesTheStream)
{
    const std::string infoText = RunOnSample("--info --format json").out;
    EXPECT_TRUE(infoText.ends_with("}\n")) << infoText;
    const json info = json::parse(infoText);
    EXPECT_EQ(info.at("width"), 320);
    EXPECT_EQ(info.at("height"), 240);
    EXPECT_EQ(info.at("frames"), kFrames);
    const std::string text = RunOnSample("--info").out;
    // The text form gives the frame rate as a fraction, and names the index it read.
    EXPECT_NE(text.find("25/1"), std::string::npos) << text;
    EXPECT_NE(text.find("idx1"), std::string::npos) << text;
}

// An x264 stream asked for a 2000 kbit/s rate and a 4000 kbit buffer declares
// them in its HRD; the MPEG-4 sample declares nothing, so the names are left
// out as presentation_start_s is.
TEST(CliTest, InformationGivesTheDeclaredLimits)
{
    // A maxrate of 2M and a bufsize of 4M should appear as 2000 kbit/s and 4000 kbit.
    const std::filesystem::path x264 =
        MakeFfmpegFile("cli-x264-hrd",
                       "-f lavfi -i testsrc=size=160x120:rate=25 -frames:v 25 -c:v libx264 -preset ultrafast "
                       "-x264-params nal-hrd=vbr -maxrate 2M -bufsize 4M",
                       "matroska", "mkv");
    // The path is single-quoted because RunReport's arguments pass through a shell.
    const std::string text = RunReport("--info '" + x264.string() + "'").out;
    EXPECT_NE(text.find("\nhrd_bit_rate_kbps: 2000\nhrd_buffer_kbit: 4000\n"), std::string::npos) << text;
    // Only HRD values are declared, so the text form must not print a maximum bit rate.
    EXPECT_EQ(text.find("max_bit_rate_kbps"), std::string::npos) << text;
    const json info = json::parse(RunReport("--info --format json '" + x264.string() + "'").out);
    EXPECT_EQ(info.at("hrd_bit_rate_kbps"), 2000);
    EXPECT_EQ(info.at("hrd_buffer_kbit"), 4000);
    EXPECT_FALSE(info.contains("max_bit_rate_kbps"));

    const std::string mpeg4 = RunOnSample("--info").out;
    // No "hrd_" name appears at all for a stream that declares none.
    EXPECT_EQ(mpeg4.find("hrd_"), std::string::npos) << mpeg4;
    EXPECT_FALSE(json::parse(RunOnSample("--info --format json").out).contains("hrd_bit_rate_kbps"));
}

} // namespace
