#include "MainDlgFixture.h"

#include "tests/support/AviBuilder.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace {

using MainDlgSaveOverVideoTest = MainDlgFixture;

// The report's chooser is told which file it must not give back: the open
// video, as it was opened (the chooser refuses it before asking to
// overwrite). Should it come back all the same, the reader's hold on the
// video refuses the report, and the video keeps every byte.
TEST_F(MainDlgSaveOverVideoTest, ReportOverTheOpenVideoIsRefused)
{
    AviRecipe recipe;
    recipe.frames = MakeFrames(30, 10);
    const auto video = TestTempPath("victim.avi");
    WriteAviFile(recipe, video);
    const std::string before = ReadFileText(video);

    CMainDlg real(modal);
    ASSERT_TRUE(real.Create());
    modal.chooserAnswers.push_back(video.string());
    ClickButton(real, IDC_OPEN);
    ASSERT_TRUE(modal.messages.empty());
    modal.chooserAnswers.push_back(video.string());
    ClickButton(real, IDC_SAVE_FRAME_INFO);

    ASSERT_EQ(modal.chooserRequests.size(), 2u);
    EXPECT_EQ(modal.chooserRequests[0].keptFile, "") << "an open keeps nothing";
    EXPECT_EQ(modal.chooserRequests[1].keptFile, video.string());
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, "ファイルの作成に失敗しました。");
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ReadFileText(video), before);
    real.Destroy();
}

} // namespace
