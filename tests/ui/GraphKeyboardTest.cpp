// Real key presses through the X server into the graph window, so the
// toolkit's own focus handling runs: these tests need the keyboard focus of
// the display and run alone.
#include "MainDlgFixture.h"

#include "ui/BufferForm.h"

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr int kSettleRounds = 50;
// More than the graph window's controls: Tab comes round to any of them.
constexpr int kMostTabs = 16;

class GraphKeyboardTest : public MainDlgFixture {
protected:
    void SetUp() override
    {
        MainDlgFixture::SetUp();
        Open("/videos/clip.avi");
        ClickButton(dialog, IDC_SHOW_GRAPH);
        graph = dialog.GetGraphWindow();
        ASSERT_TRUE(graph);
        Settle([this] { return graph->IsActive() && wxWindow::FindFocus() != nullptr; });
    }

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

    // Presses and releases the key and lets what it does happen.
    void Key(int keyCode, int modifiers = wxMOD_NONE)
    {
        simulator.Char(keyCode, modifiers);
        for (int round = 0; round < 10; ++round) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Whether the window has the keyboard, also where the focus is on a part
    // of it that the toolkit made (a drop-down list's button).
    bool Has(const wxWindow* window) const
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(graph->GetHandle()));
        GtkWidget* widget = window->GetHandle();
        return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
    }

    // Tabs on until `window` has the keyboard; false when it never does.
    bool TabTo(const wxWindow* window)
    {
        for (int tab = 0; tab < kMostTabs && !Has(window); ++tab)
            Key(WXK_TAB);
        return Has(window);
    }

    CGraphWindow* graph = nullptr;
    wxUIActionSimulator simulator;
};

// The graph has the keyboard when it opens: its keys work at once.
TEST_F(GraphKeyboardTest, GraphHasTheKeyboardFirst)
{
    EXPECT_TRUE(Has(graph->Canvas()));
    Key('2');
    EXPECT_EQ(graph->View().kind, PlotKind::Seconds);
    Key('4');
    EXPECT_EQ(graph->View().kind, PlotKind::Streams);
    Key('1');
    EXPECT_EQ(graph->View().kind, PlotKind::Frames);
}

// Tab reaches the stream choice and comes back to the graph; a list or a
// field keeps the view's keys for itself.
TEST_F(GraphKeyboardTest, TabReachesTheStreamChoiceWhoseKeysAreItsOwn)
{
    ASSERT_TRUE(TabTo(graph->StreamChoice()));
    Key('2');
    EXPECT_EQ(graph->View().kind, PlotKind::Frames);

    // The buffer form's fields take input once it is ticked.
    ASSERT_TRUE(TabTo(graph->BufferForm().Switch()));
    Key(WXK_SPACE);
    ASSERT_TRUE(graph->BufferForm().Switch()->GetValue());
    wxTextCtrl* rate = graph->BufferForm().Field(BufferField::Rate);
    ASSERT_TRUE(TabTo(rate));
    simulator.Text("2345");
    Settle([rate] { return rate->GetValue() == "2345"; });
    EXPECT_EQ(rate->GetValue(), "2345");
    EXPECT_EQ(graph->View().kind, PlotKind::Frames) << "digits typed into a field";

    ASSERT_TRUE(TabTo(graph->Canvas()));
    Key('3');
    EXPECT_EQ(graph->View().kind, PlotKind::Gops);
}

} // namespace
