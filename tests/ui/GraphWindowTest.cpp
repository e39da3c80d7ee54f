/*
 * Drives the graph window that the main dialog opens, by sending it mouse, key, checkbox, menu and
 * drop events directly, and checks its view, readout, picked range, saved images, compared files
 * and buffer form. The fixture's clip has 60 frames with a key frame every 10 and a 9,000-byte
 * frame 30; the tests' arithmetic treats the other frames as 1,000 bytes at 25 frames a second.
 * OpenGraph sizes the window to 900 by 450 so that PlotAreaFor maps frames to pixels. XOfFrame and
 * MiddleY read the current view, so they are called again after every zoom or pan. The fake modal
 * services give chooser answers in the order they were pushed, so each answer is pushed before the
 * action that asks for it.
 */
#include "MainDlgFixture.h"

#include "plot/PlotGeometry.h"
#include "plot/PlotPainter.h"
#include "plot/PlotText.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/plot/PlotFixtures.h"
#include "tests/support/AviBuilder.h"
#include "ui/BufferForm.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <cairo.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

namespace {

// The dialog with a file of 60 frames, a key frame every 10 and one large
// frame at 30.
class GraphWindowTest : public MainDlgFixture {
protected:
    // The recipe is changed before any test opens the file, so every Open in these tests reads a
    // file with these key frames and this large frame.
    GraphWindowTest()
    {
        // Stepping by 10 through 60 frames marks frames 0, 10, 20, 30, 40 and 50, which gives the
        // six GOPs that the GOP readout and the range counts rely on.
        for (size_t f = 0; f < avi.frames.size(); f += 10)
            avi.frames[f].key = true;
        // Frame 30 is the only frame that is not 1,000 bytes, so every bitrate figure below is
        // 1,000 bytes for each other frame plus 9,000.
        avi.frames[30].bytes = 9000;
    }

    // Returns null when the button opened no window, which is why each caller asserts on the
    // result before using it.
    CGraphWindow* OpenGraph()
    {
        Open("/videos/clip.avi");
        ClickButton(dialog, IDC_SHOW_GRAPH);
        CGraphWindow* graph = dialog.GetGraphWindow();
        if (graph) {
            // A fixed client size makes PlotAreaFor give the same geometry on every run, so pixel
            // positions worked out from frames stay stable.
            graph->SetClientSize(900, 450);
            // The window and its first child are laid out here, synchronously, so the canvas
            // already has its final client size before XOfFrame and MiddleY read it.
            graph->Layout();
            graph->GetChildren().front()->Layout();
        }
        return graph;
    }

public:
    // Static and public so that the parameter tables' lambdas, which sit outside the fixture, can
    // call it too.
    static void Mouse(CGraphWindow& graph, wxEventType type, int x, int y, int rotation = 0, bool leftDown = false,
                      bool shift = false)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_wheelRotation = rotation;
        // A delta of 120 makes a rotation of 120 one wheel notch, so each wheel call in these
        // tests zooms by exactly one step.
        event.m_wheelDelta = 120;
        // In a motion event this flag is what turns hovering into dragging; the tests leave it
        // false on down and up events.
        event.m_leftDown = leftDown;
        event.m_shiftDown = shift;
        event.SetEventObject(graph.Canvas());
        // The event goes straight to the canvas's handler, so the view, readout and selection have
        // already changed when this returns.
        graph.Canvas()->HandleWindowEvent(event);
    }

    // A key pressed while `on` has the keyboard: the graph's own canvas
    // unless said.
    static void Key(CGraphWindow& graph, int keyCode, int modifiers = 0, wxWindow* on = nullptr)
    {
        // A char-hook event is sent to the graph window itself rather than to the canvas, so the
        // window's key handling sees it whichever child has the keyboard.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        // Only the Control bit of the modifiers is passed on; any other modifier bits are dropped.
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        key.SetEventObject(on ? on : graph.Canvas());
        graph.HandleWindowEvent(key);
    }

protected:
    // The canvas x where frame f's bar stands in the view.
    static int XOfFrame(const CGraphWindow& graph, double frame)
    {
        const wxSize size = graph.Canvas()->GetClientSize();
        const PlotArea area = PlotAreaFor(size.x, size.y);
        const PlotView& view = graph.View();
        // Puts the point at the middle of the bar. In the whole 0 to 60 view, frame 30 lands at
        // area.left + 30.5 / 60 × area.width. When the frame is outside the view, the result falls
        // outside the bars.
        return static_cast<int>(area.left + (frame + 0.5 - view.first) / view.Frames() * area.width);
    }
    // Just above the bars' bottom, which the buffer's strip lifts.
    static int MiddleY(const CGraphWindow& graph)
    {
        const wxSize size = graph.Canvas()->GetClientSize();
        // The height comes from GraphHeight instead of the client height, because a drawn buffer
        // strip or another plot kind moves the bars' bottom up.
        const PlotArea area = PlotAreaFor(size.x, GraphHeight(*graph.Model(), graph.View().kind, size.y));
        // Two pixels above the bottom falls inside every bar, even the short 1,000-byte ones.
        return static_cast<int>(area.Bottom() - 2);
    }

public:
    // Typing into the buffer form's fields and ticking its box, as the user does.
    static void TypeBuffer(CGraphWindow& graph, const char* rate, const char* buffer, const char* initial)
    {
        // Only sets the text of each field; the tests then tick the box with TickBuffer.
        const std::pair<BufferField, const char*> entries[] = {
            {BufferField::Rate, rate}, {BufferField::Buffer, buffer}, {BufferField::Initial, initial}};
        for (const auto& [field, text] : entries)
            graph.BufferForm().Field(field)->SetValue(wxString::FromUTF8(text));
    }
    static void TickBuffer(CGraphWindow& graph, bool on)
    {
        // wxCheckBox::SetValue sends no event, so the event a click would send is built here and
        // processed on the box.
        wxCheckBox* box = graph.BufferForm().Switch();
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on);
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
};

