/*
 * Exercises the main dialog's frame-info export against the fixture's in-memory AVI stream and
 * fake modal services, checking which single box appears and what the report file holds. SetUp
 * points the application's exception hook at the same fake modal, so an exception that escapes a
 * handler is recorded like any other box. Export queues the save chooser's answer after the one
 * Open queued, then clicks. ReportFor builds the expected text by running FrameReport directly
 * over a copy of the frames, and RecordFileAtEachBox snapshots the file as each box shows, proving
 * the file was complete before the message.
 */
#include "MainDlgFixture.h"

#include "tests/support/TempDir.h"
#include "TestApp.h"
#include "platform/file/ReportFile.h"
#include "report/FrameReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The box text expected whenever writing to /dev/full fails, whether mid-pass or at the close.
constexpr const char* kDiskFull = "/dev/full へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";

// Binary mode keeps the report's line endings byte for byte, so comparisons see any carriage
// returns.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

size_t LineCount(const std::string& text)
{
    // Counts newline characters only, so a last line without one is not counted: "a\nb" gives 1.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class MainDlgExportTest : public MainDlgFixture {
protected:
    void SetUp() override
    {
        MainDlgFixture::SetUp();
        // Cleared again in TearDown so the application never keeps a pointer into a destroyed
        // fixture.
        wxGetApp().exceptionModal = &modal;
    }
    void TearDown() override { wxGetApp().exceptionModal = nullptr; }

    // "フレーム情報の保存" with the chooser answered by `path`.
    void Export(const std::filesystem::path& path)
    {
        modal.chooserAnswers.push_back(path.string());
        ClickButton(dialog, IDC_SAVE_FRAME_INFO);
    }

    // What the report writer makes of the same stream with these settings.
    std::string ReportFor(const ReportSettings& settings, const std::string& name)
    {
        // Only info and frames are copied, so failure settings such as failSizeAt never reach the
        // expected report.
        FakeAviFileService copy;
        copy.info = avi.info;
        copy.frames = avi.frames;
        CAviStream stream(copy);
        EXPECT_TRUE(stream.Open("copy.avi"));
        ReportFile file;
        EXPECT_TRUE(file.Open(TestTempPath(name).string()));
        FrameReport(file, stream).Write(settings);
        return ReadFile(TestTempPath(name));
    }

    // Keeps what the file held at the moment each box was shown.
    void RecordFileAtEachBox(const std::filesystem::path& path)
    {
        // Captures the path by value; each box appends one snapshot to fileAtBox, in the order the
        // boxes appear.
        modal.onMessage = [this, path](const FakeModalServices::Message&) { fileAtBox.push_back(ReadFile(path)); };
    }

    std::vector<std::string> fileAtBox;
};

TEST_F(MainDlgExportTest, CancelledChooserEndsSilently)
{
    Open();
    // No answer is queued, so the save chooser comes back cancelled.
    ClickButton(dialog, IDC_SAVE_FRAME_INFO);

    // Request 0 is Open's chooser; request 1 is the export's.
    ASSERT_EQ(modal.chooserRequests.size(), 2u);
    EXPECT_EQ(modal.chooserRequests[1].mode, FileChooserRequest::Mode::Save);
    EXPECT_EQ(modal.chooserRequests[1].defaultExtension, "txt");
    EXPECT_EQ(modal.chooserRequests[1].filter, "Tab Pause Text File(*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_TRUE(modal.messages.empty());
}

TEST_F(MainDlgExportTest, UncreatableFileSaysSoAndLeavesNothing)
{
    Open();
    // The parent folder does not exist, so creating the file fails.
    const auto path = TestTempPath("no-such-folder") / "report.txt";
    Export(path);

    ExpectOnlyBox("ファイルの作成に失敗しました。", MessageIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MainDlgExportTest, UnreadableFrameKeepsTheCompletedGroupsAndClosesFirst)
{
    // With groups of 3, frame 7 falls in group 6-8, which therefore never completes.
    avi.failSizeAt = 7;
    Open();
    ChooseEveryNFrames("3");
    const auto path = TestTempPath("read-failed.txt");
    RecordFileAtEachBox(path);
    Export(path);

    ExpectOnlyBox("フレーム情報の取得に失敗しました。", MessageIcon::Error);
    // The header and the groups 0-2 and 3-5, already on disk when the box shows.
    EXPECT_EQ(LineCount(fileAtBox[0]), 3u);
    // Equal to the final file, so nothing was written after the box.
    EXPECT_EQ(fileAtBox[0], ReadFile(path));
}

TEST_F(MainDlgExportTest, WriteFailureDuringThePassShowsItsMessageAfterTheClose)
{
    // Enough lines to fill the stream's buffer, so /dev/full refuses a line.
    avi.frames.assign(5000, {1000, false});
    Open();
    Export("/dev/full");

    ExpectOnlyBox(kDiskFull, MessageIcon::Error);
}

TEST_F(MainDlgExportTest, WriteFailureAtTheFinalCloseReachesTheApplicationHook)
{
    Open();
    // With the default 60 frames every line fits in the buffer, so the failure surfaces only when
    // the file is closed, outside the pass.
    Export("/dev/full");

    ExpectOnlyBox(kDiskFull, MessageIcon::Error);
}

TEST_F(MainDlgExportTest, ModalRunGoesOnAfterAnEscapedException)
{
    Open();
    bool stillModal = false;
    // CallAfter runs inside DoModal's loop, so the export's escaped exception is raised while the
    // dialog is modal.
    dialog.CallAfter([&] {
        Export("/dev/full");
        stillModal = dialog.IsModal();
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillModal);
    ExpectOnlyBox(kDiskFull, MessageIcon::Error);
}

TEST_F(MainDlgExportTest, CompletedExportWritesTheChosenReportAndClosesFirst)
{
    Open();
    // Size mode 1 and unit 1 match Average and Kilo in the settings given to ReportFor below.
    ChooseEveryNFrames("25", 1, 1);
    const auto path = TestTempPath("every-25.txt");
    RecordFileAtEachBox(path);
    Export(path);

    ExpectOnlyBox("フレーム情報の出力は正常に終了しました。", MessageIcon::Information);
    EXPECT_EQ(fileAtBox[0],
              ReportFor({SizeUnit::Kilo, {Grouping::Kind::Frames, 25}, SizeMode::Average}, "expected-every-25.txt"));
    // Groups 0-24, 25-49 and the short 50-59.
    EXPECT_EQ(LineCount(fileAtBox[0]), 4u);
}

TEST_F(MainDlgExportTest, FallbackExportsEachFrameInTotals)
{
    Open();
    // A count of 0 is unusable, so the export falls back to the default settings and the dialog
    // checks the each-frame button again.
    ChooseEveryNFrames("0", 1);
    const auto path = TestTempPath("fallback.txt");
    Export(path);

    EXPECT_EQ(ReadFile(path), ReportFor({}, "expected-fallback.txt"));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
}

TEST_F(MainDlgExportTest, ExistingFileIsRewrittenFromEmpty)
{
    avi.frames.resize(2);
    Open();
    const auto path = TestTempPath("existing.txt");
    // 10000 bytes is far longer than a two-frame report, so any leftover tail would break the
    // equality.
    std::ofstream(path) << std::string(10000, 'x');
    Export(path);

    EXPECT_EQ(ReadFile(path), ReportFor({}, "expected-existing.txt"));
}

} // namespace
