#include "DialogDriver.h"
#include "FakeModalServices.h"
#include "plot/PlotGeometry.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/support/FfmpegFixtures.h"
#include "ui/GraphWindow.h"
#include "ui/MainDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr const char* kSource = "-f lavfi -i testsrc2=size=64x48:rate=25 -t 8 ";
// A wait for the background typing: rounds of the event loop, each after a
// short sleep, bounded so that a typing that never ends fails the test.
constexpr int kMostRounds = 3000;
constexpr unsigned long kRoundMilliseconds = 10;

// The real dialog over real files, whose graph types their frames in the
// background.
class GraphTypingTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg not found";
        ASSERT_TRUE(dialog.Create());
    }

    void Open(const std::string& path)
    {
        modal.chooserAnswers.push_back(path);
        ClickButton(dialog, IDC_OPEN);
    }

    CGraphWindow& ShowGraph()
    {
        ClickButton(dialog, IDC_SHOW_GRAPH);
        CGraphWindow* graph = dialog.GetGraphWindow();
        graph->SetClientSize(900, 450);
        graph->Layout();
        graph->GetChildren().front()->Layout();
        return *graph;
    }

    static bool WaitUntilTyped(const CGraphWindow& graph)
    {
        for (int round = 0; round < kMostRounds && !graph.Model()->frames.Typed(); ++round) {
            wxMilliSleep(kRoundMilliseconds);
            wxYield();
        }
        return graph.Model()->frames.Typed();
    }

    // Points at frame f of the whole stream.
    static void Hover(CGraphWindow& graph, uint32_t frame)
    {
        const wxSize size = graph.Canvas()->GetClientSize();
        const PlotArea area = PlotAreaFor(size.x, size.y);
        const PlotView& view = graph.View();
        wxMouseEvent motion(wxEVT_MOTION);
        motion.m_x = static_cast<int>(area.left + (frame + 0.5 - view.first) / view.Frames() * area.width);
        motion.m_y = static_cast<int>(area.Bottom() - 2);
        motion.SetEventObject(graph.Canvas());
        graph.Canvas()->HandleWindowEvent(motion);
    }

    FakeModalServices modal;
    CMainDlg dialog{modal};
};

// ffprobe's picture type of each stored frame.
std::vector<char> DecodedTypes(const std::filesystem::path& file)
{
    const std::map<int64_t, char> byPosition = ProbeFramePictureTypes(file);
    std::vector<char> types;
    for (const TimedPacket& packet : ProbeTimedPackets(file).packets) {
        const auto found = byPosition.find(packet.pos);
        types.push_back(found == byPosition.end() ? '?' : found->second);
    }
    return types;
}

TEST_F(GraphTypingTest, GraphIsTypedInTheBackgroundAndSaysWhenDone)
{
    const auto file = MakeFfmpegFile("graph_typing_b", std::string(kSource) + "-c:v libx264 -bf 2 -g 25", "mp4", "mp4");
    const std::vector<char> decoded = DecodedTypes(file);
    Open(file.string());
    CGraphWindow& graph = ShowGraph();
    // Drawn at once, key or not, while the types are read.
    ASSERT_EQ(graph.Model()->frames.Count(), decoded.size());
    EXPECT_FALSE(graph.Model()->frames.Typed());
    EXPECT_EQ(graph.TypingStatus().rfind(LoadResString(IDS_TYPES_READING), 0), 0u) << graph.TypingStatus();

    ASSERT_TRUE(WaitUntilTyped(graph));
    EXPECT_EQ(graph.TypingStatus(), LoadResString(IDS_TYPES_DONE));
    const auto b = static_cast<uint32_t>(std::find(decoded.begin(), decoded.end(), 'B') - decoded.begin());
    ASSERT_LT(b, decoded.size());
    Hover(graph, b);
    EXPECT_NE(graph.Readout().find("Bフレーム"), std::string::npos) << graph.Readout();
}

// The first file's typing, running or with its answer still queued, is
// dropped when another file is opened: the graph then takes the second file's
// types, never the first's (a file of as many frames, without B-frames).
TEST_F(GraphTypingTest, OpeningAnotherFileStopsTheTypingOfTheFirst)
{
    const auto first =
        MakeFfmpegFile("graph_typing_no_b", std::string(kSource) + "-c:v libx264 -bf 0 -g 25", "mp4", "mp4");
    const auto second =
        MakeFfmpegFile("graph_typing_b", std::string(kSource) + "-c:v libx264 -bf 2 -g 25", "mp4", "mp4");
    const std::vector<char> decoded = DecodedTypes(second);
    Open(first.string());
    CGraphWindow& graph = ShowGraph();
    Open(second.string());
    ASSERT_EQ(dialog.GetGraphWindow(), &graph);
    ASSERT_TRUE(WaitUntilTyped(graph));
    const FrameSeries& frames = graph.Model()->frames;
    ASSERT_EQ(frames.Count(), decoded.size());
    for (uint32_t f = 0; f < frames.Count(); ++f) {
        if (decoded[f] == 'B') {
            EXPECT_EQ(frames.Type(f), FrameType::B) << "frame " << f;
        }
    }
    // Nothing more arrives from the first file.
    for (int round = 0; round < 20; ++round)
        wxYield();
    EXPECT_EQ(graph.TypingStatus(), LoadResString(IDS_TYPES_DONE));
}

TEST_F(GraphTypingTest, ClosingTheGraphWhileTypingStopsIt)
{
    const auto file = MakeFfmpegFile("graph_typing_b", std::string(kSource) + "-c:v libx264 -bf 2 -g 25", "mp4", "mp4");
    Open(file.string());
    ShowGraph().Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(dialog.GetGraphWindow(), nullptr);
    // What the typing had queued went with the window.
    for (int round = 0; round < 20; ++round)
        wxYield();
}

} // namespace
