#include "DialogDriver.h"
#include "FakeModalServices.h"
#include "plot/PlotGeometry.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"
#include "ui/GraphWindow.h"
#include "ui/MainDlg.h"
#include "ui/OpenFailureText.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two video streams and two audio streams, declared in that order.
constexpr const char* kFourStreams =
    "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i testsrc=size=160x120:rate=15 "
    "-f lavfi -i sine=f=440:sample_rate=48000 -f lavfi -i sine=f=880:sample_rate=22050 -t 4 "
    "-map 0 -map 1 -map 2 -map 3 -c:v mpeg4 -c:a:0 libmp3lame -c:a:1 pcm_s16le";
constexpr const char* kAudioOnly = "-f lavfi -i sine=f=440:sample_rate=44100 -t 3 -c:a libmp3lame";
constexpr const char* kOneOfEach =
    "-f lavfi -i testsrc=size=176x144:rate=25 -f lavfi -i sine=f=440:sample_rate=44100 -t 2 -c:v mpeg4 "
    "-c:a libmp3lame";

// A wait for the background typing: rounds of the event loop, each after a
// short sleep, bounded so that a typing that never ends fails the test.
constexpr int kMostRounds = 3000;
constexpr unsigned long kRoundMilliseconds = 10;

// The real dialog over real files with several streams, and its graph.
class GraphStreamsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg not found";
        ASSERT_TRUE(dialog.Create());
    }

    void Open(const std::filesystem::path& path)
    {
        modal.chooserAnswers.push_back(path.string());
        ClickButton(dialog, IDC_OPEN);
    }

    CGraphWindow* ShowGraph()
    {
        ClickButton(dialog, IDC_SHOW_GRAPH);
        CGraphWindow* graph = dialog.GetGraphWindow();
        if (graph) {
            graph->SetClientSize(900, 450);
            graph->Layout();
            graph->GetChildren().front()->Layout();
        }
        return graph;
    }

    // Picks the choice's entry as the user does: the choice changes, then
    // the window hears of it.
    static void Choose(CGraphWindow& graph, int index)
    {
        wxChoice* choice = graph.StreamChoice();
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(index);
        event.SetEventObject(choice);
        choice->ProcessWindowEvent(event);
    }

    static std::vector<std::string> Entries(const CGraphWindow& graph)
    {
        std::vector<std::string> entries;
        for (const wxString& entry : graph.StreamChoice()->GetStrings())
            entries.push_back(entry.utf8_string());
        return entries;
    }

    static void Key(CGraphWindow& graph, int keyCode, wxWindow* on)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.SetEventObject(on);
        graph.HandleWindowEvent(key);
    }

    // Points at a place of the canvas.
    static void Hover(CGraphWindow& graph, int x, int y)
    {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.m_x = x;
        motion.m_y = y;
        motion.SetEventObject(graph.Canvas());
        graph.Canvas()->HandleWindowEvent(motion);
    }

    bool Enabled(int id) const { return dialog.GetDlgItem(id)->IsEnabled(); }

    // The packets the graph holds that hold anything: ffprobe leaves out the
    // empty ones an AVI keeps for frames that repeat.
    static size_t NonEmpty(const CGraphWindow& graph)
    {
        return graph.Model()->frames.Count() - graph.Model()->summary.emptyFrames;
    }

    FakeModalServices modal;
    CMainDlg dialog{modal};
};

