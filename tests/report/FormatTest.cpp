/*
 * Checks the CSV, JSON and TSV formats by walking a fake NTSC stream, handing each row both to the
 * format and to a RowList, then parsing the output back and comparing every field with values
 * recomputed in long double. Fixed rows cover exact rounding, a missing rate, unknown key frames,
 * several files with awkward names and bytes that are not UTF-8, and that each row reaches the
 * output in one write. Call order follows the formats' use: WriteHeader first for CSV, BeginFile
 * before a file's rows, EndFile after them and Finish at the end for JSON.
 */
#include "FakeVideoStream.h"
#include "StringOutput.h"
#include "report/CsvFormat.h"
#include "report/JsonFormat.h"
#include "report/TsvFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Rows as they were given to a format.
struct RowList : IRowSink {
    // Copies, so the rows outlive the walk that produced them.
    std::vector<ReportRow> rows;
    void OnRow(const ReportRow& row) override { rows.push_back(row); }
};

// Hands each row to every sink.
struct Both : IRowSink {
    IRowSink& a;
    IRowSink& b;
    Both(IRowSink& first, IRowSink& second) : a(first), b(second) {}
    void OnRow(const ReportRow& row) override
    {
        // First sink first, so the format has written a row when the copy is kept.
        a.OnRow(row);
        b.OnRow(row);
    }
};

// An NTSC stream with irregular GOPs and an empty frame.
FakeVideoStream NtscStream()
{
    std::vector<uint32_t> sizes;
    for (uint32_t i = 0; i < 100; ++i)
        sizes.push_back(i == 17 ? 0 : 1000 + i * 37 % 900);
    // Key frames 0, 12, 13, 45 and 90 make GOPs of 12, 1, 32, 45 and 10 frames, including a
    // one-frame GOP.
    FakeVideoStream stream({30000, 1001}, SizedFrames(sizes, {0, 12, 13, 45, 90}));
    stream.info.width = 720;
    stream.info.height = 480;
    return stream;
}

// A stream's info with only its time base, as the rows' times need.
VideoStreamInfo Timed(TimeBase timeBase)
{
    VideoStreamInfo info;
    info.timeBase = timeBase;
    return info;
}

// RFC 4180 records: quoted fields may hold commas, quotes and line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    // Starts with one record of one empty field; each comma adds a field and each line end a
    // record.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and ++i steps over the second.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                records.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                records.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\n') {
            records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    EXPECT_EQ(records.back(), std::vector<std::string>(1)) << "the text ends with a line end";
    records.pop_back();
    return records;
}

long double Seconds(uint64_t ticks, TimeBase tb)
{
    // Reference time, for example 30 NTSC ticks: 30 × 1001 / 30000 = 1.001 s.
    return static_cast<long double>(ticks) * tb.scale / tb.rate;
}

long double Kbps(const ReportRow& row, TimeBase tb)
{
    // Bits over the group's duration, in thousands per second.
    return static_cast<long double>(row.bytes) * 8 / Seconds(row.endTicks - row.startTicks, tb) / 1000;
}

// A decimal with exactly `decimals` digits after the point, within half a
// unit of the last digit of `exact`.
void ExpectDecimal(const std::string& text, long double exact, int decimals)
{
    const size_t point = text.find('.');
    ASSERT_NE(point, std::string::npos) << text;
    EXPECT_EQ(text.size() - point - 1, static_cast<size_t>(decimals)) << text;
    // Half a unit of the last digit, widened by one part in a million to absorb long double error
    // in the reference and in stold.
    EXPECT_LE(std::fabs(std::stold(text) - exact), 0.5L * std::pow(10.0L, -decimals) * 1.000001L)
        << text << " for " << exact;
}

TEST(CsvFormatTest, RowsParseBackToTheRowsGiven)
{
    const FakeVideoStream stream = NtscStream();
    StringOutput out;
    // false: one file, so there is no file column.
    CsvFormat csv(out, false);
    csv.WriteHeader();
    csv.BeginFile("clip.avi", stream.info);
    RowList given;
    Both sinks(csv, given);
    ASSERT_EQ(WalkRows(stream, {Grouping::Kind::Gop}, sinks), WalkResult::Completed);

    const auto records = ParseCsv(out.text);
    // A header record plus one record per row given.
    ASSERT_EQ(records.size(), given.rows.size() + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"first_frame", "last_frame", "start_s", "end_s", "kbps", "bytes",
                                                    "average_bytes", "key_frames", "empty_frames"}));
    for (size_t i = 0; i < given.rows.size(); ++i) {
        const ReportRow& row = given.rows[i];
        const auto& r = records[i + 1];
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(r[0], std::to_string(row.firstFrame));
        EXPECT_EQ(r[1], std::to_string(row.lastFrame));
        ExpectDecimal(r[2], Seconds(row.startTicks, stream.info.timeBase), 6);
        ExpectDecimal(r[3], Seconds(row.endTicks, stream.info.timeBase), 6);
        ExpectDecimal(r[4], Kbps(row, stream.info.timeBase), 3);
        EXPECT_EQ(r[5], std::to_string(row.bytes));
        // Average per frame, so a row with frames == 0 would divide by zero here.
        ExpectDecimal(r[6], static_cast<long double>(row.bytes) / row.frames, 3);
        EXPECT_EQ(r[7], std::to_string(row.keyFrames));
        EXPECT_EQ(r[8], std::to_string(row.emptyFrames));
    }
    EXPECT_EQ(out.text.find('\r'), std::string::npos) << "LF line ends";
}

