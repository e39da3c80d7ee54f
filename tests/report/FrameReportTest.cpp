/*
 * Runs the frame report end to end: a FakeAviFileService feeds CAviStream, FrameReport writes
 * tab-separated lines with a CR LF header into a ReportFile, and the test reads the file back as
 * raw bytes. Each test writes a temp file named after itself, and Export also checks that the file
 * is closed once Write returns. /dev/full makes writes fail with ENOSPC, once at the final close
 * and once during the pass.
 */
#include "FakeAviFileService.h"
#include "platform/file/FileError.h"
#include "platform/file/ReportFile.h"
#include "report/FrameReport.h"
#include "video/AviStream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Groups of `frames` frames; bytes and totals unless given.
ReportSettings Every(uint32_t frames, SizeUnit unit = SizeUnit::Byte, SizeMode mode = SizeMode::Total)
{
    return {unit, {Grouping::Kind::Frames, frames}, mode};
}

// The header as stored: code page 932, CR LF.
const std::string kHeaderBytes =
    "\x8a\x4a\x8e\x6e\x83\x74\x83\x8c\x81\x5b\x83\x80\t" // 開始フレーム
    "\x8f\x49\x97\xb9\x83\x74\x83\x8c\x81\x5b\x83\x80\t" // 終了フレーム
    "\x8a\x4a\x8e\x6e\x8e\x9e\x8a\xd4\t" // 開始時間
    "\x8f\x49\x97\xb9\x8e\x9e\x8a\xd4\t" // 終了時間
    "\x8f\x75\x8a\xd4\x83\x72\x83\x62\x83\x67\x83\x8c\x81\x5b\x83\x67(kbps)\t" // 瞬間ビットレート(kbps)
    "\x83\x74\x83\x8c\x81\x5b\x83\x80\x83\x54\x83\x43\x83\x59\r\n"; // フレームサイズ

class FrameReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 25 ticks a second, so each frame lasts 0.04 s.
        service.info = FakeAviFileService::InfoWith(25, 1, {0, 0, 320, 240});
        path = std::filesystem::path(::testing::TempDir()) /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
    }

    void SetFrames(size_t count, long bytes) { service.frames.assign(count, {bytes, true}); }

    // Exports into `file`, opened on `target`; the file is closed on every
    // way out, an exception included.
    ExportOutcome ExportTo(ReportFile& file, const std::string& target, ReportSettings settings = {})
    {
        CAviStream avi(service);
        EXPECT_TRUE(avi.Open("a.avi"));
        EXPECT_TRUE(file.Open(target));
        // Write returns an outcome, and the test expects the file closed whether it returns or
        // throws.
        return FrameReport(file, avi).Write(settings);
    }

    ExportOutcome Export(ReportSettings settings)
    {
        ReportFile file;
        const ExportOutcome outcome = ExportTo(file, path.string(), settings);
        // Checked only after Write has returned; ExportTo runs even if Open failed, because it
        // uses EXPECT.
        EXPECT_FALSE(file.IsOpen()) << "the file is closed before the outcome is reported";
        return outcome;
    }

    std::string Written() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The data lines, without the header.
    std::vector<std::string> Lines() const
    {
        const std::string all = Written();
        std::vector<std::string> lines;
        // Skips past the first CR LF, the header; text after the last CR LF is not a line.
        size_t start = all.find("\r\n") + 2;
        for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }

    FakeAviFileService service;
    std::filesystem::path path;
};

TEST_F(FrameReportTest, NoFramesGiveTheHeaderAlone)
{
    // Default settings with no frames write the header alone.
    const auto outcome = Export({});
    EXPECT_EQ(outcome.result, ExportResult::Completed);
    EXPECT_EQ(Written(), kHeaderBytes);
}

TEST_F(FrameReportTest, NegativeCountIsNoFrames)
{
    SetFrames(3, 10);
    // A negative length counts as no frames, even with three frames present.
    service.length = -2;
    EXPECT_EQ(Export({}).result, ExportResult::Completed);
    EXPECT_EQ(Written(), kHeaderBytes);
}

TEST_F(FrameReportTest, TenFramesInThrees)
{
    SetFrames(10, 100);
    ASSERT_EQ(Export(Every(3)).result, ExportResult::Completed);
    // 300 bytes = 2400 bits over 3/25 s = 20000 bit/s; the last group, frame 9 alone, gives 800
    // bits over 0.04 s, the same rate. Kbps is right-aligned in 14 characters.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "0\t2\t00:00:00.00\t00:00:00.12\t        20.000\t300",
                           "3\t5\t00:00:00.12\t00:00:00.24\t        20.000\t300",
                           "6\t8\t00:00:00.24\t00:00:00.36\t        20.000\t300",
                           "9\t9\t00:00:00.36\t00:00:00.40\t        20.000\t100",
                       }));
}

