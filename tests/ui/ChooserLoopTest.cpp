/*
 * Tests ChooserLoop, which shows a file chooser through IChooserPrompts until a path is accepted
 * or the chooser is cancelled, and remembers the folder of the last confirmed file. FakePrompts
 * scripts the user's side from two queues and records every prompt. Each test fills paths and
 * overwriteAnswers, calls Run, then checks the returned path, where each chooser started and the
 * order of prompts. The fixture creates the start, videos and reports folders and writes
 * reports/old.txt, so any save that resolves to old.txt meets an existing file.
 */
#include "platform/dialog/ChooserLoop.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

namespace {

// keptFile stays empty here; tests that need one set it on a copy.
const FileChooserRequest kOpen{FileChooserRequest::Mode::Open, "avi", "AVI File(*.avi)|*.avi||", {}};
const FileChooserRequest kSave{FileChooserRequest::Mode::Save, "txt", "Text(*.txt)|*.txt||", {}};

// Answers each chooser from a queue (an empty queue cancels) and each
// overwrite question from another; records where each chooser started, the
// questions asked and the kept files refused, in one log of prompts.
class FakePrompts : public IChooserPrompts {
public:
    struct Shown {
        std::string folder;
        std::string name;
        bool operator==(const Shown&) const = default;
    };

    std::deque<std::string> paths;
    std::deque<bool> overwriteAnswers;
    std::vector<Shown> shown;
    std::vector<std::string> questions;
    std::vector<std::string> refused;
    std::vector<std::string> log; // "chooser", "question", "refused", in order

    // The folder and name are recorded before the answer is taken, so a cancelled chooser still
    // shows in shown and log.
    std::optional<std::string> ShowChooser(const FileChooserRequest&, const std::string& folder,
                                           const std::string& name) override
    {
        shown.push_back({folder, name});
        log.push_back("chooser");
        if (paths.empty())
            return std::nullopt;
        std::string path = paths.front();
        paths.pop_front();
        return path;
    }

    // Each question takes one queued answer, so a test queues one answer for every question it
    // expects.
    bool ConfirmOverwrite(const std::string& path) override
    {
        questions.push_back(path);
        log.push_back("question");
        const bool yes = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return yes;
    }

    // Only records the refusal; the loop then shows the chooser again.
    void RefuseKeptFile(const std::string& path) override
    {
        refused.push_back(path);
        log.push_back("refused");
    }
};

class ChooserLoopTest : public testing::Test {
protected:
    ChooserLoopTest()
    {
        std::filesystem::create_directories(videos);
        std::filesystem::create_directories(reports);
        // Present before every test, so "old" and "old.txt" typed into a save chooser both hit an
        // existing file.
        std::ofstream(reports / "old.txt") << "an older report";
    }

    std::string In(const std::filesystem::path& folder, const char* name) const { return (folder / name).string(); }

