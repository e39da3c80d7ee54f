// The report's output file: a regular file changes only when the run commits,
// in one step, and never leaves a temporary file behind; a file locked by
// another holder is never replaced; anything else is written directly.
#include "platform/file/ReplacementFile.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, std::string_view text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

void WriteAll(const ReplacementFile& file, std::string_view text)
{
    // An ASSERT inside a helper returns only from the helper; the test goes on, but a short or
    // failed write is recorded as a failure.
    ASSERT_EQ(::write(file.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// A fresh folder holding only what the test puts there.
fs::path Folder(const std::string& name)
{
    const fs::path folder = TestTempPath(name);
    // Removing leftovers of earlier runs keeps the entry counts below exact.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

size_t EntriesIn(const fs::path& folder)
{
    // directory_iterator lists hidden entries too, so a leftover temporary such as
    // ".report.txt.XXXXXX" raises the count.
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

fs::perms PermissionsOf(const fs::path& path)
{
    return fs::status(path).permissions();
}

TEST(ReplacementFileTest, NewFileAppearsOnlyOnCommitWithTheUsualPermissions)
{
    const fs::path folder = Folder("new");
    const fs::path target = folder / "report.txt";
    ReplacementFile file;
    ASSERT_EQ(file.Open(target), 0);
    WriteAll(file, "lines\n");
    EXPECT_FALSE(fs::exists(target)) << "visible before the commit";
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadAll(target), "lines\n");
    EXPECT_EQ(EntriesIn(folder), 1u);
    // The umask can only be read by setting it, so it is set to 0 and put back at once; with a
    // mask of 022 the file must be 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(PermissionsOf(target)), 0666 & ~mask);
}

TEST(ReplacementFileTest, ExistingFileIsReplacedKeepingItsPermissions)
{
    const fs::path folder = Folder("existing");
    const fs::path target = folder / "report.txt";
    // The old text is longer than the new, so a write over it without truncation would leave a
    // tail that the check below would see.
    WriteText(target, "old report, longer than the new one\n");
    // 0640 is not what a new file gets, so keeping it proves the permissions are carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplacementFile file;
    ASSERT_EQ(file.Open(target), 0);
    WriteAll(file, "new\n");
    EXPECT_EQ(ReadAll(target), "old report, longer than the new one\n") << "changed before the commit";
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadAll(target), "new\n");
    EXPECT_EQ(PermissionsOf(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(ReplacementFileTest, RunWithoutCommitLeavesTheOldFileAndNoTemporary)
{
    const fs::path folder = Folder("abandoned");
    const fs::path target = folder / "report.txt";
    WriteText(target, "old\n");
    {
        // The object leaves scope without Commit, which must discard the half-written content.
        ReplacementFile file;
        ASSERT_EQ(file.Open(target), 0);
        WriteAll(file, "half a rep");
    }
    EXPECT_EQ(ReadAll(target), "old\n");
    EXPECT_EQ(EntriesIn(folder), 1u);

    const fs::path absent = folder / "absent.txt";
    {
        ReplacementFile file;
        ASSERT_EQ(file.Open(absent), 0);
        WriteAll(file, "half");
    }
    // A file that did not exist before never appears, and the folder still holds only report.txt.
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(ReplacementFileTest, FileLockedByAnotherHolderIsNotReplaced)
{
    const fs::path folder = Folder("locked");
    const fs::path target = folder / "open-elsewhere.avi";
    WriteText(target, "held\n");
    // Both a shared and an exclusive lock held elsewhere must refuse the replacement.
    for (const int lock : {LOCK_SH, LOCK_EX}) {
        // Another open file description stands for another program.
        const int holder = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, lock | LOCK_NB), 0);
        ReplacementFile file;
        // Open returns the error number instead of waiting, and the locked file is left untouched.
        EXPECT_EQ(file.Open(target), EWOULDBLOCK) << "lock " << lock;
        ::close(holder);
        EXPECT_EQ(ReadAll(target), "held\n");
        EXPECT_EQ(EntriesIn(folder), 1u);
    }
}

TEST(ReplacementFileTest, ThroughALinkTheFileItNamesIsReplacedAndTheLinkKept)
{
    const fs::path folder = Folder("link");
    const fs::path real = folder / "real.txt";
    const fs::path link = folder / "link.txt";
    WriteText(real, "old\n");
    fs::create_symlink(real, link);
    ReplacementFile file;
    ASSERT_EQ(file.Open(link), 0);
    WriteAll(file, "new\n");
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "new\n");
    // Two entries, the file and the link: no temporary is left and the link is not swapped for a
    // regular file.
    EXPECT_EQ(EntriesIn(folder), 2u);
}

TEST(ReplacementFileTest, MissingFolderFailsWithItsCause)
{
    ReplacementFile file;
    // Open reports the cause as an errno value: ENOENT for a missing folder, EISDIR for a folder
    // named as the target.
    EXPECT_EQ(file.Open(TestTempPath("no-such-folder") / "report.txt"), ENOENT);
    EXPECT_EQ(file.Open(Folder("folder-as-target")), EISDIR);
}

TEST(ReplacementFileTest, DevicesAreWrittenDirectly)
{
    ReplacementFile file;
    // /dev/null is not a regular file, so it is written directly and Commit has nothing to rename.
    ASSERT_EQ(file.Open("/dev/null"), 0);
    WriteAll(file, "gone\n");
    EXPECT_EQ(file.Commit(), 0);
    // The same object is opened again after its commit; the write failing with ENOSPC shows the
    // descriptor is /dev/full itself and not a temporary.
    ASSERT_EQ(file.Open("/dev/full"), 0);
    EXPECT_EQ(::write(file.Descriptor(), "x", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
}

TEST(ReplacementFileTest, NamesOfOwnDescriptorsWriteToThoseDescriptors)
{
    // Written through the descriptor itself, a file opened for appending keeps
    // what it held; opened anew or replaced, it would lose it.
    const fs::path log = TestTempPath("appended.log");
    WriteText(log, "before\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Both spellings of a descriptor's name must give back that very descriptor, as the check
    // below requires.
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        ReplacementFile file;
        ASSERT_EQ(file.Open(name), 0) << name;
        EXPECT_EQ(file.Descriptor(), fd);
        WriteAll(file, "after\n");
        EXPECT_EQ(file.Commit(), 0);
    }
    ::close(fd);
    // The loop ran twice through the same appending descriptor, so "after" follows "before" twice.
    EXPECT_EQ(ReadAll(log), "before\nafter\nafter\n");
}

} // namespace