// The graph button and the frame-info export are checked together: both are off with no file, on
// after an open, and off again after an open that fails.
TEST_F(GraphWindowTest, ButtonIsEnabledExactlyWhenTheExportIs)
{
    EXPECT_FALSE(Enabled(IDC_SHOW_GRAPH));
    Open();
    EXPECT_TRUE(Enabled(IDC_SHOW_GRAPH));
    EXPECT_TRUE(Enabled(IDC_SAVE_FRAME_INFO));
    // This makes the fake's next open fail, so the dialog ends up with no readable file.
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
    // The title is the file's name followed by the name of the current plot kind.
    EXPECT_EQ(graph->GetTitle().utf8_string(), "clip.avi - フレーム");
    ASSERT_TRUE(graph->Model());
    EXPECT_EQ(graph->Model()->frames.Count(), 60U);
    EXPECT_EQ(graph->Model()->frames.Bytes(30), 9000U);
    EXPECT_EQ(graph->View().first, 0.0);
    EXPECT_EQ(graph->View().end, 60.0);
    // A second click while the window is open must give back the same pointer.
    ClickButton(dialog, IDC_SHOW_GRAPH);
    EXPECT_EQ(dialog.GetGraphWindow(), graph) << "a second click keeps the one window";
}

TEST_F(GraphWindowTest, WheelZoomsAroundThePointerAndHomeShowsAll)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const int x = XOfFrame(*graph, 30);
    // One notch inward with the pointer on frame 30's bar.
    Mouse(*graph, wxEVT_MOUSEWHEEL, x, MiddleY(*graph), 120);
    EXPECT_LT(graph->View().Frames(), 60.0);
    EXPECT_LE(graph->View().first, 30.0);
    EXPECT_GE(graph->View().end, 31.0);
    // XOfFrame is computed again with the new view, so this checks that frame 30's bar moved less
    // than a pixel.
    EXPECT_NEAR(XOfFrame(*graph, 30), x, 1) << "the frame under the pointer stays there";

    // Home must restore exactly 60 frames, not just something close to it.
    Key(*graph, WXK_HOME);
    EXPECT_EQ(graph->View().Frames(), 60.0);
}

TEST_F(GraphWindowTest, DragPansAndDoubleClickShowsAll)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // Five notches at frame 10 narrow the view to fewer than 30 frames, which leaves room to pan
    // either way.
    for (int i = 0; i < 5; ++i)
        Mouse(*graph, wxEVT_MOUSEWHEEL, XOfFrame(*graph, 10), MiddleY(*graph), 120);
    const PlotView zoomed = graph->View();
    ASSERT_LT(zoomed.Frames(), 30.0);
    // A drag from x 500 to x 300 moves the content 200 pixels to the left.
    Mouse(*graph, wxEVT_LEFT_DOWN, 500, 200);
    Mouse(*graph, wxEVT_MOTION, 300, 200, 0, true);
    Mouse(*graph, wxEVT_LEFT_UP, 300, 200);
    EXPECT_GT(graph->View().first, zoomed.first) << "dragging left shows later frames";
    // Panning moves first and end by the same amount, so the width does not change.
    EXPECT_DOUBLE_EQ(graph->View().Frames(), zoomed.Frames());

    // The double click comes with no drag in progress and resets the zoom.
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

    // The key '3' switches the plot to GOPs. The pointer is then moved again, because only a
    // motion event refreshes the readout.
    Key(*graph, '3');
    EXPECT_EQ(graph->View().kind, PlotKind::Gops);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 35), MiddleY(*graph));
    EXPECT_EQ(graph->Readout(),
              "GOP フレーム 30〜39   長さ 10 フレーム   00:00:01.20〜00:00:01.60   360.000 kbit/s   18,000 B");

    // The point (2, 2) is in the canvas's top-left corner, outside the plot area.
    Mouse(*graph, wxEVT_MOTION, 2, 2);
    EXPECT_EQ(graph->Readout(), "") << "outside the bars";
}

// What shows a view of the whole stream again without moving the pointer.
struct WholeViewAction {
    // Gives the test its suffix, through PrintTo and the naming lambda.
    const char* name;
    // The action receives the still pointer's position, so a double click can land where the
    // pointer already is.
    std::function<void(CGraphWindow&, int x, int y)> act;
};

// Without this, gtest would print the parameter as raw bytes in failure messages.
void PrintTo(const WholeViewAction& row, std::ostream* out)
{
    *out << row.name;
}

class GraphWholeViewTest : public GraphWindowTest, public testing::WithParamInterface<WholeViewAction> {};

