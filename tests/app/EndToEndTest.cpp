#include "Desktop.h"

#include "res/MainDialogTemplate.h"
#include "res/Resource.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>

namespace {

constexpr const char* kDialogTitle = "Quorvel V0.01";
constexpr int kCompletionLookups = 20;

// A point of a control in the shown window, `across` of the way into it from
// the left, found from the template and the window's size.
wxPoint ControlPoint(const std::string& window, int id, double across = 0.5)
{
    const wxSize size = desktop::WindowSize(window);
    for (const DialogControl& control : kMainDialogTemplate.controls) {
        if (control.id != id)
            continue;
        const int height = control.kind == ControlKind::DropDownList ? 12 : control.height;
        const double x = control.x + control.width * across;
        const double y = control.y + height / 2.0;
        return {static_cast<int>(x * size.x / kMainDialogTemplate.width),
                static_cast<int>(y * size.y / kMainDialogTemplate.height)};
    }
    return {};
}

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = TestTempPath(testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    std::string StartProgram(const std::vector<std::string>& arguments = {})
    {
        process = desktop::Start(QUORVEL_APP, folder, arguments);
        const std::string window = desktop::WaitForWindow(kDialogTitle);
        if (!window.empty())
            desktop::Focus(window);
        return window;
    }

    // Names a file in a chooser through its location entry; false when the
    // chooser does not close.
    static bool Choose(const std::string& chooser, const std::string& name, bool locationEntry)
    {
        desktop::Focus(chooser);
        // A save chooser may offer a name of its own: the typed one replaces it.
        desktop::Keys(locationEntry ? "ctrl+l" : "ctrl+a");
        desktop::Type(name);
        desktop::Keys("Return");
        // When the name completes to a file that exists, the first Return
        // only closes the completion list.
        if (desktop::WaitUntilGone(chooser, kCompletionLookups))
            return true;
        desktop::Keys("Return");
        return desktop::WaitUntilGone(chooser);
    }

    // A test that stopped half-way leaves no program behind.
    void TearDown() override
    {
        if (process > 0 && ::kill(process, 0) == 0)
            desktop::Stop(process);
        dragSource.reset();
    }

    // Waits for the window titled `title`, answers it with `keys` and waits
    // until it is gone.
    static void Answer(const std::string& title, const std::string& keys)
    {
        const std::string window = desktop::WaitForWindow(title);
        ASSERT_FALSE(window.empty()) << title;
        desktop::Focus(window);
        desktop::Keys(keys);
        ASSERT_TRUE(desktop::WaitUntilGone(window)) << title;
    }

    // Drags `files` from a stand-in file manager onto a point of the window.
    // The source stays until the next drop or the end: the window asks it for
    // the files only once the drop is over.
    void DropFiles(const std::vector<std::string>& files, const std::string& window, wxPoint at)
    {
        dragSource.reset();
        dragSource = std::make_unique<desktop::DragSource>(QUORVEL_DRAG_SOURCE, folder, files);
        const std::string source = desktop::WaitForWindow("drag source");
        ASSERT_FALSE(source.empty());
        ASSERT_EQ(dragSource->DragTo(source, window, at), "");
    }

    // Opens a file through the chooser of "開く".
    void OpenThroughTheChooser(const std::string& window, const std::string& name)
    {
        desktop::Click(window, ControlPoint(window, IDC_OPEN));
        const std::string opener = desktop::WaitForWindow("開く");
        ASSERT_FALSE(opener.empty());
        ASSERT_TRUE(Choose(opener, name, true));
    }

    // A video of 60 frames in the test's folder; its path.
    std::filesystem::path CopyMovie(const std::string& name = "MOVIE.AVI")
    {
        const auto movie =
            MakeFfmpegAvi("end-to-end", "-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 60 -c:v mpeg4");
        std::filesystem::copy_file(movie, folder / name);
        return folder / name;
    }

    std::filesystem::path folder;
    pid_t process = -1;
    std::unique_ptr<desktop::DragSource> dragSource;
};

TEST_F(EndToEndTest, EnterAtStartEndsTheProgram)
{
    ASSERT_FALSE(StartProgram().empty());
    desktop::Keys("Return");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(EndToEndTest, EscapeEndsTheProgram)
{
    ASSERT_FALSE(StartProgram().empty());
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
}

// Open an AVI file in a folder of its own, every 25 frames, average sizes in
// KB; save as "report" where a report.txt exists, say いいえ, then save over it
// with the extension typed: the report lands beside the video without a
// folder typed, and equals the command line's report for the same options.
TEST_F(EndToEndTest, ReportThroughTheWindowEqualsTheCommandLines)
{
    ASSERT_TRUE(FfmpegAvailable());
    const auto movie = MakeFfmpegAvi("end-to-end", "-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 60 -c:v mpeg4");
    const auto videos = folder / "videos";
    std::filesystem::create_directories(videos);
    std::filesystem::copy_file(movie, videos / "MOVIE.AVI");
    std::ofstream(videos / "report.txt") << "an older report";

    const std::string window = StartProgram();
    ASSERT_FALSE(window.empty());

    desktop::Click(window, ControlPoint(window, IDC_OPEN));
    const std::string opener = desktop::WaitForWindow("開く");
    ASSERT_FALSE(opener.empty());
    ASSERT_TRUE(Choose(opener, "videos/MOVIE.AVI", true));

    desktop::Focus(window);
    desktop::Click(window, ControlPoint(window, IDC_EVERY_N_FRAMES, 0.05));
    desktop::Click(window, ControlPoint(window, IDC_N_FRAMES));
    // The count field drops the letter.
    desktop::Type("2x5");
    // Tab order: count, size mode, size unit; a closed list steps with Down.
    desktop::Keys("Tab Down Tab Down");
    desktop::Click(window, ControlPoint(window, IDC_SAVE_FRAME_INFO));

    const std::string saver = desktop::WaitForWindow("名前を付けて保存");
    ASSERT_FALSE(saver.empty());
    // Typed without an extension: report.txt exists, so the question comes.
    ASSERT_TRUE(Choose(saver, "report", false));
    ASSERT_NO_FATAL_FAILURE(Answer("名前を付けて保存", "alt+n"));

    // Back in the video's folder with the name as typed; now with the
    // extension, which brings the same question, ours.
    const std::string again = desktop::WaitForWindow("名前を付けて保存");
    ASSERT_FALSE(again.empty());
    desktop::Focus(again);
    desktop::Keys("ctrl+a");
    ASSERT_TRUE(Choose(again, "report.txt", false));
    EXPECT_EQ(ReadFileText(videos / "report.txt"), "an older report");
    ASSERT_NO_FATAL_FAILURE(Answer("名前を付けて保存", "alt+y"));
    ASSERT_NO_FATAL_FAILURE(Answer("quorvel", "Return"));

    desktop::Click(window, ControlPoint(window, IDOK));
    EXPECT_EQ(desktop::WaitForExit(process), 0);

    const std::string expected = desktop::Run(std::string(QUORVEL_REPORT_CLI) + " --every 25 --average --unit kb '" +
                                              (videos / "MOVIE.AVI").string() + "'");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFileText(videos / "report.txt"), expected);
    // Nothing else was written, here or in the working folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(videos), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// Files dragged from another program: the first one opens, whether it lands
// on a field or elsewhere on the window; one that is not a video brings the
// failure box.
TEST_F(EndToEndTest, DroppedFilesOpenTheFirst)
{
    ASSERT_TRUE(FfmpegAvailable());
    const auto movie = folder / "MOVIE.AVI";
    std::filesystem::copy_file(
        MakeFfmpegAvi("end-to-end", "-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 60 -c:v mpeg4"), movie);
    const auto notes = folder / "notes.avi";
    std::ofstream(notes) << "meeting notes, not a video";

    const std::string window = StartProgram();
    ASSERT_FALSE(window.empty());

    DropFiles({movie.string(), notes.string()}, window, ControlPoint(window, IDC_WIDTH));
    // With a file open the export asks for a name.
    desktop::Click(window, ControlPoint(window, IDC_SAVE_FRAME_INFO));
    ASSERT_NO_FATAL_FAILURE(Answer("名前を付けて保存", "Escape"));

    // Between the two buttons: on the window itself.
    DropFiles({notes.string(), movie.string()}, window, ControlPoint(window, IDC_OPEN, 1.3));
    ASSERT_NO_FATAL_FAILURE(Answer("quorvel", "Return"));

    desktop::Click(window, ControlPoint(window, IDOK));
    EXPECT_EQ(desktop::WaitForExit(process), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

} // namespace

namespace {

constexpr const char* kGraphTitle = "MOVIE.AVI - フレーム";

// A point in the middle of a window's client area.
wxPoint Middle(const std::string& window)
{
    const wxSize size = desktop::WindowSize(window);
    return {size.x / 2, size.y / 2};
}

// The graph window takes its own keys beside the dialog: Ctrl+S there saves
// the graph, Escape closes it alone.
TEST_F(EndToEndTest, GraphWindowTakesItsKeysBesideTheDialog)
{
    ASSERT_TRUE(FfmpegAvailable());
    CopyMovie();

    const std::string window = StartProgram();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(OpenThroughTheChooser(window, "MOVIE.AVI"));

    desktop::Focus(window);
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    const std::string graph = desktop::WaitForWindow(kGraphTitle);
    ASSERT_FALSE(graph.empty());
    desktop::Focus(graph);
    desktop::Keys("ctrl+s");
    const std::string saver = desktop::WaitForWindow("名前を付けて保存");
    ASSERT_FALSE(saver.empty()) << "the graph window had no keys";
    ASSERT_TRUE(Choose(saver, "graph.png", false));

    desktop::Focus(graph);
    desktop::Keys("Escape");
    EXPECT_TRUE(desktop::WaitUntilGone(graph));
    EXPECT_EQ(desktop::WaitForWindow(kDialogTitle), window) << "Escape in the graph closed the dialog";
    desktop::Click(window, ControlPoint(window, IDOK));
    EXPECT_EQ(desktop::WaitForExit(process), 0);
    // The chooser is gone before the image is written: look once the program has ended.
    EXPECT_EQ(ReadFileText(folder / "graph.png").substr(0, 4), "\x89PNG");
}

// Under a window manager the graph is an ordinary window: it opens beside the
// dialog, comes to the front when clicked or activated as Alt+Tab does, takes
// its keys, and Escape there closes it alone. Closing the dialog ends the
// program with the graph still open.
TEST_F(EndToEndTest, GraphWindowIsOrdinaryUnderAWindowManager)
{
    ASSERT_TRUE(FfmpegAvailable());
    CopyMovie();
    const desktop::WindowManager manager;
    ASSERT_TRUE(manager.Running()) << "openbox did not start";

    const std::string window = StartProgram({"MOVIE.AVI"});
    ASSERT_FALSE(window.empty());
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    std::string graph = desktop::WaitForWindow(kGraphTitle);
    ASSERT_FALSE(graph.empty());
    EXPECT_FALSE(desktop::WindowRect(graph).Intersects(desktop::WindowRect(window)))
        << "the graph opened over the dialog";

    desktop::Activate(window);
    EXPECT_TRUE(desktop::WaitUntil([&] { return desktop::ActiveWindow() == window; }));
    desktop::Activate(graph);
    EXPECT_TRUE(desktop::WaitUntil([&] { return desktop::ActiveWindow() == graph; }))
        << "the window manager would not activate the graph";
    desktop::Activate(window);
    desktop::Click(graph, Middle(graph));
    ASSERT_TRUE(desktop::WaitUntil([&] { return desktop::ActiveWindow() == graph; }))
        << "a click did not bring the graph to the front";

    desktop::Keys("2");
    EXPECT_TRUE(desktop::WaitUntil([&] { return !desktop::WaitForWindow("MOVIE.AVI - 1秒ごと").empty(); }, 1))
        << "the graph did not take the key";
    desktop::Keys("Escape");
    EXPECT_TRUE(desktop::WaitUntilGone(graph));
    EXPECT_EQ(desktop::WaitForWindow(kDialogTitle), window) << "Escape in the graph closed the dialog";

    // Open again, then close the dialog: the program ends, the graph with it.
    desktop::Activate(window);
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    graph = desktop::WaitForWindow(kGraphTitle);
    ASSERT_FALSE(graph.empty());
    desktop::Activate(window);
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
}

// A file of video and sound: the graph, which has the keyboard when it opens,
// names the stream it shows; Tab reaches the stream choice, which shows the
// sound; key 4 stacks the file's streams.
TEST_F(EndToEndTest, GraphChoosesAmongTheFilesStreams)
{
    ASSERT_TRUE(FfmpegAvailable());
    std::filesystem::copy_file(MakeFfmpegAvi("end-to-end-av", "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                                                              "sine=f=440:sample_rate=44100 -t 3 -c:v mpeg4 "
                                                              "-c:a libmp3lame"),
                               folder / "CLIP.AVI");
    const desktop::WindowManager manager;
    ASSERT_TRUE(manager.Running()) << "openbox did not start";

    const std::string window = StartProgram({"CLIP.AVI"});
    ASSERT_FALSE(window.empty());
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    const std::string graph = desktop::WaitForWindow("CLIP.AVI - 映像 1 - フレーム");
    ASSERT_FALSE(graph.empty());
    ASSERT_TRUE(desktop::WaitUntil([&] { return desktop::ActiveWindow() == graph; }));
    desktop::Keys("4");
    EXPECT_FALSE(desktop::WaitForWindow("CLIP.AVI - ストリーム別").empty()) << "the graph did not have the keyboard";
    desktop::Keys("1");
    ASSERT_FALSE(desktop::WaitForWindow("CLIP.AVI - 映像 1 - フレーム").empty());

    // The choice comes first after the graph; open, the next entry down.
    desktop::Keys("Tab space");
    desktop::Keys("Down Return");
    EXPECT_FALSE(desktop::WaitForWindow("CLIP.AVI - 音声 1 - フレーム").empty()) << "the sound was not shown";
    desktop::Keys("Escape");
    EXPECT_TRUE(desktop::WaitUntilGone(graph));
    EXPECT_EQ(desktop::WaitForWindow(kDialogTitle), window);
    desktop::Activate(window);
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
}

// A file of sound alone opens without a box, and its graph shows the sound,
// saved as any graph is.
TEST_F(EndToEndTest, FileWithoutVideoOpensWithoutABoxAndGraphsItsSound)
{
    ASSERT_TRUE(FfmpegAvailable());
    std::filesystem::copy_file(
        MakeFfmpegAvi("end-to-end-sound", "-f lavfi -i sine=f=440:sample_rate=44100 -t 3 -c:a libmp3lame"),
        folder / "SOUND.AVI");

    const std::string window = StartProgram({"SOUND.AVI"});
    ASSERT_FALSE(window.empty());
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    const std::string graph = desktop::WaitForWindow("SOUND.AVI - フレーム");
    ASSERT_FALSE(graph.empty()) << "グラフ表示 was not there to click";
    EXPECT_EQ(desktop::VisibleWindowTitled("quorvel"), "") << "a box came";

    desktop::Focus(graph);
    desktop::Keys("ctrl+s");
    const std::string saver = desktop::WaitForWindow("名前を付けて保存");
    ASSERT_FALSE(saver.empty());
    ASSERT_TRUE(Choose(saver, "sound.png", false));
    desktop::Focus(graph);
    desktop::Keys("Escape");
    EXPECT_TRUE(desktop::WaitUntilGone(graph));
    desktop::Focus(window);
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
    EXPECT_EQ(ReadFileText(folder / "sound.png").substr(0, 4), "\x89PNG");
}

// A file given on the command line opens at start, or brings the failure box.
TEST_F(EndToEndTest, FileOnTheCommandLineOpensAtStart)
{
    ASSERT_TRUE(FfmpegAvailable());
    CopyMovie();
    std::ofstream(folder / "notes.avi") << "meeting notes, not a video";

    const std::string failed = StartProgram({"notes.avi"});
    ASSERT_FALSE(failed.empty());
    ASSERT_NO_FATAL_FAILURE(Answer("quorvel", "Return"));
    desktop::Focus(failed);
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);

    const std::string window = StartProgram({"MOVIE.AVI"});
    ASSERT_FALSE(window.empty());
    desktop::Click(window, ControlPoint(window, IDC_SHOW_GRAPH));
    EXPECT_FALSE(desktop::WaitForWindow(kGraphTitle).empty()) << "no file open to draw";
    desktop::Focus(window);
    desktop::Keys("Escape");
    EXPECT_EQ(desktop::WaitForExit(process), 0);
}

struct CommandLineRow {
    const char* name;
    const char* arguments;
    int status;
    const char* standardOutput; // what it starts with
    const char* standardError;
};

void PrintTo(const CommandLineRow& row, std::ostream* out)
{
    *out << row.name;
}

class CommandLineTest : public testing::TestWithParam<CommandLineRow> {};

// No window opens for these: they end before the toolkit starts.
TEST_P(CommandLineTest, PrintsAndEndsWithItsStatus)
{
    const std::string command = std::string(QUORVEL_APP) + " " + GetParam().arguments;
    const std::string out = desktop::Run(command + " 2>/dev/null; echo \"status $?\"");
    const std::string err = desktop::Run(command + " 2>&1 >/dev/null");
    EXPECT_TRUE(out.starts_with(GetParam().standardOutput)) << out;
    EXPECT_TRUE(out.ends_with("status " + std::to_string(GetParam().status) + "\n")) << out;
    EXPECT_TRUE(err.starts_with(GetParam().standardError)) << err;
    EXPECT_EQ(err.empty(), std::string(GetParam().standardError).empty()) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest,
                         testing::Values(CommandLineRow{"Help", "--help", 0, "usage: quorvel", ""},
                                         CommandLineRow{"Version", "--version", 0, "quorvel 0.01\n", ""},
                                         CommandLineRow{"UnknownOption", "--frobnicate", 2, "status",
                                                        "quorvel: unknown option '--frobnicate'\nusage: quorvel"},
                                         CommandLineRow{"TwoFiles", "a.avi b.avi", 2, "status",
                                                        "quorvel: one file at a time\nusage: quorvel"}),
                         [](const testing::TestParamInfo<CommandLineRow>& row) { return std::string(row.param.name); });

} // namespace