TEST(CsvFormatTest, ExactValuesAndTiesRoundAwayFromZero)
{
    StringOutput out;
    CsvFormat csv(out, false);
    csv.BeginFile("a.avi", Timed({30000, 1001}));
    // Frames 30..31: 1.001 s to 1.067733… s; 5 bytes over 2 frames is 2.5.
    csv.OnRow({30, 31, 30, 32, 5, 2, 0, 1});
    // One byte over 16 frames is 0.0625 a frame.
    csv.OnRow({0, 15, 0, 16, 1, 16, 0, 0});
    // 40 bits over 2 × 1001/30000 s is about 599.4 bit/s, so 0.599; 8 bits over 0.533867 s is
    // 14.985 bit/s, so 0.015; 0.0625 ties and goes up to 0.063.
    EXPECT_EQ(out.text, "30,31,1.001000,1.067733,0.599,5,2.500,0,1\n"
                        "0,15,0.000000,0.533867,0.015,1,0.063,0,0\n");
}

TEST(CsvFormatTest, WithoutARateTheTimedColumnsAreEmpty)
{
    StringOutput out;
    CsvFormat csv(out, false);
    csv.BeginFile("a.avi", Timed({0, 1}));
    csv.OnRow({0, 2, 0, 3, 10, 3, 1, 0});
    // A zero rate empties start, end and kbps, while 10 bytes over 3 frames still gives 3.333.
    EXPECT_EQ(out.text, "0,2,,,,10,3.333,1,0\n");
}

// Where nothing tells the key frames, a count of them would be a guess.
TEST(FormatTest, UnknownKeyFramesAreEmptyAndNull)
{
    VideoStreamInfo info = Timed({25, 1});
    info.keyFramesKnown = false;
    const ReportRow row{0, 1, 0, 2, 10, 2, 1, 0};
    StringOutput csvOut, jsonOut;
    CsvFormat csv(csvOut, false);
    csv.BeginFile("a.avi", info);
    csv.OnRow(row);
    // 80 bits over 2/25 s = 1000 bit/s, so 1.000; the key-frame column is empty.
    EXPECT_EQ(csvOut.text, "0,1,0.000000,0.080000,1.000,10,5.000,,0\n");
    JsonFormat json(jsonOut, false);
    json.BeginFile("a.avi", info);
    json.OnRow(row);
    json.EndFile();
    // With one file the output is that file's object, not an array.
    const Json group = Json::parse(jsonOut.text)["groups"][0];
    EXPECT_TRUE(group["key_frames"].is_null());
    EXPECT_EQ(group["empty_frames"], 0);
}

TEST(CsvFormatTest, SeveralFilesNameTheirFileInTheFirstColumn)
{
    StringOutput out;
    CsvFormat csv(out, true);
    csv.WriteHeader();
    // The second name needs quoting for its comma, quotes and line break; the third holds 0xFF,
    // which is not UTF-8 and comes back as U+FFFD.
    const std::vector<std::string> paths{"plain.avi", "comma, \"quoted\"\nand broken.avi", "bad\xFF.avi"};
    for (const std::string& path : paths) {
        csv.BeginFile(path, Timed({25, 1}));
        csv.OnRow({0, 0, 0, 1, 1, 1, 1, 0});
    }
    const auto records = ParseCsv(out.text);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0][0], "file");
    EXPECT_EQ(records[1][0], "plain.avi");
    EXPECT_EQ(records[2][0], paths[1]);
    EXPECT_EQ(records[3][0], "bad\xEF\xBF\xBD.avi");
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_EQ(records[i].size(), 10u);
}