// The readout, the tip and the outlined bar describe what is under the
// pointer after the view changed beneath it, not what was there before.
TEST_P(GraphWholeViewTest, ReadoutFollowsTheViewUnderAStillPointer)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // Both coordinates are taken in the whole view, before zooming, so after the action resets the
    // view the same pixel is over frame 30 again.
    const int x = XOfFrame(*graph, 30);
    const int y = MiddleY(*graph);
    for (int i = 0; i < 5; ++i)
        Mouse(*graph, wxEVT_MOUSEWHEEL, XOfFrame(*graph, 10), y, 120);
    // Five notches at frame 10 leave a view that starts after 0 and ends before 30.
    ASSERT_GT(graph->View().first, 0.0);
    ASSERT_LT(graph->View().end, 30.0) << "frame 30 is out of the zoomed view";
    // At the same pixel, the zoomed view shows some other frame, which gives a readout that the
    // action has to replace.
    Mouse(*graph, wxEVT_MOTION, x, y);
    const std::string zoomedReadout = graph->Readout();
    ASSERT_FALSE(zoomedReadout.empty());

    // The pointer does not move after this, so the readout and highlight that follow can only come
    // from recomputing them against the new view.
    GetParam().act(*graph, x, y);
    ASSERT_EQ(graph->View().Frames(), 60.0);
    EXPECT_EQ(graph->Readout(), "フレーム 30   00:00:01.20   9,000 B   キー   1秒間のビットレート 264.000 kbit/s");
    // The tooltip shows the same text as the readout.
    EXPECT_EQ(graph->Canvas()->GetToolTipText().utf8_string(), graph->Readout());
    EXPECT_EQ(graph->View().highlighted, std::optional<uint32_t>(30));

    // Leaving the canvas clears all three: readout, tooltip and highlight.
    Mouse(*graph, wxEVT_LEAVE_WINDOW, x, y);
    EXPECT_EQ(graph->Readout(), "");
    EXPECT_EQ(graph->Canvas()->GetToolTipText(), wxString());
    EXPECT_EQ(graph->View().highlighted, std::nullopt);
}

// The third argument names each instance after the row's name field, which gives names such as
// Actions/GraphWholeViewTest.ReadoutFollowsTheViewUnderAStillPointer/Home.
INSTANTIATE_TEST_SUITE_P(
    Actions, GraphWholeViewTest,
    testing::Values(WholeViewAction{"Home", [](CGraphWindow& g, int, int) { GraphWindowTest::Key(g, WXK_HOME); }},
                    WholeViewAction{"DoubleClick", [](CGraphWindow& g, int x,
                                                      int y) { GraphWindowTest::Mouse(g, wxEVT_LEFT_DCLICK, x, y); }}),
    [](const testing::TestParamInfo<WholeViewAction>& row) { return std::string(row.param.name); });

// The outline is drawn around the highlighted bar and nowhere else: a
// drawing with it differs from one without only in that bar's columns.
TEST_F(GraphWindowTest, HighlightOutlinesOnlyTheBarUnderThePointer)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 30), MiddleY(*graph));
    ASSERT_EQ(graph->View().highlighted, std::optional<uint32_t>(30));
    const wxSize size = graph->Canvas()->GetClientSize();
    // Paints offscreen at the canvas's size with the same PaintPlot, so the two images share the
    // window's geometry and differ only in the view passed in.
    const auto paint = [&](const PlotView& view) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        cairo_t* cr = cairo_create(surface);
        PaintPlot(cr, *graph->Model(), view, size.x, size.y);
        cairo_destroy(cr);
        // Cairo needs a flush before the pixel data is read directly.
        cairo_surface_flush(surface);
        return surface;
    };
    PlotView plain = graph->View();
    // This is the same view with no highlight, so any pixel that differs between the two images
    // comes from the outline.
    plain.highlighted.reset();
    cairo_surface_t* with = paint(graph->View());
    cairo_surface_t* without = paint(plain);
    const PlotArea area = PlotAreaFor(size.x, size.y);
    // In the whole view of 60 frames, bar 30 spans from 30/60 to 31/60 of the area's width.
    const double barLeft = area.left + 30 * area.width / 60;
    const double barRight = area.left + 31 * area.width / 60;
    int differing = 0, outside = 0;
    // A row can be longer than width × 4 bytes, so offsets are computed from the stride.
    const int stride = cairo_image_surface_get_stride(with);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const auto offset = static_cast<size_t>(y * stride + x * 4);
            // RGB24 stores each pixel in 4 bytes with one byte unused, so only three bytes are
            // compared.
            if (std::equal(cairo_image_surface_get_data(with) + offset, cairo_image_surface_get_data(with) + offset + 3,
                           cairo_image_surface_get_data(without) + offset))
                continue;
            ++differing;
            // Three pixels of slack on each side allow for an outline stroked on the bar's edges.
            if (x < barLeft - 3 || x > barRight + 3)
                ++outside;
        }
    }
    cairo_surface_destroy(with);
    cairo_surface_destroy(without);
    EXPECT_GT(differing, 0) << "no outline drawn";
    EXPECT_EQ(outside, 0) << "drawn beside the bar";
}

