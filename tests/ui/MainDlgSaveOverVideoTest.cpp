#include "MainDlgFixture.h"

#include "tests/support/AviBuilder.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"


namespace {

using MainDlgSaveOverVideoTest = MainDlgFixture;

// The reader holds the open video: a report named like it cannot be created,
// and the video keeps every byte.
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

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, "ファイルの作成に失敗しました。");
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ReadFileText(video), before);
    real.Destroy();
}

} // namespace
