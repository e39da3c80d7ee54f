// Where each grouping draws its lines, held against the fixture's own
// numbers: a file of irregular frame sizes and key frames at 30000/1001 fps,
// and for one line of each grouping its first and last frame, times, bytes and
// key frames worked out from the recipe by plain loops. A group one frame too
// long or short, or a boundary a frame late, changes the line.
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 30000, kScale = 1001;
constexpr uint32_t kFrames = 200;
const std::set<uint32_t> kKeys = {4, 12, 60, 61, 133};

const AviRecipe& Recipe()
{
    static const AviRecipe recipe = [] {
        AviRecipe r;
        r.rate = kRate;
        r.scale = kScale;
        for (uint32_t i = 0; i < kFrames; ++i)
            r.frames.push_back({1000 + (i * 379) % 613, kKeys.count(i) != 0});
        return r;
    }();
    return recipe;
}

const std::filesystem::path& Input()
{
    static const std::filesystem::path path = [] {
        const std::filesystem::path p = TempPath("boundaries.avi");
        WriteAviFile(Recipe(), p);
        return p;
    }();
    return path;
}

// A frame's start in seconds, to six decimals as the CSV rounds it: frame x
// scale / rate, in microseconds, halves away from zero.
std::string Seconds(uint64_t frame)
{
    const uint64_t num = frame * kScale * 1000000, den = kRate;
    const uint64_t micros = (2 * num + den) / (2 * den);
    std::ostringstream text;
    text << micros / 1000000 << '.';
    text.width(6);
    text.fill('0');
    text << micros % 1000000;
    return text.str();
}

// The CSV row the fixture says a group of frames [first, last] gets, up to
// its kbps (first_frame,last_frame,start_s,end_s), and its bytes and key
// frames after.
struct Expected {
    std::string head;
    uint64_t bytes = 0;
    uint32_t keys = 0;
};

Expected GroupOf(uint32_t first, uint32_t last)
{
    Expected e;
    e.head = std::to_string(first) + "," + std::to_string(last) + "," + Seconds(first) + "," + Seconds(last + 1);
    for (uint32_t i = first; i <= last; ++i) {
        e.bytes += Recipe().frames[i].size;
        e.keys += Recipe().frames[i].key ? 1 : 0;
    }
    return e;
}

// The groups a grouping makes, as [first, last] pairs, by walking the frames
// once and starting a new group wherever `starts` says.
using Starts = std::function<bool(uint32_t frame)>;
std::vector<std::pair<uint32_t, uint32_t>> Groups(const Starts& starts)
{
    std::vector<std::pair<uint32_t, uint32_t>> groups;
    for (uint32_t i = 0; i < kFrames; ++i) {
        if (i == 0 || starts(i))
            groups.push_back({i, i});
        else
            groups.back().second = i;
    }
    return groups;
}

// The second of T = num/den seconds that frame i starts in.
uint64_t Span(uint32_t i, uint64_t num, uint64_t den)
{
    return uint64_t{i} * kScale * den / (uint64_t{kRate} * num);
}

struct BoundaryCase {
    const char* name;
    const char* every;
    Starts starts;
};

const BoundaryCase kCases[] = {
    {"EveryTwentyFive", "25", [](uint32_t i) { return i % 25 == 0; }},
    {"EveryTwentySix", "26", [](uint32_t i) { return i % 26 == 0; }},
    {"EveryGop", "gop", [](uint32_t i) { return kKeys.count(i) != 0; }},
    {"EverySecond", "1s", [](uint32_t i) { return Span(i, 1, 1) != Span(i - 1, 1, 1); }},
    {"EveryThirdOfASecond", "0.333s", [](uint32_t i) { return Span(i, 333, 1000) != Span(i - 1, 333, 1000); }},
};

std::vector<std::string> CsvRows(const std::string& csv)
{
    std::vector<std::string> rows;
    std::istringstream in(csv);
    std::string row;
    std::getline(in, row); // the header
    while (std::getline(in, row))
        rows.push_back(row);
    return rows;
}

std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> fields;
    std::istringstream in(row);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

class GroupBoundaries : public testing::TestWithParam<BoundaryCase> {};

TEST_P(GroupBoundaries, SecondAndLastLinesAreTheFixturesOwn)
{
    const auto groups = Groups(GetParam().starts);
    const RunResult run =
        RunReport(std::string("--format csv --every ") + GetParam().every + " '" + Input().string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), groups.size());
    for (const size_t line : {size_t{1}, groups.size() - 1}) {
        const Expected e = GroupOf(groups[line].first, groups[line].second);
        const auto fields = Fields(rows[line]);
        ASSERT_EQ(fields.size(), 9u) << rows[line];
        EXPECT_EQ(fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3], e.head) << "line " << line;
        EXPECT_EQ(fields[5], std::to_string(e.bytes)) << "line " << line;
        EXPECT_EQ(fields[7], std::to_string(e.keys)) << "line " << line;
    }
}

// The tab-separated report draws the same lines: its second line's frames and
// bytes.
TEST_P(GroupBoundaries, TsvSecondLineIsTheFixturesOwn)
{
    const auto groups = Groups(GetParam().starts);
    const RunResult run = RunReport(std::string("--every ") + GetParam().every + " '" + Input().string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = DataLines(run.out);
    ASSERT_EQ(lines.size(), groups.size());
    const Expected e = GroupOf(groups[1].first, groups[1].second);
    const std::string& line = lines[1];
    EXPECT_EQ(line.substr(0, line.find('\t', line.find('\t') + 1)),
              std::to_string(groups[1].first) + "\t" + std::to_string(groups[1].second));
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), std::to_string(e.bytes) + "\r");
}

INSTANTIATE_TEST_SUITE_P(Groupings, GroupBoundaries, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BoundaryCase>& i) { return std::string(i.param.name); });

} // namespace
