/*
 * Checks the main dialog's visible state over its life: the controls before any file, what an open
 * through the chooser or a file drop shows, and how the radio buttons enable the count field and
 * mode list. It also covers the help key, how the modal loop ends, and where the dialog appears.
 * The fixture supplies fake chooser and message services in modal and a fake AVI service in avi
 * that records each call as text, so tests check both the controls and the calls made. Open()
 * makes one chooser request that returns a path.
 */
#include "MainDlgFixture.h"

#include "platform/dialog/FrameworkIds.h"
#include "TestApp.h"

#include <gtk/gtk.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <iterator>

namespace {

using MainDlgStateTest = MainDlgFixture;

// Before any file, the option controls are disabled. The exit and open buttons and the property
// fields are enabled, the property fields are empty, each-frame is checked and both lists are at
// their first entry.
TEST_F(MainDlgStateTest, StartsWithOptionsDisabledAndNothingShown)
{
    for (const int id : kOptionControls)
        EXPECT_FALSE(Enabled(id)) << id;
    for (const int id : {IDOK, IDC_OPEN, IDC_WIDTH, IDC_HEIGHT, IDC_FRAME_COUNT, IDC_FRAME_RATE})
        EXPECT_TRUE(Enabled(id)) << id;
    for (const int id : kPropertyFields)
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(IDC_N_FRAMES), "");
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_MODE), 0);
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_UNIT), 0);
}

// Entries come in sorted order, which the selection indexes used in the other tests rely on.
TEST_F(MainDlgStateTest, ListsHoldTheirEntriesSorted)
{
    EXPECT_EQ(ListEntries(dialog, IDC_SIZE_MODE), (std::vector<std::string>{"合計サイズ", "平均サイズ"}));
    EXPECT_EQ(ListEntries(dialog, IDC_SIZE_UNIT), (std::vector<std::string>{"Byte単位で", "KB単位で", "MB単位で"}));
}

// An open through the chooser makes exactly one request, in Open mode, with the avi extension and
// the filter of video types. The chosen path goes to the reader's FileOpen as its first call.
TEST_F(MainDlgStateTest, OpenShowsTheStreamAndEnablesTheOptions)
{
    Open("/videos/clip.avi");

    ASSERT_EQ(modal.chooserRequests.size(), 1u);
    EXPECT_EQ(modal.chooserRequests[0].mode, FileChooserRequest::Mode::Open);
    EXPECT_EQ(modal.chooserRequests[0].defaultExtension, "avi");
    EXPECT_EQ(modal.chooserRequests[0].filter,
              "動画ファイル|*.avi;*.mp4;*.m4v;*.mov;*.3gp;*.3g2;*.mkv;*.webm;*.flv;*.ts;*.m2ts;*.mts|"
              "AVI File(*.avi)|*.avi|All Files (*.*)|*.*||");
    EXPECT_EQ(avi.calls.front(), "FileOpen /videos/clip.avi");

    EXPECT_EQ(Text(IDC_WIDTH), "320");
    EXPECT_EQ(Text(IDC_HEIGHT), "240");
    EXPECT_EQ(Text(IDC_FRAME_COUNT), "60");
    // The rate is shown eight characters wide with four decimals, hence the leading space.
    EXPECT_EQ(Text(IDC_FRAME_RATE), " 25.0000");
    for (const int id : {IDC_SAVE_FRAME_INFO, IDC_EACH_FRAME, IDC_EVERY_N_FRAMES, IDC_SIZE_UNIT})
        EXPECT_TRUE(Enabled(id)) << id;
    // These follow the radio buttons alone.
    EXPECT_FALSE(Enabled(IDC_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_SIZE_MODE));
    EXPECT_TRUE(modal.messages.empty());
}

// The rectangle {10, 20, 5, 13} is shown as right minus left and bottom minus top, that is -5 and
// -7, with no sign correction. 30000/1001 is 29.97002..., shown as 29.9700.
TEST_F(MainDlgStateTest, ShowsValuesAsTheReaderGivesThem)
{
    avi.info = FakeAviFileService::InfoWith(30000, 1001, {10, 20, 5, 13});
    Open();

    EXPECT_EQ(Text(IDC_WIDTH), "-5");
    EXPECT_EQ(Text(IDC_HEIGHT), "-7");
    EXPECT_EQ(Text(IDC_FRAME_COUNT), "60");
    EXPECT_EQ(Text(IDC_FRAME_RATE), " 29.9700");
}