// Files dropped on the graph are compared in order, up to the graph's limit;
// the dialog keeps its file, and one box after the drop says which could not
// be read.
TEST_F(GraphWindowTest, DroppedFilesAreComparedNotOpened)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    AviRecipe recipe;
    recipe.frames = MakeFrames(50, 10);
    std::vector<std::string> paths;
    // Both files are 50 frames, the same recipe as in the chooser tests.
    for (const char* name : {"first.avi", "second.avi"}) {
        paths.push_back(TestTempPath(name).string());
        WriteAviFile(recipe, paths.back());
    }
    // The unreadable path goes between the two readable ones, so the order check below shows it is
    // skipped without breaking the order of the others.
    paths.insert(paths.begin() + 1, TestTempPath("no-such.avi").string());
    // Counts the message boxes before and after the event is handled. The failure report must not
    // appear while the drop is handled; it appears only once the pending events have run.
    const auto drop = [&](wxWindow& target, const std::vector<std::string>& files) {
        auto* names = new wxString[files.size()];
        for (size_t i = 0; i < files.size(); ++i)
            names[i] = wxString::FromUTF8(files[i]);
        wxDropFilesEvent event(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
        event.SetEventObject(&target);
        const size_t boxes = modal.messages.size();
        target.ProcessWindowEvent(event);
        EXPECT_EQ(modal.messages.size(), boxes) << "no box inside the drop";
        wxTheApp->ProcessPendingEvents();
    };
    drop(*graph->Canvas(), paths);

    // Only the two readable files are added, in the order they were dropped.
    ASSERT_EQ(graph->Model()->compared.size(), 2u);
    EXPECT_EQ(graph->Model()->compared[0]->source.name, "first.avi");
    EXPECT_EQ(graph->Model()->compared[1]->source.name, "second.avi");
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_NE(modal.messages[0].text.find("no-such.avi"), std::string::npos) << modal.messages[0].text;
    // The box is owned by the graph window, not by the dialog.
    EXPECT_EQ(modal.messages[0].owner, graph);
    EXPECT_EQ(Text(IDC_FRAME_COUNT), "60") << "the dialog keeps its file";
    EXPECT_EQ(graph->GetTitle().utf8_string(), "clip.avi - フレーム");
    // One chooser request means the drop asked for no file; that request is the dialog's own open.
    EXPECT_EQ(modal.chooserRequests.size(), 1u) << "only the dialog's open asked for a file";

    // Onto a field of the form too, and no further than the graph's limit.
    drop(*graph->BufferForm().Field(BufferField::Rate),
         std::vector<std::string>(CGraphWindow::kMostFiles, paths.front()));
    // The drop holds kMostFiles copies of a readable path, on a form field. It fills the graph up
    // to its limit, which counts the graph's own file, and the remaining copies are dropped
    // without a second box.
    EXPECT_EQ(graph->Model()->compared.size(), CGraphWindow::kMostFiles - 1);
    // The dropped path must not be pasted into the field as text.
    EXPECT_EQ(graph->BufferForm().Field(BufferField::Rate)->GetValue(), wxString()) << "the path is no text";
    EXPECT_EQ(modal.messages.size(), 1u);
}

TEST_F(GraphWindowTest, CtrlSSavesThePngTheChooserNames)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const std::string path = TestTempPath("graph.png").string();
    modal.chooserAnswers.push_back(path);
    Key(*graph, 'S', wxMOD_CONTROL);
    // Request 0 is the dialog's open, so the save request is request 1.
    ASSERT_EQ(modal.chooserRequests.size(), 2u); // the open, then the save
    EXPECT_EQ(modal.chooserRequests[1].mode, FileChooserRequest::Mode::Save);
    EXPECT_EQ(modal.chooserRequests[1].defaultExtension, "png");
    // The written file starts with the PNG signature.
    EXPECT_EQ(ReadFileText(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(modal.messages.empty());

    // The folder does not exist, so writing fails and an error box owned by the graph is expected.
    modal.chooserAnswers.push_back(TestTempPath("no-such-folder/graph.png").string());
    Key(*graph, 'S', wxMOD_CONTROL);
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(modal.messages[0].owner, graph);
}

struct SaveCase {
    const char* name;
    // The full name the fake chooser returns, extension included.
    const char* fileName; // as the chooser answers
    // With nullptr the save must be refused and nothing written.
    const char* signature; // the file's first bytes; nullptr: refused
};

// The extension picks the format; one that names none is refused, never
// written in another format.
const SaveCase kSaves[] = {
    {"Png", "graph.png", "\x89PNG\r\n\x1a\n"},
    {"UpperCasePng", "graph.PNG", "\x89PNG\r\n\x1a\n"},
    {"Svg", "graph.svg", "<?xml"},
    {"Pdf", "graph.pdf", "%PDF-"},
    {"Jpeg", "graph.jpg", nullptr},
    {"NoExtensionLeft", "graph.", nullptr},
};

class GraphWindowSave : public GraphWindowTest, public testing::WithParamInterface<SaveCase> {};

// Chooses the format from the extension and never falls back to another format.
TEST_P(GraphWindowSave, CtrlSWritesTheFormatTheExtensionAsks)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // Each case gets its own folder, so the check that no file exists cannot be fooled by a file
    // another case wrote.
    const std::filesystem::path path = TestTempPath(std::string("save-") + GetParam().name) / GetParam().fileName;
    // The folder is created here because, as the previous test shows, the save does not create a
    // missing folder.
    std::filesystem::create_directories(path.parent_path());
    modal.chooserAnswers.push_back(path.string());
    Key(*graph, 'S', wxMOD_CONTROL);
    ASSERT_EQ(modal.chooserRequests.size(), 2u); // the open, then the save
    // The suggested name is the video's name with a png extension, whatever the user then types.
    EXPECT_EQ(modal.chooserRequests[1].suggestedName, "clip.png") << "the video's name, as a png";
    if (GetParam().signature) {
        EXPECT_TRUE(modal.messages.empty());
        const std::string signature = GetParam().signature;
        EXPECT_EQ(ReadFileText(path.string()).substr(0, signature.size()), signature);
    } else {
        ASSERT_EQ(modal.messages.size(), 1u);
        // A refused extension shows this specific message, not a generic write failure.
        EXPECT_EQ(modal.messages[0].text, LoadResString(IDS_IMAGE_EXTENSION_UNKNOWN));
        EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(Extensions, GraphWindowSave, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.name); });

