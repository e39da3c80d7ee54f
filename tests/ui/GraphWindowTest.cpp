#include "MainDlgFixture.h"

#include "plot/PlotPainter.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <wx/app.h>


namespace {

// The dialog with a file of 60 frames, a key frame every 10 and one large
// frame at 30.
class GraphWindowTest : public MainDlgFixture {
protected:
    GraphWindowTest()
    {
        for (size_t f = 0; f < avi.frames.size(); f += 10)
            avi.frames[f].key = true;
        avi.frames[30].bytes = 9000;
    }

    CGraphWindow* OpenGraph()
    {
        Open("/videos/clip.avi");
        ClickButton(dialog, IDC_SHOW_GRAPH);
        CGraphWindow* graph = dialog.GetGraphWindow();
        if (graph) {
            graph->SetClientSize(900, 450);
            graph->Layout();
            graph->GetChildren().front()->Layout();
        }
        return graph;
    }

    static void Mouse(CGraphWindow& graph, wxEventType type, int x, int y, int rotation = 0, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_leftDown = leftDown;
        event.SetEventObject(graph.Canvas());
        graph.Canvas()->HandleWindowEvent(event);
    }

    static void Key(CGraphWindow& graph, int keyCode, int modifiers = 0)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        key.SetEventObject(&graph);
        graph.HandleWindowEvent(key);
    }

    // The canvas x where frame f's bar stands in the view.
    static int XOfFrame(const CGraphWindow& graph, double frame)
    {
        const wxSize size = graph.Canvas()->GetClientSize();
        const PlotArea area = PlotAreaFor(size.x, size.y);
        const PlotView& view = graph.View();
        return static_cast<int>(area.left + (frame + 0.5 - view.first) / view.Frames() * area.width);
    }
    static int MiddleY(const CGraphWindow& graph)
    {
        const wxSize size = graph.Canvas()->GetClientSize();
        const PlotArea area = PlotAreaFor(size.x, size.y);
        return static_cast<int>(area.Bottom() - 2);
    }
};

TEST_F(GraphWindowTest, ButtonIsEnabledExactlyWhenTheExportIs)
{
    EXPECT_FALSE(Enabled(IDC_SHOW_GRAPH));
    Open();
    EXPECT_TRUE(Enabled(IDC_SHOW_GRAPH));
    EXPECT_TRUE(Enabled(IDC_SAVE_FRAME_INFO));
    avi.failOpen = true;
    Open("broken.avi");
    EXPECT_FALSE(Enabled(IDC_SHOW_GRAPH));
    EXPECT_FALSE(Enabled(IDC_SAVE_FRAME_INFO));
}

TEST_F(GraphWindowTest, OpensTitledWithTheFileAndShowsTheWholeStream)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->IsShown());
    EXPECT_EQ(graph->GetTitle().utf8_string(), "clip.avi - フレーム");
    ASSERT_TRUE(graph->Model());
    EXPECT_EQ(graph->Model()->frames.Count(), 60U);
    EXPECT_EQ(graph->Model()->frames.Bytes(30), 9000U);
    EXPECT_EQ(graph->View().first, 0.0);
    EXPECT_EQ(graph->View().end, 60.0);
    ClickButton(dialog, IDC_SHOW_GRAPH);
    EXPECT_EQ(dialog.GetGraphWindow(), graph) << "a second click keeps the one window";
}

TEST_F(GraphWindowTest, WheelZoomsAroundThePointerAndHomeShowsAll)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const int x = XOfFrame(*graph, 30);
    Mouse(*graph, wxEVT_MOUSEWHEEL, x, MiddleY(*graph), 120);
    EXPECT_LT(graph->View().Frames(), 60.0);
    EXPECT_LE(graph->View().first, 30.0);
    EXPECT_GE(graph->View().end, 31.0);
    EXPECT_NEAR(XOfFrame(*graph, 30), x, 1) << "the frame under the pointer stays there";

    Key(*graph, WXK_HOME);
    EXPECT_EQ(graph->View().Frames(), 60.0);
}

TEST_F(GraphWindowTest, DragPansAndDoubleClickShowsAll)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    for (int i = 0; i < 5; ++i)
        Mouse(*graph, wxEVT_MOUSEWHEEL, XOfFrame(*graph, 10), MiddleY(*graph), 120);
    const PlotView zoomed = graph->View();
    ASSERT_LT(zoomed.Frames(), 30.0);
    Mouse(*graph, wxEVT_LEFT_DOWN, 500, 200);
    Mouse(*graph, wxEVT_MOTION, 300, 200, 0, true);
    Mouse(*graph, wxEVT_LEFT_UP, 300, 200);
    EXPECT_GT(graph->View().first, zoomed.first) << "dragging left shows later frames";
    EXPECT_DOUBLE_EQ(graph->View().Frames(), zoomed.Frames());

    Mouse(*graph, wxEVT_LEFT_DCLICK, 300, 200);
    EXPECT_EQ(graph->View().Frames(), 60.0);
}

TEST_F(GraphWindowTest, HoverReadsOutTheFrameOrTheGop)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 30), MiddleY(*graph));
    // The second up to frame 30: 24 frames of 1,000 bytes and 9,000.
    EXPECT_EQ(graph->Readout(), "フレーム 30   00:00:01.20   9,000 B   キー   1秒間のビットレート 264.000 kbit/s");

    Key(*graph, '3');
    EXPECT_EQ(graph->View().kind, PlotKind::Gops);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 35), MiddleY(*graph));
    EXPECT_EQ(graph->Readout(),
              "GOP フレーム 30〜39   長さ 10 フレーム   00:00:01.20〜00:00:01.60   360.000 kbit/s   18,000 B");

    Mouse(*graph, wxEVT_MOTION, 2, 2);
    EXPECT_EQ(graph->Readout(), "") << "outside the bars";
}

TEST_F(GraphWindowTest, CtrlSSavesThePngTheChooserNames)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const std::string path = TestTempPath("graph.png").string();
    modal.chooserAnswers.push_back(path);
    Key(*graph, 'S', wxMOD_CONTROL);
    ASSERT_EQ(modal.chooserRequests.size(), 2u);  // the open, then the save
    EXPECT_EQ(modal.chooserRequests[1].mode, FileChooserRequest::Mode::Save);
    EXPECT_EQ(modal.chooserRequests[1].defaultExtension, "png");
    EXPECT_EQ(ReadFileText(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(modal.messages.empty());

    modal.chooserAnswers.push_back(TestTempPath("no-such-folder/graph.png").string());
    Key(*graph, 'S', wxMOD_CONTROL);
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(modal.messages[0].owner, graph);
}

TEST_F(GraphWindowTest, AnotherFileRedrawsTheOpenGraph)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    Key(*graph, '2');
    avi.frames.assign(90, {500, true});
    Open("/videos/other.avi");
    ASSERT_EQ(dialog.GetGraphWindow(), graph);
    EXPECT_EQ(graph->GetTitle().utf8_string(), "other.avi - 1秒ごと");
    EXPECT_EQ(graph->Model()->frames.Count(), 90U);
    EXPECT_EQ(graph->View().end, 90.0) << "the new file shown whole";
    EXPECT_EQ(graph->View().kind, PlotKind::Seconds) << "in the view last chosen";
}

TEST_F(GraphWindowTest, EscapeClosesTheGraph)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    Key(*graph, WXK_ESCAPE);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(dialog.GetGraphWindow(), nullptr);
    ClickButton(dialog, IDC_SHOW_GRAPH);
    EXPECT_NE(dialog.GetGraphWindow(), nullptr) << "and opens a new one";
}

}  // namespace
