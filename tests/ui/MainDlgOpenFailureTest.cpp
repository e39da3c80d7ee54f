/*
 * Checks what the main dialog says when a video fails to open and the state it falls back to.
 * MainDlgOpenReasonTest runs each kReasons row through the fixture's fake service, both before any
 * file and after a good one, expecting BoxText's message and the no-file state while the chosen
 * options survive. The remaining tests build a CMainDlg from the modal services alone, so its own
 * reader opens real files: a missing path, a folder, a text file and a file locked by another
 * writer. A disabled export button is also driven by a raw event to show it still refuses without
 * a file.
 */
#include "MainDlgFixture.h"

#include "tests/support/AviBuilder.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include <wx/filename.h>

namespace {

class MainDlgOpenFailureTest : public MainDlgFixture {
protected:
    // The No-file state: nothing shown, nothing to do but open.
    void ExpectNoFile() const
    {
        // Every property field is blank, every option control is disabled, and only OK and Open
        // remain usable.
        for (const int id : kPropertyFields)
            EXPECT_EQ(Text(id), "") << id;
        for (const int id : kOptionControls)
            EXPECT_FALSE(Enabled(id)) << id;
        for (const int id : {IDOK, IDC_OPEN})
            EXPECT_TRUE(Enabled(id)) << id;
    }

    static std::string BoxText(const std::string& path, const std::string& reason)
    {
        // The box has three lines: the fixed opening, the path exactly as chosen, and the reason.
        return "ファイルを開けませんでした。\n" + path + "\n" + reason;
    }
};

// One row per failure; name becomes the test's suffix through the naming lambda of the
// instantiation.
struct ReasonCase {
    const char* name;
    AviResult openFailure; // kAviOk: the file opens but has no video stream
    const char* reason;
};

const ReasonCase kReasons[] = {
    {"NotFound", kAviErrNotFound, "ファイルが見つかりません。"},
    {"AccessDenied", kAviErrAccessDenied, "ファイルを読み込む権限がありません。"},
    {"NotRegularFile", kAviErrNotRegularFile, "通常のファイルではありません。"},
    {"NotVideo", kAviErrNotAvi,
     "読み込める動画ファイルではありません（AVI、MP4/MOV、Matroska/WebM、FLV、MPEG-TS を読み込めます）。"},
    {"Damaged", kAviErrDamaged, "ファイルが壊れていて読み込めません。"},
    {"InUse", kAviErrInUse, "ほかのプログラムが書き込み中です。"},
    {"NoVideoStream", kAviOk, "ビデオストリームがありません。"},
    {"OtherFailure", kAviErrFileOpen, "ファイルを読み込めません。"},
};

class MainDlgOpenReasonTest : public MainDlgOpenFailureTest, public testing::WithParamInterface<ReasonCase> {
protected:
    void FailNextOpen()
    {
        // The kAviOk row fails differently: the open succeeds but the file has no video stream.
        if (GetParam().openFailure == kAviOk) {
            avi.hasVideo = false;
        } else {
            avi.failOpen = true;
            avi.openFailure = GetParam().openFailure;
        }
    }
};

TEST_P(MainDlgOpenReasonTest, BeforeAnyFileSaysWhyAndStaysEmpty)
{
    FailNextOpen();
    Open("/videos/broken.avi");

    ExpectOnlyBox(BoxText("/videos/broken.avi", GetParam().reason), MessageIcon::Error);
    ExpectNoFile();
}

// A file was shown and the options set: the window forgets the file but not
// the options, and the next good file takes them up again.
TEST_P(MainDlgOpenReasonTest, AfterAFileSaysWhyAndShowsNoFile)
{
    Open();
    ChooseEveryNFrames("25", 1, 2);
    FailNextOpen();
    std::vector<std::string> shownAtBox;
    // Reads the width field as each box shows, proving the fields are cleared before the message
    // appears.
    modal.onMessage = [&](const FakeModalServices::Message&) { shownAtBox.push_back(Text(IDC_WIDTH)); };
    Open("/videos/broken.avi");

    ExpectOnlyBox(BoxText("/videos/broken.avi", GetParam().reason), MessageIcon::Error);
    EXPECT_EQ(shownAtBox, std::vector<std::string>{""});
    ExpectNoFile();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_EQ(Text(IDC_N_FRAMES), "25");
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_MODE), 1);
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_UNIT), 2);

    // Both flags are reset because a row sets only one of them.
    avi.failOpen = false;
    avi.hasVideo = true;
    Open();
    EXPECT_EQ(Text(IDC_WIDTH), "320");
    for (const int id : kOptionControls)
        EXPECT_TRUE(Enabled(id)) << id;
}