TEST_F(GraphWindowTest, AnotherFileRedrawsTheOpenGraph)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // The key '2' picks the seconds plot, and that choice must survive the next open.
    Key(*graph, '2');
    // The recipe is replaced with 90 frames before the second open, so the counts below come from
    // the new file.
    avi.frames.assign(90, {500, true});
    Open("/videos/other.avi");
    ASSERT_EQ(dialog.GetGraphWindow(), graph);
    EXPECT_EQ(graph->GetTitle().utf8_string(), "other.avi - 1秒ごと");
    EXPECT_EQ(graph->Model()->frames.Count(), 90U);
    // The zoom is reset to the new file's whole length, but the plot kind is kept.
    EXPECT_EQ(graph->View().end, 90.0) << "the new file shown whole";
    EXPECT_EQ(graph->View().kind, PlotKind::Seconds) << "in the view last chosen";
}

TEST_F(GraphWindowTest, EscapeClosesTheGraph)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // With no range picked, Escape closes the window.
    Key(*graph, WXK_ESCAPE);
    // The close is deferred, so idle processing runs it before the dialog is checked for a window.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(dialog.GetGraphWindow(), nullptr);
    ClickButton(dialog, IDC_SHOW_GRAPH);
    // After the old window is gone, the button builds a new window, not a stale one.
    EXPECT_NE(dialog.GetGraphWindow(), nullptr) << "and opens a new one";
}

// Shift and drag from frame 10's bar to frame 34's picks frames 10 to 34: 24
// frames of 1,000 bytes and the 9,000 of frame 30 in one second, key frames
// 10, 20 and 30, each starting a GOP.
TEST_F(GraphWindowTest, ShiftDragPicksARangeAndSaysItsFigures)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const int y = MiddleY(*graph);
    // Shift on the down event starts a pick rather than a pan.
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 10), y, 0, false, true);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 34), y, 0, true, true);
    // The release carries no shift, so whatever finishes the pick does not depend on shift still
    // being held.
    Mouse(*graph, wxEVT_LEFT_UP, XOfFrame(*graph, 34), y);
    EXPECT_EQ(graph->View().Frames(), 60.0) << "picking does not pan";
    // The range is half-open: frame 34 is included, so the end is 35.
    ASSERT_EQ(graph->Selection(), std::pair(10u, 35u));
    const uint64_t bytes = 24 * 1000 + 9000;
    // The 25 frames last 25 / 25 = 1.00 s, so the average and the one-second peak are both 33,000
    // × 8 / 1,000 = 264 kbit/s.
    const std::string kbps = GroupedDecimal(bytes * 8 / 1000.0, 3);
    EXPECT_EQ(graph->RangeText(), "フレーム 10〜34   25 フレーム   長さ 00:00:01.00   " + GroupedDigits(bytes) +
                                      " B   平均 " + kbps + " kbit/s   ピーク " + kbps +
                                      " kbit/s   キーフレーム 3   GOP 3");

    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 30), y);
    EXPECT_EQ(graph->Readout(), "フレーム 30   00:00:01.20   9,000 B   キー   1秒間のビットレート 264.000 kbit/s")
        << "the pointer is read out inside the range too";
}

// A plain drag along the time axis under the bars picks as shift and drag
// does; a click there without moving lets the range go.
TEST_F(GraphWindowTest, DragOnTheTimeAxisPicksARange)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const wxSize size = graph->Canvas()->GetClientSize();
    // Ten pixels below the plot area's bottom, which is on the time axis and not on a bar.
    const int axisY = static_cast<int>(PlotAreaFor(size.x, size.y).Bottom()) + 10;
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 10), axisY);
    // Pressing alone picks nothing yet.
    EXPECT_FALSE(graph->Selection()) << "nothing picked before the pointer moves";
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 34), axisY, 0, true);
    Mouse(*graph, wxEVT_LEFT_UP, XOfFrame(*graph, 34), axisY);
    EXPECT_EQ(graph->View().Frames(), 60.0) << "picking does not pan";
    EXPECT_EQ(graph->Selection(), std::pair(10u, 35u));

    // A press and release at the same spot, with no motion between them, lets the range go.
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 40), axisY);
    Mouse(*graph, wxEVT_LEFT_UP, XOfFrame(*graph, 40), axisY);
    EXPECT_FALSE(graph->Selection());
    EXPECT_EQ(graph->RangeText(), "");
}

// What lets a picked range go, and what then happens to the window.
struct RangeRelease {
    const char* name;
    std::function<void(CGraphWindow&)> act;
};

void PrintTo(const RangeRelease& row, std::ostream* out)
{
    *out << row.name;
}

class GraphRangeRelease : public GraphWindowTest, public testing::WithParamInterface<RangeRelease> {};

// The idle processing after the action would carry out any deferred close, so the window still
// being there shows the action only dropped the range.
TEST_P(GraphRangeRelease, LetsTheRangeGoAndKeepsTheWindow)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const int y = MiddleY(*graph);
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 5), y, 0, false, true);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 20), y, 0, true, true);
    Mouse(*graph, wxEVT_LEFT_UP, XOfFrame(*graph, 20), y);
    ASSERT_TRUE(graph->Selection());
    GetParam().act(*graph);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(graph->Selection());
    EXPECT_EQ(graph->RangeText(), "");
    EXPECT_EQ(dialog.GetGraphWindow(), graph) << "still open";
}

