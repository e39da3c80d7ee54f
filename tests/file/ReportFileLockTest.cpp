#include "platform/file/ReportFile.h"
#include "video/AviStream.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr const char* kOldContent = "what was there before\r\n";

// Another holder of the file: its own open file description with a lock.
class Holder {
public:
    Holder(const std::filesystem::path& path, int lock) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, lock | LOCK_NB), 0);
    }
    ~Holder() { ::close(m_fd); }

private:
    int m_fd;
};

struct LockCase {
    const char* name;
    int lock;
};

class ReportFileLockTest : public testing::TestWithParam<LockCase> {};

// A reader's shared lock (the video being reported on) and a writer's
// exclusive one both refuse the report, and the file keeps every byte.
TEST_P(ReportFileLockTest, AnotherHoldersLockRefusesAndLeavesTheFileAlone)
{
    const auto path = TestTempPath(std::string("held-") + GetParam().name);
    std::ofstream(path, std::ios::binary) << kOldContent;
    {
        const Holder holder(path, GetParam().lock);
        ReportFile file;
        EXPECT_FALSE(file.Open(path.string()));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(ReadFileText(path), kOldContent);
    }
    // Once the holder lets go, the same path takes the report from empty.
    ReportFile file;
    ASSERT_TRUE(file.Open(path.string()));
    file.Text().Write("new\n");
    file.Close();
    EXPECT_EQ(ReadFileText(path), "new\r\n");
}

INSTANTIATE_TEST_SUITE_P(Locks, ReportFileLockTest,
                         testing::Values(LockCase{"Shared", LOCK_SH}, LockCase{"Exclusive", LOCK_EX}),
                         [](const testing::TestParamInfo<LockCase>& row) { return std::string(row.param.name); });

TEST(ReportFileHoldTest, HoldsTheReportExclusivelyUntilClosed)
{
    const auto path = TestTempPath("held-by-us.txt");
    ReportFile file;
    ASSERT_TRUE(file.Open(path.string()));

    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0);
    file.Close();
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    ::close(other);
}

// The reader of this very process holds the video: saving the report over it
// is refused like any other holder's.
TEST(ReportFileHoldTest, OpenVideoCannotBecomeTheReport)
{
    const auto path = TestTempPath("victim.avi");
    AviRecipe recipe;
    recipe.frames = MakeFrames(10, 5);
    WriteAviFile(recipe, path);
    const std::string before = ReadFileText(path);

    CAviStream avi;
    ASSERT_TRUE(avi.Open(path.c_str()));
    ReportFile file;
    EXPECT_FALSE(file.Open(path.string()));
    EXPECT_EQ(ReadFileText(path), before);

    avi.Close();
    EXPECT_TRUE(file.Open(path.string()));
}

// Everyone shares a device: another export to it, holding it still, or a
// lock someone put on it, refuses nothing.
TEST(ReportFileHoldTest, DeviceTakesTheReportWithoutEmptying)
{
    const Holder other("/dev/null", LOCK_EX);
    ReportFile earlier;
    ASSERT_TRUE(earlier.Open("/dev/null"));
    ReportFile file;
    ASSERT_TRUE(file.Open("/dev/null"));
    file.Text().Write("nothing kept\n");
    EXPECT_NO_THROW(file.Close());
}

} // namespace