// The choice lists the video streams, then the audio streams; each entry
// shows its stream, whose packets are ffprobe's, in the view last chosen.
TEST_F(GraphStreamsTest, ChoiceListsTheStreamsAndShowsTheOneChosen)
{
    const auto file = MakeFfmpegAvi("four-streams", kFourStreams);
    Open(file);
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    EXPECT_EQ(Entries(*graph), (std::vector<std::string>{"映像 1: mpeg4 320×240", "映像 2: mpeg4 160×120",
                                                         "音声 1: mp3 48 kHz 1ch", "音声 2: pcm_s16le 22.05 kHz 1ch"}));
    EXPECT_EQ(graph->StreamChoice()->GetSelection(), 0);
    EXPECT_EQ(NonEmpty(*graph), ProbeStreamPackets(file, "v:0").packets.size());
    graph->ShowKind(PlotKind::Seconds);

    EXPECT_EQ(graph->GetTitle().utf8_string(), "four-streams.avi - 映像 1 - 1秒ごと");

    struct Row {
        int entry;
        const char* probed;
        StreamKind kind;
        const char* title;
    };
    for (const Row& row : {Row{2, "a:0", StreamKind::Audio, "four-streams.avi - 音声 1 - 1秒ごと"},
                           Row{3, "a:1", StreamKind::Audio, "four-streams.avi - 音声 2 - 1秒ごと"},
                           Row{1, "v:1", StreamKind::Video, "four-streams.avi - 映像 2 - 1秒ごと"}}) {
        Choose(*graph, row.entry);
        EXPECT_EQ(graph->GetTitle().utf8_string(), row.title);
        ASSERT_TRUE(graph->Model()) << row.probed;
        EXPECT_EQ(graph->Model()->source.kind, row.kind) << row.probed;
        EXPECT_EQ(NonEmpty(*graph), ProbeStreamPackets(file, row.probed).packets.size()) << row.probed;
        EXPECT_EQ(graph->StreamChoice()->GetSelection(), row.entry);
        EXPECT_EQ(graph->View().kind, PlotKind::Seconds) << "the view last chosen";
        EXPECT_EQ(graph->View().end, graph->Model()->frames.Count()) << "shown whole";
        // Only a video stream's frames are typed.
        EXPECT_EQ(graph->TypingStatus().empty(), row.kind != StreamKind::Video) << graph->TypingStatus();
    }
    EXPECT_EQ(Entries(*graph).size(), 4u) << "the choice stays the file's";
    EXPECT_TRUE(modal.messages.empty());
    // The second video stream's own frames are typed, not the first's.
    for (int round = 0; round < kMostRounds && !graph->Model()->frames.Typed(); ++round) {
        wxMilliSleep(kRoundMilliseconds);
        wxYield();
    }
    EXPECT_TRUE(graph->Model()->frames.Typed());
    EXPECT_EQ(graph->TypingStatus(), LoadResString(IDS_TYPES_DONE));
}

// An audio stream has no GOPs: the GOPs view has no bars to point at, the
// statistics say none, and no packet is a key frame.
TEST_F(GraphStreamsTest, AudioStreamHasNoGopsNorKeyFrames)
{
    Open(MakeFfmpegAvi("four-streams", kFourStreams));
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    Choose(*graph, 2);
    graph->ShowKind(PlotKind::Gops);
    EXPECT_EQ(graph->Model()->gops.Count(), 0u);
    EXPECT_EQ(graph->Model()->summary.gopCount, 0u);
    EXPECT_EQ(graph->Model()->frames.KeysIn(0, graph->Model()->frames.Count()), 0u);
    const wxSize size = graph->Canvas()->GetClientSize();
    const PlotArea area = PlotAreaFor(size.x, size.y);
    Hover(*graph, static_cast<int>(area.left + area.width / 2), static_cast<int>(area.Bottom() - 2));
    EXPECT_EQ(graph->Readout(), "");
    graph->ShowKind(PlotKind::Frames);
    Hover(*graph, static_cast<int>(area.left + area.width / 2), static_cast<int>(area.Bottom() - 2));
    EXPECT_EQ(graph->Readout().rfind("パケット ", 0), 0u) << graph->Readout();
}