INSTANTIATE_TEST_SUITE_P(Ways, GraphRangeRelease,
                         testing::Values(RangeRelease{"Escape",
                                                      [](CGraphWindow& g) { GraphWindowTest::Key(g, WXK_ESCAPE); }},
                                         RangeRelease{"PlainClick",
                                                      [](CGraphWindow& g) {
                                                          // This click is without shift and on the bars, away
                                                          // from the axis, at a point inside the 5 to 20
                                                          // range.
                                                          GraphWindowTest::Mouse(g, wxEVT_LEFT_DOWN, 400, 200);
                                                          GraphWindowTest::Mouse(g, wxEVT_LEFT_UP, 400, 200);
                                                      }}),
                         [](const testing::TestParamInfo<RangeRelease>& row) { return std::string(row.param.name); });

// A two-second window holds 50 frames: every one that ends in the stream holds
// frame 30, so the peak is 49 frames of 1,000 bytes and 9,000 over 2 s, where
// one second's is 24 of 1,000 and 9,000 over 1 s.
TEST_F(GraphWindowTest, WindowChoiceChangesThePeak)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const int y = MiddleY(*graph);
    // The drag is never released, so this also shows that RangeText updates while the pick is
    // still in progress.
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 0), y, 0, false, true);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 59), y, 0, true, true);
    const std::string oneSecond = "ピーク " + GroupedDecimal((24 * 1000 + 9000) * 8 / 1000.0, 3) + " kbit/s";
    // The peak over two seconds is (49 × 1,000 + 9,000) × 8 / 2 = 232,000 bit/s, which is 232.000
    // kbit/s.
    const std::string twoSeconds = "ピーク " + GroupedDecimal((49 * 1000 + 9000) * 8 / 2 / 1000.0, 3) + " kbit/s";
    EXPECT_NE(graph->RangeText().find(oneSecond), std::string::npos) << graph->RangeText();

    // The window length is switched in place, with no new pointer event, and the range text and
    // the model's summary are recomputed.
    graph->ChooseWindow(2);
    EXPECT_NE(graph->RangeText().find(twoSeconds), std::string::npos) << graph->RangeText();
    ASSERT_TRUE(graph->Model()->summary.peakKbps);
    EXPECT_DOUBLE_EQ(ValueOf(*graph->Model()->summary.peakKbps), (49 * 1000 + 9000) * 8 / 2 / 1000.0);
    // The name of the sliding rate follows the chosen window length.
    EXPECT_EQ(graph->Model()->RateName(PlotWordsFor(PlotLanguage::Japanese).slidingRate), "2秒間のビットレート");

    // Switching back to one second restores the 264 kbit/s peak.
    graph->ChooseWindow(1);
    EXPECT_NE(graph->RangeText().find(oneSecond), std::string::npos) << graph->RangeText();
}

// Compared files are drawn over the graph, up to eight files in all, and go
// again together.
TEST_F(GraphWindowTest, ComparedFilesComeFromTheChooserAndGo)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const std::filesystem::path path = TestTempPath("compared.avi");
    AviRecipe recipe;
    recipe.frames = MakeFrames(50, 10);
    WriteAviFile(recipe, path);

    modal.chooserAnswers.push_back(path.string());
    // Asks the fake chooser, which returns the answer queued just above.
    graph->AddComparedFile();
    ASSERT_EQ(modal.chooserRequests.size(), 2u); // the dialog's open, then this
    EXPECT_EQ(modal.chooserRequests[1].mode, FileChooserRequest::Mode::Open);
    ASSERT_EQ(graph->Model()->compared.size(), 1u);
    EXPECT_EQ(graph->Model()->compared[0]->source.name, "compared.avi");
    EXPECT_EQ(graph->Model()->compared[0]->frames.Count(), 50u);
    EXPECT_TRUE(modal.messages.empty());

    // No answer is queued, so the fake's chooser is taken as cancelled, as the expectation's
    // message says.
    graph->AddComparedFile();
    EXPECT_EQ(graph->Model()->compared.size(), 1u) << "a cancelled chooser adds nothing";

    modal.chooserAnswers.push_back(TestTempPath("no-such.avi").string());
    graph->AddComparedFile();
    EXPECT_EQ(graph->Model()->compared.size(), 1u);
    ASSERT_EQ(modal.messages.size(), 1u);
    // A path that cannot be read shows an error box and leaves the list unchanged.
    EXPECT_EQ(modal.messages[0].icon, MessageIcon::Error);

    for (size_t i = 0; i < CGraphWindow::kMostFiles; ++i)
        modal.chooserAnswers.push_back(path.string());
    for (size_t i = 0; i < CGraphWindow::kMostFiles; ++i)
        graph->AddComparedFile();
    EXPECT_EQ(graph->Model()->compared.size(), CGraphWindow::kMostFiles - 1) << "eight files with the graph's own";

    graph->ClearComparedFiles();
    EXPECT_TRUE(graph->Model()->compared.empty());
}