// A cancelled chooser makes no reader call before a file is open; after one, it leaves the shown
// values and enabled options in place. The three requests come from the cancel, the Open and the
// second cancel.
TEST_F(MainDlgStateTest, CancelledChooserChangesNothing)
{
    ClickButton(dialog, IDC_OPEN);
    EXPECT_FALSE(Enabled(IDC_SAVE_FRAME_INFO));
    EXPECT_TRUE(avi.calls.empty());

    Open();
    ClickButton(dialog, IDC_OPEN);
    EXPECT_EQ(Text(IDC_WIDTH), "320");
    EXPECT_TRUE(Enabled(IDC_SAVE_FRAME_INFO));
    EXPECT_EQ(modal.chooserRequests.size(), 3u);
    EXPECT_TRUE(modal.messages.empty());
}

// A second file replaces the four property values but keeps every option set before it: every-N
// checked, count 25, mode index 1 and unit index 2, with the count field and mode list still
// enabled.
TEST_F(MainDlgStateTest, SecondOpenReplacesTheValuesAndKeepsTheOptions)
{
    Open();
    ChooseEveryNFrames("25", 1, 2);

    avi.info = FakeAviFileService::InfoWith(30, 1, {0, 0, 640, 480});
    avi.frames.resize(90);
    Open("second.avi");

    EXPECT_EQ(Text(IDC_WIDTH), "640");
    EXPECT_EQ(Text(IDC_HEIGHT), "480");
    EXPECT_EQ(Text(IDC_FRAME_COUNT), "90");
    EXPECT_EQ(Text(IDC_FRAME_RATE), " 30.0000");
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_EQ(Text(IDC_N_FRAMES), "25");
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_MODE), 1);
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_UNIT), 2);
    EXPECT_TRUE(Enabled(IDC_N_FRAMES));
    EXPECT_TRUE(Enabled(IDC_SIZE_MODE));
}

// Files dropped from a file manager, on the window or on any of its
// controls: the first one opens as if chosen.
TEST_F(MainDlgStateTest, DroppedFilesOpenTheFirst)
{
    // The dialog itself and every child control are each tried as the drop target, so a drop
    // landing anywhere on the window must reach the open.
    std::vector<wxWindow*> targets{&dialog};
    for (wxWindow* child : dialog.GetChildren())
        targets.push_back(child);
    for (wxWindow* target : targets) {
        // The calls are cleared for each target so that each pass sees only its own opens.
        avi.calls.clear();
        // The event owns the array it is given.
        wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, new wxString[2]{"/videos/first.avi", "/videos/second.avi"});
        drop.SetEventObject(target);
        target->ProcessWindowEvent(drop);
        // The open runs from a queued event, so pending events are processed before the calls are
        // checked.
        wxTheApp->ProcessPendingEvents();

        std::vector<std::string> opens;
        // Only FileOpen calls are compared, since an open also makes stream calls. The second
        // dropped path must not be opened.
        std::copy_if(avi.calls.begin(), avi.calls.end(), std::back_inserter(opens),
                     [](const std::string& call) { return call.starts_with("FileOpen"); });
        EXPECT_EQ(opens, std::vector<std::string>{"FileOpen /videos/first.avi"}) << target->GetLabel();
    }
    EXPECT_EQ(Text(IDC_WIDTH), "320");
    EXPECT_TRUE(Enabled(IDC_SAVE_FRAME_INFO));
    // A drop never goes through the file chooser.
    EXPECT_TRUE(modal.chooserRequests.empty());
}

// The failed open clears the earlier file: the property fields are left empty and the options
// disabled. The error box names the path and the readable formats.
TEST_F(MainDlgStateTest, DroppedFileThatFailsSaysWhy)
{
    Open();
    avi.failOpen = true;
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, new wxString[1]{"/videos/notes.txt"});
    dialog.ProcessWindowEvent(drop);
    EXPECT_TRUE(modal.messages.empty()) << "a box inside the drop keeps the dragging program waiting";
    // Only now does the deferred error box appear.
    wxTheApp->ProcessPendingEvents();

    ExpectOnlyBox("ファイルを開けませんでした。\n/videos/notes.txt\n読み込める動画ファイルではありません（AVI、MP4/"
                  "MOV、Matroska/WebM、FLV、MPEG-TS を読み込めます）。",
                  MessageIcon::Error);
    EXPECT_EQ(Text(IDC_WIDTH), "");
    EXPECT_FALSE(Enabled(IDC_SAVE_FRAME_INFO));
}

