// Real key presses through the X server, so the toolkit's own focus handling
// runs: these tests need the keyboard focus of the display and run alone.
#include "MainDlgFixture.h"

#include "tests/support/TempDir.h"

#include <gtk/gtk.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr int kSettleRounds = 50;

// Counts the key releases the toolkit hands to the program: a simulated key
// has been dealt with once its release has come in.
class KeyReleaseCounter : public wxEventFilter {
public:
    KeyReleaseCounter() { wxEvtHandler::AddFilter(this); }
    ~KeyReleaseCounter() override { wxEvtHandler::RemoveFilter(this); }
    KeyReleaseCounter(const KeyReleaseCounter&) = delete;
    KeyReleaseCounter& operator=(const KeyReleaseCounter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_UP)
            ++m_releases;
        return Event_Skip;
    }
    int Releases() const { return m_releases; }

private:
    int m_releases = 0;
};

class MainDlgKeyboardTest : public MainDlgFixture {
protected:
    void SetUp() override
    {
        MainDlgFixture::SetUp();
        Open();
        dialog.Show();
        dialog.Raise();
        Settle([this] { return wxWindow::FindFocus() != nullptr && dialog.IsActive(); });
        dialog.GetDlgItem(IDC_SAVE_FRAME_INFO)->SetFocus();
        Settle([this] { return Focused() == IDC_SAVE_FRAME_INFO; });
        ASSERT_EQ(Focused(), IDC_SAVE_FRAME_INFO) << "the test window never got the keyboard";
    }

    void TearDown() override { dialog.Hide(); }

    // Lets the toolkit handle what is pending until `done` holds, or a while.
    static void Settle(const std::function<bool()>& done)
    {
        for (int round = 0; round < kSettleRounds; ++round) {
            wxYield();
            if (done())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Presses and releases the key (with its modifiers) and waits until the
    // last release has come in.
    void Key(int keyCode, int modifiers = wxMOD_NONE)
    {
        const int released = keyReleases.Releases();
        simulator.Char(keyCode, modifiers);
        Settle([&] { return keyReleases.Releases() > released; });
        // Anything still on its way lands before the test looks.
        for (int round = 0; round < 5; ++round)
            wxYield();
    }

    // The control holding the keyboard focus, also when the focus is on a
    // part of it that the toolkit made (a drop-down list's button).
    int Focused() const
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog.GetHandle()));
        for (const wxWindow* child : dialog.GetChildren()) {
            GtkWidget* widget = child->GetHandle();
            if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
                return child->GetId();
        }
        return 0;
    }

    wxUIActionSimulator simulator;
    KeyReleaseCounter keyReleases;
};

// From the export button, Tab lands on the checked radio button; the arrow
// keys move to the other one and check it, and the click's handler runs.
TEST_F(MainDlgKeyboardTest, ArrowsMoveBetweenTheRadioButtonsAndCheckThem)
{
    Key(WXK_TAB);
    EXPECT_EQ(Focused(), IDC_EACH_FRAME);

    Key(WXK_DOWN);
    EXPECT_EQ(Focused(), IDC_EVERY_N_FRAMES);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_TRUE(Enabled(IDC_N_FRAMES));
    EXPECT_TRUE(Enabled(IDC_SIZE_MODE));

    Key(WXK_UP);
    EXPECT_EQ(Focused(), IDC_EACH_FRAME);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EACH_FRAME));
    EXPECT_FALSE(Enabled(IDC_N_FRAMES));
    EXPECT_FALSE(Enabled(IDC_SIZE_MODE));
}

// Tab visits the template's order, the pair once at its checked button;
// disabled controls are passed over.
TEST_F(MainDlgKeyboardTest, TabKeepsTheTemplatesOrderWithThePairAsOneStop)
{
    const std::vector<int> order = {IDC_EACH_FRAME, IDC_SIZE_UNIT,      IDC_SHOW_GRAPH, IDOK,
                                    IDC_OPEN,       IDC_WIDTH,          IDC_HEIGHT,     IDC_FRAME_COUNT,
                                    IDC_FRAME_RATE, IDC_SAVE_FRAME_INFO};
    std::vector<int> visited;
    for (size_t i = 0; i < order.size(); ++i) {
        Key(WXK_TAB);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, order);

    // With "指定フレームずつ" checked, Tab goes to it and on to the count.
    Key(WXK_TAB);
    Key(WXK_DOWN);
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        Key(WXK_TAB);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, (std::vector<int>{IDC_N_FRAMES, IDC_SIZE_MODE, IDC_SIZE_UNIT}));
    Key(WXK_TAB, wxMOD_SHIFT);
    Key(WXK_TAB, wxMOD_SHIFT);
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(Focused(), IDC_EVERY_N_FRAMES);
}

// Without a mouse: every 5 frames, averages, then the export from the keys;
// the report's line count and sizes prove the choice.
TEST_F(MainDlgKeyboardTest, ExportWithSettingsChosenByKeyboardOnly)
{
    avi.frames.assign(60, {3000, false});
    Open();
    dialog.GetDlgItem(IDC_SAVE_FRAME_INFO)->SetFocus();
    Settle([this] { return Focused() == IDC_SAVE_FRAME_INFO; });

    Key(WXK_TAB);
    Key(WXK_DOWN);
    Key(WXK_TAB);
    ASSERT_EQ(Focused(), IDC_N_FRAMES);
    simulator.Text("5");
    Settle([this] { return Text(IDC_N_FRAMES) == "5"; });
    Key(WXK_TAB);
    ASSERT_EQ(Focused(), IDC_SIZE_MODE);
    Key(WXK_DOWN);
    Settle([this] { return dialog.GetCurSel(IDC_SIZE_MODE) == 1; });
    EXPECT_EQ(dialog.GetCurSel(IDC_SIZE_MODE), 1);

    const auto report = TestTempPath("keyboard.txt");
    modal.chooserAnswers.push_back(report.string());
    // Shift+Tab back to the export button, then Space presses it.
    for (int i = 0; i < 3; ++i)
        Key(WXK_TAB, wxMOD_SHIFT);
    ASSERT_EQ(Focused(), IDC_SAVE_FRAME_INFO);
    simulator.Char(WXK_SPACE);
    Settle([this] { return !modal.messages.empty(); });

    ExpectOnlyBox("フレーム情報の出力は正常に終了しました。", MessageIcon::Information);
    std::ifstream in(report, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u); // the header and 60 / 5 groups
    EXPECT_TRUE(lines[1].starts_with("0\t4\t")) << lines[1];
    // Averaged: each frame's 3000 bytes, not the group's 15000.
    EXPECT_TRUE(lines[1].ends_with("\t3000\r")) << lines[1];
}

} // namespace