// The clear button's menu names each compared file, in the legend's order,
// then all of them; an entry takes off its file alone.
TEST_F(GraphWindowTest, ComparedFilesGoOneByOneFromTheMenu)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    // The button is off while no file is compared.
    EXPECT_FALSE(graph->ClearComparedButton()->IsEnabled()) << "nothing to take off";
    AviRecipe recipe;
    recipe.frames = MakeFrames(50, 10);
    // The ampersand in a name checks that menu labels escape it; GetLabelText strips mnemonics, so
    // an unescaped ampersand would not read back as b&c.avi.
    for (const char* name : {"a.avi", "b&c.avi", "d.avi"}) {
        WriteAviFile(recipe, TestTempPath(name));
        modal.chooserAnswers.push_back(TestTempPath(name).string());
        graph->AddComparedFile();
    }
    ASSERT_TRUE(graph->ClearComparedButton()->IsEnabled());
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& compared : graph->Model()->compared)
            out.push_back(compared->source.name);
        return out;
    };
    // Builds a fresh menu for each choice, finds the item by its visible label, and sends its
    // command to the graph, because ids may change after an entry is removed.
    const auto choose = [&](const std::string& label) {
        const std::unique_ptr<wxMenu> menu = graph->ComparedMenu();
        std::vector<std::string> labels;
        int id = wxID_NONE;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            labels.push_back(wxMenuItem::GetLabelText(item->GetItemLabel()).utf8_string());
            if (labels.back() == label)
                id = item->GetId();
        }
        // An ASSERT inside a void lambda only returns from the lambda, but the failure is still
        // recorded for the test.
        ASSERT_NE(id, wxID_NONE) << label;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(graph);
        graph->ProcessWindowEvent(event);
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"a.avi", "b&c.avi", "d.avi"}));
    {
        const std::unique_ptr<wxMenu> menu = graph->ComparedMenu();
        std::vector<std::string> labels;
        // Separators are skipped so the list holds only the file entries and the clear-all entry.
        for (const wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                labels.push_back(wxMenuItem::GetLabelText(item->GetItemLabel()).utf8_string());
        EXPECT_EQ(labels, (std::vector<std::string>{"a.avi", "b&c.avi", "d.avi", "すべて解除"}));
    }

    // Removing the middle entry keeps the others in their order.
    choose("b&c.avi");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.avi", "d.avi"}));
    choose("d.avi");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.avi"}));
    modal.chooserAnswers.push_back(TestTempPath("d.avi").string());
    graph->AddComparedFile();
    // Clearing all also disables the clear button again.
    choose("すべて解除");
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(graph->ClearComparedButton()->IsEnabled());
}

// The buffer form as typed, and what the graph then draws. The clip's frames
// take 8 kbit each and the buffer fills 8 kbit a frame at 200 kbit/s and 25
// frames a second: a 60 kbit buffer holds the frames at 52 kbit after each,
// until frame 30's 72 kbit underflows it.
struct BufferFormCase {
    const char* name;
    bool on;
    const char *rate, *buffer, *initial;
    // The check is a prefix match, so the fault line can add details after the name of the wrong
    // field.
    const char* fault; // how the form's fault line starts; "" when it has none
};

void PrintTo(const BufferFormCase& row, std::ostream* out)
{
    *out << row.name;
}

// 4294967296 is 2 to the 32nd, the first value beyond 32 bits. A number with blanks around it is
// accepted. When the box is off, no entry is checked.
const BufferFormCase kBufferForms[] = {
    {"Drawn", true, "200", "60", "100", ""},
    {"BlanksAroundANumber", true, " 200 ", "60", "100", ""},
    {"Off", false, "200", "60", "100", ""},
    {"OffWithWrongEntries", false, "", "x", "", ""},
    {"EmptyRate", true, "", "60", "100", "レート"},
    {"RateNotANumber", true, "2OO", "60", "100", "レート"},
    {"NegativeRate", true, "-200", "60", "100", "レート"},
    {"RatePast32Bits", true, "4294967296", "60", "100", "レート"},
    {"ZeroBuffer", true, "200", "0", "100", "バッファ"},
    {"DecimalBuffer", true, "200", "60.5", "100", "バッファ"},
    {"EmptyInitial", true, "200", "60", "", "初期"},
    {"InitialOver100", true, "200", "60", "101", "初期"},
};

class GraphBufferForm : public GraphWindowTest, public testing::WithParamInterface<BufferFormCase> {};

TEST_P(GraphBufferForm, DrawsTheBufferOrSaysWhatIsWrong)
{
    CGraphWindow* graph = OpenGraph();
    ASSERT_TRUE(graph);
    const PlotModel* model = graph->Model();
    const size_t reads = avi.calls.size();
    const BufferFormCase& row = GetParam();
    // The fields are typed before the box is ticked, so the tick is what makes the form read them.
    TypeBuffer(*graph, row.rate, row.buffer, row.initial);
    TickBuffer(*graph, row.on);

    // The same model pointer and the same read count show the buffer is worked out from frames
    // already loaded.
    EXPECT_EQ(graph->Model(), model) << "the same model, not a reload";
    EXPECT_EQ(avi.calls.size(), reads) << "the file is not read again";
    EXPECT_TRUE(modal.messages.empty()) << "no box";
    const std::string fault = graph->BufferForm().Fault();
    // An empty expected prefix always matches, so the next line is what proves there is no fault.
    EXPECT_EQ(fault.substr(0, std::string(row.fault).size()), row.fault);
    EXPECT_EQ(fault.empty(), std::string(row.fault).empty()) << fault;
    const bool drawn = row.on && fault.empty();
    ASSERT_EQ(graph->Model()->buffer.has_value(), drawn);
    const wxSize size = graph->Canvas()->GetClientSize();
    // This is the bars' bottom without a buffer strip; a drawn strip covers it, so a readout there
    // means no strip.
    const int oldBottom = static_cast<int>(PlotAreaFor(size.x, size.y).Bottom()) - 2;
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 30), oldBottom);
    EXPECT_EQ(graph->Readout().empty(), drawn) << "the strip takes the bars' old bottom";
    if (!drawn)
        return;
    const BufferSeries& buffer = *graph->Model()->buffer;
    // Frame 30 is the only underflow. After each 8 kbit frame the buffer stands at 52 of 60 kbit,
    // and the frame after the underflow finds it empty.
    EXPECT_EQ(buffer.underflows, std::vector<uint32_t>{30});
    EXPECT_NEAR(buffer.fullness[0], 52.0 / 60, 1e-6);
    EXPECT_NEAR(buffer.fullness[31], 0.0, 1e-6);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 30), MiddleY(*graph));
    // With the strip drawn, MiddleY is lifted too, so the bars are hit at their new place.
    EXPECT_EQ(graph->View().highlighted, std::optional<uint32_t>(30)) << "the bars are hit where they are drawn";
    const int y = MiddleY(*graph);
    Mouse(*graph, wxEVT_LEFT_DOWN, XOfFrame(*graph, 25), y, 0, false, true);
    Mouse(*graph, wxEVT_MOTION, XOfFrame(*graph, 34), y, 0, true, true);
    // The range 25 to 34 contains frame 30, the one underflow.
    EXPECT_NE(graph->RangeText().find("アンダーフロー 1 フレーム"), std::string::npos) << graph->RangeText();

    // Unticking removes the buffer and, with it, the underflow line of the live range text.
    TickBuffer(*graph, false);
    EXPECT_FALSE(graph->Model()->buffer);
    EXPECT_EQ(graph->RangeText().find("アンダーフロー"), std::string::npos) << "the range says it no more";
}