TEST_F(FrameReportTest, GroupCountsMultipleAndLargerThanTheStream)
{
    SetFrames(9, 100);
    ASSERT_EQ(Export(Every(3)).result, ExportResult::Completed);
    EXPECT_EQ(Lines().size(), 3u) << "no empty last line";

    ASSERT_EQ(Export(Every(50)).result, ExportResult::Completed);
    ASSERT_EQ(Lines().size(), 1u);
    // A group wider than the stream takes every frame: 7200 bits over 0.36 s is again 20 kbps.
    EXPECT_EQ(Lines()[0], "0\t8\t00:00:00.00\t00:00:00.36\t        20.000\t900");
}

TEST_F(FrameReportTest, OneLinePerFrameWithEqualFirstAndLast)
{
    service.frames = {{1000, true}, {0, false}, {250, false}};
    ASSERT_EQ(Export({}).result, ExportResult::Completed);
    // 1000 bytes = 8000 bits over 0.04 s = 200 kbps; an empty frame reads 0.000.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "0\t0\t00:00:00.00\t00:00:00.04\t       200.000\t1000",
                           "1\t1\t00:00:00.04\t00:00:00.08\t         0.000\t0",
                           "2\t2\t00:00:00.08\t00:00:00.12\t        50.000\t250",
                       }));
}

// The count is asked with the header, before the window reads its settings;
// the frames only once they are known.
TEST_F(FrameReportTest, ReaderIsAskedTheCountThenEachFrameInOrder)
{
    SetFrames(2, 1);
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    service.calls.clear();
    ReportFile file;
    ASSERT_TRUE(file.Open(path.string()));
    FrameReport report(file, avi);
    // A marker placed between construction and Write, showing what was asked before the settings.
    service.calls.push_back("settings");
    report.Write(Every(1));
    // For each frame in turn, its size is asked and then the sample lookup.
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"StreamLength stream", "StreamFormat stream", "settings", "StreamSampleSize 0",
                                        "StreamFindSample 0 20", "StreamSampleSize 1", "StreamFindSample 1 20"}));
}

TEST_F(FrameReportTest, ReadFailureKeepsTheCompletedGroupsOnly)
{
    SetFrames(10, 100);
    service.failSizeAt = 7;
    // Frame 7 fails; groups 0..2 and 3..5 stay written, and the open group is dropped.
    EXPECT_EQ(Export(Every(3)).result, ExportResult::ReadFailed);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "group 6..8 is open when frame 7 fails";
    EXPECT_EQ(lines[1].substr(0, 4), "3\t5\t");
}

TEST_F(FrameReportTest, GroupTotalsAreNotWrapped)
{
    SetFrames(3, 0x7FFFFFFF);
    ASSERT_EQ(Export(Every(3)).result, ExportResult::Completed);
    // 3 × 0x7FFFFFFF = 6442450941, above 2^32, so the total is not kept in 32 bits.
    EXPECT_EQ(Lines()[0].substr(Lines()[0].rfind('\t') + 1), "6442450941");
}

TEST(ReportFileTest, FullDiskRaisesTheSystemsReasonWithTheFullPath)
{
    ReportFile file;
    ASSERT_TRUE(file.Open("/dev/full"));
    // The failure is expected at Close, not here.
    file.Text().Write("short\n");
    try {
        file.Close();
        FAIL() << "closing a file on a full disk succeeded";
    } catch (const FileError& failure) {
        EXPECT_EQ(failure.error, ENOSPC);
        EXPECT_EQ(failure.path, "/dev/full");
    }
    // Closed even though Close threw.
    EXPECT_FALSE(file.IsOpen());
}

TEST(ReportFileTest, OpenFailsQuietlyOnAFolderOrAMissingFolder)
{
    ReportFile file;
    // A folder and a path in a missing folder both return false instead of throwing.
    EXPECT_FALSE(file.Open(::testing::TempDir()));
    EXPECT_FALSE(file.Open("/nonexistent-folder/report.txt"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FrameReportTest, WriteFailureDuringThePassIsReportedAfterClosing)
{
    // Enough lines that a write fails during the pass, which is reported in the outcome rather
    // than thrown.
    SetFrames(20000, 100);
    ReportFile file;
    const auto outcome = ExportTo(file, "/dev/full");
    EXPECT_EQ(outcome.result, ExportResult::PassFailed);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->error, ENOSPC);
    EXPECT_EQ(outcome.failure->path, "/dev/full");
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FrameReportTest, WriteFailureAtTheFinalCloseLeavesTheExport)
{
    SetFrames(2, 100);
    ReportFile file;
    // With two frames the failure only shows at the final close, which throws FileError out of the
    // export while still closing the file.
    EXPECT_THROW(ExportTo(file, "/dev/full"), FileError);
    EXPECT_FALSE(file.IsOpen());
}

} // namespace