    const std::filesystem::path start = TestTempPath("start");
    const std::filesystem::path videos = TestTempPath("videos");
    const std::filesystem::path reports = TestTempPath("reports");
    // Until a file is confirmed, the chooser opens in the start folder.
    ChooserLoop loop{start.string()};
    FakePrompts prompts;
};

TEST_F(ChooserLoopTest, FirstChooserStartsInTheStartFolderWithNoName)
{
    // No queued path, so the only chooser cancels.
    EXPECT_EQ(loop.Run(prompts, kSave), std::nullopt);
    EXPECT_EQ(prompts.shown, (std::vector<FakePrompts::Shown>{{start.string(), ""}}));
}

// Each chooser starts where the last confirmed one ended, whichever kind.
TEST_F(ChooserLoopTest, NextChooserStartsInTheFolderOfTheLastConfirmedFile)
{
    // "new" has no extension; the save request makes it new.txt, which does not exist, so no
    // question is queued or expected.
    prompts.paths = {In(videos, "clip.avi"), In(reports, "new")};
    EXPECT_EQ(loop.Run(prompts, kOpen), In(videos, "clip.avi"));
    EXPECT_EQ(loop.Run(prompts, kSave), In(reports, "new.txt"));
    // A cancelled chooser moves nothing.
    EXPECT_EQ(loop.Run(prompts, kOpen), std::nullopt);
    EXPECT_EQ(loop.Run(prompts, kOpen), std::nullopt);

    ASSERT_EQ(prompts.shown.size(), 4u);
    EXPECT_EQ(prompts.shown[1].folder, videos.string());
    EXPECT_EQ(prompts.shown[2].folder, reports.string());
    // The third chooser cancelled, so the fourth still starts in reports.
    EXPECT_EQ(prompts.shown[3].folder, reports.string());
    EXPECT_EQ(loop.Folder(), reports.string());
}

// One question, ours, whether the user typed the extension or it was added.
TEST_F(ChooserLoopTest, ExistingReportIsReplacedOnlyAfterYes)
{
    // Both spellings resolve to reports/old.txt, so each round queues one yes and expects exactly
    // one question, naming the file with its extension.
    for (const char* typed : {"old", "old.txt"}) {
        prompts.paths = {In(reports, typed)};
        prompts.overwriteAnswers = {true};
        prompts.questions.clear();
        EXPECT_EQ(loop.Run(prompts, kSave), In(reports, "old.txt")) << typed;
        EXPECT_EQ(prompts.questions, std::vector<std::string>{In(reports, "old.txt")}) << typed;
    }
}

TEST_F(ChooserLoopTest, NoBringsTheChooserBackWhereTheUserWasWithTheNameAsTyped)
{
    // "old" resolves to the existing old.txt and is answered no; "fresh" is new and comes back as
    // fresh.txt.
    prompts.paths = {In(reports, "old"), In(reports, "fresh")};
    prompts.overwriteAnswers = {false};

    EXPECT_EQ(loop.Run(prompts, kSave), In(reports, "fresh.txt"));
    EXPECT_EQ(prompts.shown, (std::vector<FakePrompts::Shown>{{start.string(), ""}, {reports.string(), "old"}}));
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(ChooserLoopTest, NoThenCancelLeavesTheStartFolder)
{
    prompts.paths = {In(reports, "old.txt")};
    prompts.overwriteAnswers = {false};
    // A cancel after the no confirms nothing, so the folder stays at start.
    EXPECT_EQ(loop.Run(prompts, kSave), std::nullopt);
    EXPECT_EQ(loop.Folder(), start.string());
}

// The open video, however it is named, is refused before the overwrite
// question and the chooser comes back where the user was, the name as typed.
TEST_F(ChooserLoopTest, KeptFileIsRefusedBeforeAnyQuestion)
{
    std::ofstream(videos / "clip.avi") << "the open video";
    // create_symlink fails when the name already exists, so any link left by an earlier run is
    // removed first.
    std::filesystem::remove(reports / "link.txt");
    std::filesystem::create_symlink(videos / "clip.avi", reports / "link.txt");
    FileChooserRequest save = kSave;
    save.keptFile = In(videos, "clip.avi");
    // Four spellings of the same file: its own name, a path through .., and a link typed without
    // and with its extension.
    for (const char* typed : {"clip.avi", "../videos/clip.avi", "link", "link.txt"}) {
        // Names starting with 'c' are typed in videos, the rest in reports, e.g.
        // reports/../videos/clip.avi.
        const std::string answer = In(typed[0] == 'c' ? videos : reports, typed);
        // Resets the log, the records and both queues for each spelling.
        prompts = {};
        prompts.paths = {answer, In(reports, "fresh")};
        EXPECT_EQ(loop.Run(prompts, save), In(reports, "fresh.txt")) << typed;
        // No "question" entry appears, although the named file exists: the refusal comes first.
        EXPECT_EQ(prompts.log, (std::vector<std::string>{"chooser", "refused", "chooser"})) << typed;
        ASSERT_EQ(prompts.refused.size(), 1u) << typed;
        // equivalent rather than string equality, because the refused path may be any of the four
        // spellings.
        EXPECT_TRUE(std::filesystem::equivalent(prompts.refused[0], videos / "clip.avi")) << typed;
        ASSERT_EQ(prompts.shown.size(), 2u);
        // The second chooser opens in the answer's own folder with its own file name, e.g.
        // reports/../videos and clip.avi.
        EXPECT_EQ(prompts.shown[1], (FakePrompts::Shown{std::filesystem::path(answer).parent_path().string(),
                                                        std::filesystem::path(answer).filename().string()}))
            << typed;
    }
    // The kept file still holds its text, so nothing was written over it.
    EXPECT_EQ(ReadFileText(videos / "clip.avi"), "the open video");
}

// Another file of the same name elsewhere is no kept file, and an open
// chooser takes the kept file like any other.
TEST_F(ChooserLoopTest, OnlyTheKeptFileItselfIsRefused)
{
    // Only videos/old.txt is kept; reports/old.txt shares its name, gets the usual overwrite
    // question and is accepted.
    std::ofstream(videos / "old.txt") << "the open file";
    FileChooserRequest save = kSave;
    save.keptFile = In(videos, "old.txt");
    prompts.paths = {In(reports, "old.txt")};
    prompts.overwriteAnswers = {true};
    EXPECT_EQ(loop.Run(prompts, save), In(reports, "old.txt"));
    EXPECT_TRUE(prompts.refused.empty());

    FileChooserRequest open = kOpen;
    open.keptFile = In(videos, "old.txt");
    // An open request returns the kept file itself and refuses nothing.
    prompts.paths = {In(videos, "old.txt")};
    EXPECT_EQ(loop.Run(prompts, open), In(videos, "old.txt"));
    EXPECT_TRUE(prompts.refused.empty());
}

TEST_F(ChooserLoopTest, OpenTakesAnExistingFileAsNamedAndAsksNothing)
{
    std::ofstream(videos / "README") << "not a video";
    // README exists, so it is taken without an extension; "missing" does not exist and gains .avi.
    prompts.paths = {In(videos, "README"), In(videos, "missing")};
    EXPECT_EQ(loop.Run(prompts, kOpen), In(videos, "README"));
    // A name that does not exist gets the default extension.
    EXPECT_EQ(loop.Run(prompts, kOpen), In(videos, "missing.avi"));
    EXPECT_TRUE(prompts.questions.empty());
}

} // namespace