INSTANTIATE_TEST_SUITE_P(Entries, GraphBufferForm, testing::ValuesIn(kBufferForms),
                         [](const testing::TestParamInfo<BufferFormCase>& row) { return std::string(row.param.name); });

// A stream that declares its delivery limits.
class DeclaringStream : public MemoryVideoStream {
public:
    // Fifty key frames of 1,000 bytes, each stream differing only in the limits it declares.
    explicit DeclaringStream(const DeclaredLimits& limits)
        : MemoryVideoStream(std::vector<TestFrame>(50, {1000, true}), 25, 1), m_limits(limits)
    {
    }
    VideoStreamInfo Info() const override
    {
        // The base class's info is kept and only the limits are replaced.
        VideoStreamInfo info = MemoryVideoStream::Info();
        info.limits = m_limits;
        return info;
    }

private:
    DeclaredLimits m_limits;
};

// The form starts from what the stream declares, in whole kbit/s and kbit
// rounded down, says where that came from, and stays off until ticked.
struct DefaultsCase {
    const char* name;
    DeclaredLimits limits;
    const char *rate, *buffer; // the entries shown
    // The rate field's tooltip, which names where the default came from; it is empty when nothing
    // is declared.
    const char* source; // the rate's tip
    const char* faultWhenOn; // how the fault line starts once ticked
};

void PrintTo(const DefaultsCase& row, std::ostream* out)
{
    *out << row.name;
}

// Bit rates are rounded down to whole kbit/s: 1,500,999 becomes 1500. The HRD pair is used only
// when both of its values are present; otherwise the rate comes from the third value and the
// buffer is left blank. With no rate, the rate fault comes first.
const DefaultsCase kDefaults[] = {
    {"Hrd", {1'500'999, 2'000'999, 9'000'000}, "1500", "2000", "ストリームのHRD値", ""},
    {"MaxBitRateOnly", {std::nullopt, std::nullopt, 800'500}, "800", "", "btrtの最大ビットレート", "バッファ"},
    {"HrdRateWithoutItsBuffer", {1'000'000, std::nullopt, 700'000}, "700", "", "btrtの最大ビットレート", "バッファ"},
    {"NothingDeclared", {}, "", "", "", "レート"},
};

class GraphBufferDefaults : public GraphWindowTest, public testing::WithParamInterface<DefaultsCase> {};

TEST_P(GraphBufferDefaults, ComeFromTheStreamsDeclaredLimits)
{
    // The window is built here instead of through the dialog's button, and it is given a stream
    // held in memory; the test ends by destroying it.
    auto* graph = new CGraphWindow(dialog, modal);
    const DefaultsCase& row = GetParam();
    ASSERT_TRUE(graph->ShowStream(DeclaringStream(row.limits), "declared.mp4"));
    CBufferForm& form = graph->BufferForm();
    EXPECT_FALSE(form.Switch()->GetValue());
    EXPECT_FALSE(graph->Model()->buffer);
    EXPECT_EQ(form.Field(BufferField::Rate)->GetValue().utf8_string(), row.rate);
    EXPECT_EQ(form.Field(BufferField::Buffer)->GetValue().utf8_string(), row.buffer);
    // The initial fullness is 100 whatever the stream declares.
    EXPECT_EQ(form.Field(BufferField::Initial)->GetValue().utf8_string(), "100");
    EXPECT_EQ(form.Field(BufferField::Rate)->GetToolTipText().utf8_string(), row.source);

    // Ticking checks the defaults. A blank field then gives the fault, and no buffer is drawn.
    TickBuffer(*graph, true);
    const std::string fault = form.Fault();
    EXPECT_EQ(fault.substr(0, std::string(row.faultWhenOn).size()), row.faultWhenOn);
    EXPECT_EQ(graph->Model()->buffer.has_value(), fault.empty()) << fault;
    graph->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Streams, GraphBufferDefaults, testing::ValuesIn(kDefaults),
                         [](const testing::TestParamInfo<DefaultsCase>& row) { return std::string(row.param.name); });

} // namespace