// The count field and mode list follow the radio, enabled with every-N and disabled with
// each-frame, while the unit list stays enabled either way.
TEST_F(MainDlgStateTest, RadioButtonsSetTheCountAndModeEnableState)
{
    Open();
    ClickRadio(dialog, IDC_EVERY_N_FRAMES);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_TRUE(Enabled(IDC_N_FRAMES));
    EXPECT_TRUE(Enabled(IDC_SIZE_MODE));

    ClickRadio(dialog, IDC_EACH_FRAME);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_SIZE_MODE));
    EXPECT_TRUE(Enabled(IDC_SIZE_UNIT));
}

// With count "0", the getter's fallback moves the check to each-frame without changing enabled
// states. The count field and mode list stay enabled until a radio is clicked.
TEST_F(MainDlgStateTest, FallbackLeavesEnableStatesUntilTheNextClick)
{
    Open();
    ChooseEveryNFrames("0");

    EXPECT_EQ(dialog.GetGroupFrameCount(), 1);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_TRUE(Enabled(IDC_N_FRAMES));
    EXPECT_TRUE(Enabled(IDC_SIZE_MODE));
    EXPECT_EQ(Text(IDC_N_FRAMES), "0");

    // A click on the button that is already checked still counts.
    ClickRadio(dialog, IDC_EACH_FRAME);
    EXPECT_FALSE(Enabled(IDC_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_SIZE_MODE));
}

// F1 with Shift, Ctrl or Alt sends nothing. Plain F1 sends the help command, whose integer the
// test app records as helpContext.
TEST_F(MainDlgStateTest, HelpKeyAsksForTheDialogsContext)
{
    wxGetApp().helpContext.reset();
    for (const int modifier : {wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT})
        PressKey(dialog, WXK_F1, modifier);
    EXPECT_FALSE(wxGetApp().helpContext.has_value());

    PressKey(dialog, WXK_F1);
    EXPECT_EQ(wxGetApp().helpContext, 131174);
}

// The modal runs: each ends by an action taken from inside the running loop.
struct ModalEnding {
    const char* name;
    // Queued with CallAfter so that it runs inside the loop that DoModal starts.
    std::function<void(CDialog&)> action;
    int result;
};

// Makes gtest print the row's name instead of the raw bytes of a struct that holds a
// std::function.
void PrintTo(const ModalEnding& ending, std::ostream* out)
{
    *out << ending.name;
}

class MainDlgModalTest : public MainDlgFixture, public testing::WithParamInterface<ModalEnding> {};

// DoModal returns the identifier the ending gives: IDOK from the exit button and IDCANCEL from
// Escape or the close box. The dialog is hidden afterwards.
TEST_P(MainDlgModalTest, EndsWithItsIdentifier)
{
    dialog.CallAfter([this] { GetParam().action(dialog); });
    EXPECT_EQ(dialog.DoModal(), GetParam().result);
    EXPECT_FALSE(dialog.IsShown());
}

INSTANTIATE_TEST_SUITE_P(Endings, MainDlgModalTest,
                         testing::Values(ModalEnding{"ExitButton", [](CDialog& d) { ClickButton(d, IDOK); }, IDOK},
                                         ModalEnding{"Escape", [](CDialog& d) { PressKey(d, WXK_ESCAPE); }, IDCANCEL},
                                         ModalEnding{"CloseBox", [](CDialog& d) { d.Close(); }, IDCANCEL}),
                         [](const testing::TestParamInfo<ModalEnding>& row) { return std::string(row.param.name); });

// The focus and position are read inside the modal loop, while the dialog is shown, before it is
// ended with IDOK. They are compared once DoModal has returned.
TEST_F(MainDlgStateTest, ShowsCentredWithTheFocusOnTheExitButton)
{
    GtkWidget* focus = nullptr;
    wxRect shownAt;
    dialog.CallAfter([&] {
        // The dialog's own focus, whichever window of the display has the keyboard.
        focus = gtk_window_get_focus(GTK_WINDOW(dialog.GetHandle()));
        shownAt = dialog.GetScreenRect();
        dialog.EndModal(IDOK);
    });
    dialog.DoModal();

    EXPECT_EQ(focus, dialog.GetDlgItem(IDOK)->GetHandle());
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    // The window's centre is compared with the display's centre, within 2 pixels across and 40
    // down.
    const wxPoint centre = shownAt.GetPosition() + shownAt.GetSize() / 2;
    EXPECT_NEAR(centre.x, screen.width / 2, 2);
    // The frame's title bar, when there is one, shifts the window down a little.
    EXPECT_NEAR(centre.y, screen.height / 2, 40);
}

} // namespace