TEST(JsonFormatTest, OneFileParsesBackToItsInfoAndRows)
{
    const FakeVideoStream stream = NtscStream();
    StringOutput out;
    JsonFormat json(out, false);
    json.BeginFile("dir/clip \"1\".avi", stream.info);
    RowList given;
    Both sinks(json, given);
    // Groups of 30 frames over 100 frames give four rows, the last of 10.
    ASSERT_EQ(WalkRows(stream, {Grouping::Kind::Frames, 30}, sinks), WalkResult::Completed);
    json.EndFile();
    json.Finish();

    const Json parsed = Json::parse(out.text);
    EXPECT_EQ(parsed["file"], "dir/clip \"1\".avi");
    EXPECT_EQ(parsed["info"]["width"], 720);
    EXPECT_EQ(parsed["info"]["frames"], 100);
    EXPECT_EQ(parsed["info"]["rate"], "30000/1001");
    const Json& groups = parsed["groups"];
    ASSERT_EQ(groups.size(), given.rows.size());
    for (size_t i = 0; i < given.rows.size(); ++i) {
        const ReportRow& row = given.rows[i];
        const Json& g = groups[i];
        EXPECT_EQ(g["first_frame"], row.firstFrame);
        EXPECT_EQ(g["last_frame"], row.lastFrame);
        // Tolerances are half a unit of the sixth or third decimal the numbers are rounded to.
        EXPECT_NEAR(g["start_s"].get<double>(), static_cast<double>(Seconds(row.startTicks, {30000, 1001})), 5e-7);
        EXPECT_NEAR(g["end_s"].get<double>(), static_cast<double>(Seconds(row.endTicks, {30000, 1001})), 5e-7);
        EXPECT_NEAR(g["kbps"].get<double>(), static_cast<double>(Kbps(row, {30000, 1001})), 5e-4);
        EXPECT_EQ(g["bytes"], row.bytes);
        EXPECT_NEAR(g["average_bytes"].get<double>(), static_cast<double>(row.bytes) / row.frames, 5e-4);
        EXPECT_EQ(g["key_frames"], row.keyFrames);
        EXPECT_EQ(g["empty_frames"], row.emptyFrames);
    }
}

TEST(JsonFormatTest, SeveralFilesFormAnArrayAndNoRateIsNull)
{
    StringOutput out;
    JsonFormat json(out, true);
    VideoStreamInfo noRate;
    noRate.frameCount = 1;
    // noRate sets only the frame count, and the test expects null times, kbps and frame rate from
    // it.
    json.BeginFile("a.avi", noRate);
    json.OnRow({0, 0, 0, 1, 10, 1, 1, 0});
    json.EndFile();
    // A control byte, a backslash and the non-UTF-8 byte 0xC0, which is expected back as U+FFFD;
    // this file has no rows.
    json.BeginFile("\x01\\b\xC0.avi", VideoStreamInfo{});
    json.EndFile();
    json.Finish();

    const Json parsed = Json::parse(out.text);
    ASSERT_TRUE(parsed.is_array());
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_TRUE(parsed[0]["groups"][0]["kbps"].is_null());
    EXPECT_TRUE(parsed[0]["groups"][0]["start_s"].is_null());
    EXPECT_TRUE(parsed[0]["info"]["frame_rate"].is_null());
    EXPECT_EQ(parsed[1]["file"], "\x01\\b\xEF\xBF\xBD.avi");
    EXPECT_TRUE(parsed[1]["groups"].empty());
}

TEST(JsonFormatTest, NoFilesIsAnEmptyArray)
{
    StringOutput out;
    JsonFormat json(out, true);
    json.Finish();
    // Finish with no file still yields valid JSON, an empty array.
    EXPECT_EQ(Json::parse(out.text), Json::array());
}

TEST(FormatStreamingTest, EachRowIsOneWriteOfItsOwn)
{
    const FakeVideoStream stream = NtscStream();
    StringOutput tsvOut, csvOut, jsonOut;
    TsvFormat tsv(tsvOut, stream.info.timeBase, SizeUnit::Byte, SizeMode::Total);
    CsvFormat csv(csvOut, false);
    csv.BeginFile("a.avi", stream.info);
    JsonFormat json(jsonOut, false);
    json.BeginFile("a.avi", stream.info);
    // Writes made by BeginFile are left out of the count.
    const size_t jsonBefore = jsonOut.writes;
    Both two(tsv, csv);
    // Nesting fans every row out to all three formats.
    Both three(two, json);
    ASSERT_EQ(WalkRows(stream, {Grouping::Kind::Frames, 1}, three), WalkResult::Completed);
    // 100 one-frame groups, so exactly one write per row and no batching.
    EXPECT_EQ(tsvOut.writes, 100u);
    EXPECT_EQ(csvOut.writes, 100u);
    EXPECT_EQ(jsonOut.writes - jsonBefore, 100u);
}

} // namespace
