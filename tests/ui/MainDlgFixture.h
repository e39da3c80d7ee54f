#pragma once

#include "DialogDriver.h"
#include "FakeAviFileService.h"
#include "FakeModalServices.h"
#include "res/Resource.h"
#include "ui/MainDlg.h"
#include "video/AviStream.h"

#include <gtest/gtest.h>

#include <string>

// The controls a file makes usable, and the fields that show it.
constexpr int kOptionControls[] = {IDC_SAVE_FRAME_INFO, IDC_EACH_FRAME, IDC_EVERY_N_FRAMES,
                                   IDC_N_FRAMES,        IDC_SIZE_MODE,  IDC_SIZE_UNIT};
constexpr int kPropertyFields[] = {IDC_WIDTH, IDC_HEIGHT, IDC_FRAME_COUNT, IDC_FRAME_RATE};

// Opens files as AVI streams over `service`, as the dialog's own opener opens
// an AVI file over the real one.
inline VideoOpener OpenerOver(IAviFileService& service)
{
    return [&service](const std::string& path) -> OpenedVideo {
        auto stream = std::make_unique<CAviStream>(service);
        if (!stream->Open(path.c_str()))
            return {nullptr, stream->GetOpenError(), {}};
        return {std::move(stream), {}, {}};
    };
}

// The real main dialog, created hidden, over an in-memory AVI stream of 60
// frames at 25 frames per second, 320 × 240.
class MainDlgFixture : public testing::Test {
protected:
    MainDlgFixture()
    {
        avi.info = FakeAviFileService::InfoWith(25, 1, {0, 0, 320, 240});
        avi.frames.assign(60, {1000, false});
    }

    void SetUp() override { ASSERT_TRUE(dialog.Create()); }

    // "開く" with the chooser answered by `path`.
    void Open(const std::string& path = "clip.avi")
    {
        modal.chooserAnswers.push_back(path);
        ClickButton(dialog, IDC_OPEN);
    }

    // "指定フレームずつ" with this count and these list entries.
    void ChooseEveryNFrames(const std::string& count, int sizeMode = 0, int sizeUnit = 0)
    {
        ClickRadio(dialog, IDC_EVERY_N_FRAMES);
        dialog.SetDlgItemText(IDC_N_FRAMES, count);
        dialog.SetCurSel(IDC_SIZE_MODE, sizeMode);
        dialog.SetCurSel(IDC_SIZE_UNIT, sizeUnit);
    }

    // Exactly one box was shown, over the dialog, with this text and icon.
    void ExpectOnlyBox(const std::string& text, MessageIcon icon) const
    {
        ASSERT_EQ(modal.messages.size(), 1u);
        EXPECT_EQ(modal.messages[0].text, text);
        EXPECT_EQ(modal.messages[0].icon, icon);
        EXPECT_EQ(modal.messages[0].owner, &dialog);
    }

    bool Enabled(int id) const { return dialog.GetDlgItem(id)->IsEnabled(); }
    std::string Text(int id) const { return dialog.GetDlgItemText(id); }

    FakeAviFileService avi;
    FakeModalServices modal;
    CMainDlg dialog{modal, OpenerOver(avi)};
};
