// An -o FILE run ended by a signal leaves no temporary file beside FILE, and
// its exit status is the signal's. The run is held still with its temporary
// open: after the statistics it opens its graph, a named pipe no one reads,
// and waits there until the signal comes.
#include "tests/support/AviBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Long enough for a loaded machine; a run that never gets there fails the test.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(10);

// The program with standard output and error thrown away, its signals as a
// shell's foreground job has them, or with SIGHUP ignored as nohup starts it.
pid_t Start(const std::vector<std::string>& args, bool hangUpIgnored = false)
{
    std::vector<char*> argv{const_cast<char*>(QUORVEL_REPORT)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            ::signal(signal, SIG_DFL);
        if (hangUpIgnored)
            ::signal(SIGHUP, SIG_IGN);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(QUORVEL_REPORT, argv.data());
        ::_exit(127);
    }
    return pid;
}

// The hidden temporaries beside `report` (".report.txt.XXXXXX").
std::vector<fs::path> TemporariesOf(const fs::path& report)
{
    std::vector<fs::path> found;
    const std::string prefix = "." + report.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(report.parent_path()))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

bool WaitFor(const auto& condition)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The child's wait status, or nothing when it outlives our patience (it is
// killed then).
std::optional<int> Reap(pid_t pid)
{
    int status = 0;
    if (WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }))
        return status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

struct SignalCase {
    const char* name;
    int signal;
};

class Interrupted : public testing::TestWithParam<SignalCase> {};

// A folder with an input, and a named pipe for its graph that holds the run.
struct HeldRun {
    explicit HeldRun(const std::string& name) : dir(TestTempPath(name))
    {
        fs::create_directories(dir);
        AviRecipe recipe;
        recipe.frames = MakeFrames(6, 3);
        WriteAviFile(recipe, input);
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    }

    std::vector<std::string> Args() const
    {
        return {"--stats", "-o", report.string(), "--plot", pipe.string(), input.string()};
    }

    fs::path dir;
    fs::path input = dir / "in.avi";
    fs::path pipe = dir / "held.png";
    fs::path report = dir / "report.txt";
};

TEST_P(Interrupted, LeavesNoTemporaryAndDiesOfTheSignal)
{
    const HeldRun run(std::string("interrupted-") + GetParam().name);
    const fs::path& report = run.report;
    const pid_t pid = Start(run.Args());
    ASSERT_GT(pid, 0);
    const bool held = WaitFor([&] { return !TemporariesOf(report).empty(); });
    if (held)
        ::kill(pid, GetParam().signal);
    else
        ADD_FAILURE() << "no temporary beside " << report;
    const std::optional<int> status = Reap(pid);
    ASSERT_TRUE(status) << "still running after the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal) << "wait status " << *status;
    EXPECT_EQ(TemporariesOf(report), std::vector<fs::path>{});
    EXPECT_FALSE(fs::exists(report));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

// Started under nohup, a hang-up changes nothing: once its graph is read,
// the run ends well and its report takes its name.
TEST(InterruptCliTest, IgnoredHangUpStaysIgnored)
{
    const HeldRun run("hang-up-ignored");
    const pid_t pid = Start(run.Args(), true);
    ASSERT_GT(pid, 0);
    if (WaitFor([&] { return !TemporariesOf(run.report).empty(); }))
        ::kill(pid, SIGHUP);
    else
        ADD_FAILURE() << "no temporary beside " << run.report;
    // The graph's reader lets the run go on; it reads to the writer's end.
    const int reader = ::open(run.pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::optional<int> status;
    char buffer[4096];
    const bool ended = WaitFor([&] {
        while (::read(reader, buffer, sizeof buffer) > 0) {}
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) != pid)
            return false;
        status = raw;
        return true;
    });
    ::close(reader);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_TRUE(fs::exists(run.report));
    EXPECT_EQ(TemporariesOf(run.report), std::vector<fs::path>{});
}

} // namespace