// Each file the dialog opens is shown from its first video stream, the
// choice holding its own streams.
TEST_F(GraphStreamsTest, ChoiceStartsAgainWithEachFile)
{
    const auto first = MakeFfmpegAvi("four-streams", kFourStreams);
    const auto second = MakeFfmpegAvi("one-of-each", kOneOfEach);
    Open(first);
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    Choose(*graph, 3);
    Open(second);
    ASSERT_EQ(dialog.GetGraphWindow(), graph);
    EXPECT_EQ(Entries(*graph), (std::vector<std::string>{"映像 1: mpeg4 176×144", "音声 1: mp3 44.1 kHz 1ch"}));
    EXPECT_EQ(graph->StreamChoice()->GetSelection(), 0);
    EXPECT_EQ(graph->Model()->source.kind, StreamKind::Video);
    EXPECT_EQ(NonEmpty(*graph), ProbeStreamPackets(second, "v:0").packets.size());
}

// A stream that cannot be read when chosen is said in a box over the graph;
// the graph and the choice keep the stream shown.
TEST_F(GraphStreamsTest, StreamThatCannotBeReadKeepsTheOneShown)
{
    const std::filesystem::path copy = TestTempPath("gone.avi");
    std::filesystem::copy_file(MakeFfmpegAvi("one-of-each", kOneOfEach), copy,
                               std::filesystem::copy_options::overwrite_existing);
    Open(copy);
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    const PlotModel* shown = graph->Model();
    std::filesystem::remove(copy);
    Choose(*graph, 1);
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, OpenFailureText(copy.string(), {OpenError::NotFound, {}}));
    EXPECT_EQ(modal.messages[0].owner, graph);
    EXPECT_EQ(graph->Model(), shown);
    EXPECT_EQ(graph->StreamChoice()->GetSelection(), 0);
}

// The streams view stacks the file's bytes second by second; pointed at, a
// second gives each stream's rate and the container's; saved, it is written
// as the other views are.
TEST_F(GraphStreamsTest, StreamsViewStacksTheFilesBytes)
{
    const auto file = MakeFfmpegAvi("four-streams", kFourStreams);
    Open(file);
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    Key(*graph, '4', graph->Canvas());
    ASSERT_EQ(graph->View().kind, PlotKind::Streams);
    EXPECT_EQ(graph->GetTitle().utf8_string(), "four-streams.avi - ストリーム別");
    const StreamStack* stack = graph->Model()->stack.get();
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->Streams().size(), 4u);
    uint64_t all = 0;
    for (uint32_t second = 0; second < stack->Seconds(); ++second)
        all += stack->TotalBytes(second);
    EXPECT_EQ(all, std::filesystem::file_size(file));
    EXPECT_EQ(graph->View().end, stack->Seconds()) << "the view counts seconds";

    const wxSize size = graph->Canvas()->GetClientSize();
    const PlotArea area = PlotAreaFor(size.x, size.y);
    Hover(*graph, static_cast<int>(area.left + 1.5 * area.width / stack->Seconds()),
          static_cast<int>(area.Bottom() - 2));
    const std::string readout = graph->Readout();
    EXPECT_EQ(readout.rfind("00:00:01.00〜00:00:02.00   映像 1 ", 0), 0u) << readout;
    for (const char* part : {"   映像 2 ", "   音声 1 ", "   音声 2 ", "   コンテナ ", "   合計 "})
        EXPECT_NE(readout.find(part), std::string::npos) << part << " in " << readout;
    EXPECT_EQ(graph->View().highlighted, std::optional<uint32_t>(1));

    // Another stream keeps the view and its stack.
    Choose(*graph, 2);
    EXPECT_EQ(graph->View().kind, PlotKind::Streams);
    EXPECT_EQ(graph->Model()->stack.get(), stack) << "the file is not read again";

    const std::string path = TestTempPath("streams.svg").string();
    modal.chooserAnswers.push_back(path);
    graph->SaveView();
    EXPECT_TRUE(modal.messages.empty());
    EXPECT_NE(ReadFileText(path).find("<title>four-streams.avi</title>"), std::string::npos);
}