// Names each instance after its row, such as
// Reasons/MainDlgOpenReasonTest.BeforeAnyFileSaysWhyAndStaysEmpty/NotFound.
INSTANTIATE_TEST_SUITE_P(Reasons, MainDlgOpenReasonTest, testing::ValuesIn(kReasons),
                         [](const testing::TestParamInfo<ReasonCase>& row) { return std::string(row.param.name); });

TEST_F(MainDlgOpenFailureTest, BackFromNoFileTheCountControlsFollowTheRadioButtons)
{
    // The first open fails with the options untouched, so the each-frame button stays checked once
    // the second open succeeds.
    avi.failOpen = true;
    Open();
    avi.failOpen = false;
    Open();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_FALSE(Enabled(IDC_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_SIZE_MODE));
}

// With no file shown the export has nothing to work on; asked all the same,
// it still says so rather than asking for a file name.
TEST_F(MainDlgOpenFailureTest, ExportAfterAFailedOpenIsOutOfReach)
{
    // This open succeeds, so the failed one below leaves two chooser requests in all.
    Open();
    avi.failOpen = true;
    Open("gone.avi");
    // Drops the open failure's box so only the export's box is counted.
    modal.messages.clear();
    EXPECT_FALSE(Enabled(IDC_SAVE_FRAME_INFO));

    // A disabled button cannot be clicked, so the click event is delivered to the dialog directly.
    wxCommandEvent click(wxEVT_BUTTON, IDC_SAVE_FRAME_INFO);
    click.SetEventObject(dialog.GetDlgItem(IDC_SAVE_FRAME_INFO));
    dialog.ProcessWindowEvent(click);
    // Still two requests: the export asked for no file name.
    EXPECT_EQ(modal.chooserRequests.size(), 2u);
    ExpectOnlyBox("動画ファイルが開かれていません。", MessageIcon::Error);
}

// The real reader, on files that fail for real.
struct RealFileCase {
    const char* name;
    std::function<std::filesystem::path()> make;
    const char* reason;
};

std::filesystem::path WriteText(const char* name)
{
    const auto path = TestTempPath(name);
    std::ofstream(path) << "not a video at all, only some words";
    return path;
}

const RealFileCase kRealFiles[] = {
    {"Missing", [] { return TestTempPath("missing.avi"); }, "ファイルが見つかりません。"},
    {"Folder", [] { return TestTempDir(); }, "通常のファイルではありません。"},
    {"Text", [] { return WriteText("words.avi"); },
     "読み込める動画ファイルではありません（AVI、MP4/MOV、Matroska/WebM、FLV、MPEG-TS を読み込めます）。"},
};

class MainDlgRealOpenFailureTest : public MainDlgOpenFailureTest, public testing::WithParamInterface<RealFileCase> {};

TEST_P(MainDlgRealOpenFailureTest, SaysWhy)
{
    // Built without an opener, so the dialog reads real files with its own reader.
    CMainDlg real(modal);
    ASSERT_TRUE(real.Create());
    // make creates the file, or picks the path, at this point, inside the test's temporary folder.
    const std::string path = GetParam().make().string();
    modal.chooserAnswers.push_back(path);
    ClickButton(real, IDC_OPEN);

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, BoxText(path, GetParam().reason));
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
    real.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Files, MainDlgRealOpenFailureTest, testing::ValuesIn(kRealFiles),
                         [](const testing::TestParamInfo<RealFileCase>& row) { return std::string(row.param.name); });

// Another program writing the file holds it exclusively.
TEST_F(MainDlgOpenFailureTest, FileBeingWrittenIsInUse)
{
    AviRecipe recipe;
    recipe.frames = MakeFrames(5, 1);
    const auto path = TestTempPath("being-written.avi");
    WriteAviFile(recipe, path);
    // Opened for writing and locked exclusively without blocking, as a program writing the file
    // would hold it.
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

    CMainDlg real(modal);
    ASSERT_TRUE(real.Create());
    modal.chooserAnswers.push_back(path.string());
    // The lock is held throughout the click and released only afterwards.
    ClickButton(real, IDC_OPEN);
    ::close(writer);

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, BoxText(path.string(), "ほかのプログラムが書き込み中です。"));
    real.Destroy();
}

} // namespace