// The frames and the file's seconds are no measure of each other: each kind
// of view keeps its own span, and a picked range of frames goes.
TEST_F(GraphStreamsTest, FramesAndSecondsKeepTheirOwnSpans)
{
    Open(MakeFfmpegAvi("four-streams", kFourStreams));
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    graph->ShowKind(PlotKind::Frames);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    const wxSize size = graph->Canvas()->GetClientSize();
    wheel.m_x = size.x / 2;
    wheel.m_y = size.y / 2;
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(graph->Canvas());
    graph->Canvas()->HandleWindowEvent(wheel);
    const PlotView frames = graph->View();
    ASSERT_LT(frames.Frames(), graph->Model()->frames.Count());

    graph->ShowKind(PlotKind::Streams);
    EXPECT_EQ(graph->View().first, 0.0);
    EXPECT_EQ(graph->View().end, graph->Model()->stack->Seconds());
    graph->ShowKind(PlotKind::Seconds);
    EXPECT_DOUBLE_EQ(graph->View().first, frames.first);
    EXPECT_DOUBLE_EQ(graph->View().end, frames.end);
}

// The view's keys are the graph's: while the stream choice or a field has
// the keyboard, they are its own.
TEST_F(GraphStreamsTest, ViewKeysActOnlyOnTheGraph)
{
    Open(MakeFfmpegAvi("one-of-each", kOneOfEach));
    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    for (const int key : {int{'2'}, int{'4'}, int{WXK_HOME}}) {
        Key(*graph, key, graph->StreamChoice());
        EXPECT_EQ(graph->View().kind, PlotKind::Frames) << key;
    }
    Key(*graph, '4', graph->Canvas());
    EXPECT_EQ(graph->View().kind, PlotKind::Streams);
    Key(*graph, '1', graph->Canvas());
    EXPECT_EQ(graph->View().kind, PlotKind::Frames);
    Key(*graph, WXK_ESCAPE, graph->StreamChoice());
    wxTheApp->ProcessIdle();
    EXPECT_EQ(dialog.GetGraphWindow(), nullptr) << "Escape closes from anywhere";
}

// A file without video opens without a box: the fields say there is no
// video, nothing can be exported, and the graph shows its first audio
// stream.
TEST_F(GraphStreamsTest, FileWithoutVideoShowsItsAudioInTheGraph)
{
    const auto file = MakeFfmpegAvi("audio-only", kAudioOnly);
    Open(file);
    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_WIDTH), "");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_HEIGHT), "");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FRAME_COUNT), "映像なし");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FRAME_RATE), "");
    for (const int id :
         {IDC_SAVE_FRAME_INFO, IDC_EACH_FRAME, IDC_EVERY_N_FRAMES, IDC_N_FRAMES, IDC_SIZE_MODE, IDC_SIZE_UNIT})
        EXPECT_FALSE(Enabled(id)) << id;
    ASSERT_TRUE(Enabled(IDC_SHOW_GRAPH));

    CGraphWindow* graph = ShowGraph();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->IsShown());
    EXPECT_EQ(graph->GetTitle().utf8_string(), "audio-only.avi - フレーム");
    EXPECT_EQ(Entries(*graph), std::vector<std::string>{"音声 1: mp3 44.1 kHz 1ch"});
    EXPECT_TRUE(graph->StreamChoice()->IsEnabled()) << "reachable, if with one entry";
    EXPECT_EQ(graph->Model()->source.kind, StreamKind::Audio);
    EXPECT_EQ(graph->Model()->frames.Count(), ProbeStreamPackets(file, "a:0").packets.size()) << "no packet empty";
    EXPECT_EQ(graph->TypingStatus(), "");
    EXPECT_TRUE(modal.messages.empty());

    // A file with video next: the fields and the export are back.
    const auto video = MakeFfmpegAvi("one-of-each", kOneOfEach);
    Open(video);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_WIDTH), "176");
    EXPECT_TRUE(Enabled(IDC_SAVE_FRAME_INFO));
    EXPECT_EQ(graph->Model()->source.kind, StreamKind::Video);
    EXPECT_EQ(NonEmpty(*graph), ProbeStreamPackets(video, "v:0").packets.size());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FRAME_COUNT), std::to_string(graph->Model()->frames.Count()));
}

} // namespace
