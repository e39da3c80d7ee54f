/*
 * Drives the program's windows from outside for end-to-end tests, by running xdotool and xprop
 * through a shell and reading their output. Lookups go through WaitUntil, which tests a condition
 * a given number of times, 100 ms apart. Start forks a program, optionally with its standard
 * output on a pipe. DragSource reads that pipe for step reports, and WindowManager keeps openbox
 * running while it lives. Stop or WaitForExit end and reap what Start began.
 */
#include "Desktop.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace desktop {

namespace {

constexpr auto kBetweenLookups = std::chrono::milliseconds(100);
// The drag source's label, where a drag starts, and the way past the
// toolkit's drag threshold.
const wxPoint kDragStart{100, 100};
const wxPoint kPastThreshold{20, 20};

std::string Trim(std::string text)
{
    // Drops the newline and spaces xdotool prints after a name or id, so results compare equal to
    // plain strings.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string At(const std::string& window, wxPoint point)
{
    // Coordinates are relative to the window; --sync makes xdotool wait until the pointer has
    // arrived.
    return "mousemove --sync --window " + window + " " + std::to_string(point.x) + " " + std::to_string(point.y);
}

std::string ShellValue(const std::string& shell, const std::string& name)
{
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    return {};
}

int ShellNumber(const std::string& shell, const std::string& name)
{
    const std::string value = ShellValue(shell, name);
    // A missing value reads as 0, so a window xdotool cannot describe gives a rectangle of zeros.
    return value.empty() ? 0 : std::stoi(value);
}

} // namespace

std::string Run(const std::string& command)
{
    std::string output;
    // When popen fails the output stays empty; pclose waits for the command to end, and only its
    // output is used.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        pclose(pipe);
    }
    return output;
}

std::string Xdo(const std::string& arguments)
{
    // timeout ends xdotool after kCommandSeconds, so a --sync wait that never gets an answer
    // cannot hold the test.
    return Run("timeout " + std::to_string(kCommandSeconds) + " xdotool " + arguments);
}

// GTK keeps 1 × 1 windows of its own off the screen under the program's name
// (for drag and drop, for instance); they are never what a test looks for.
std::string VisibleWindowTitled(const std::string& title)
{
    std::istringstream windows(Xdo("search --onlyvisible --class quorvel 2>/dev/null"));
    for (std::string window; std::getline(windows, window);) {
        // The width test skips GTK's 1 × 1 windows that may carry the same title.
        if (Trim(Xdo("getwindowname " + window + " 2>/dev/null")) == title && WindowSize(window).GetWidth() > 1)
            return window;
    }
    return {};
}

std::string WaitForWindow(const std::string& title)
{
    std::string window;
    // Each lookup's result is stored, so the last one, found or empty, is what comes back.
    WaitUntil([&] { return !(window = VisibleWindowTitled(title)).empty(); });
    return window;
}

bool WaitUntilGone(const std::string& window, int lookups)
{
    return WaitUntil(
        [&] {
            std::istringstream windows(Xdo("search --onlyvisible --class quorvel 2>/dev/null"));
            for (std::string shown; std::getline(windows, shown);) {
                if (shown == window)
                    return false;
            }
            // Gone means absent from the visible quorvel-class windows; an empty search result
            // also counts as gone.
            return true;
        },
        lookups);
}

bool WaitUntil(const std::function<bool()>& holds, int lookups)
{
    // The condition is tested before any sleep. With 200 lookups the wait lasts up to about 20
    // seconds; with 0 it returns false without testing.
    for (int i = 0; i < lookups; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(kBetweenLookups);
    }
    return false;
}

void Focus(const std::string& window)
{
    Xdo("mousemove --window " + window + " 1 1 windowfocus --sync " + window);
}

void Click(const std::string& window, wxPoint point)
{
    Xdo(At(window, point) + " click 1");
}

void Keys(const std::string& keys)
{
    Xdo("key --delay 50 " + keys);
}

void Type(const std::string& text)
{
    Xdo("type --delay 50 '" + text + "'");
}

wxSize WindowSize(const std::string& window)
{
    return WindowRect(window).GetSize();
}

wxRect WindowRect(const std::string& window)
{
    const std::string shell = Xdo("getwindowgeometry --shell " + window);
    return {ShellNumber(shell, "X"), ShellNumber(shell, "Y"), ShellNumber(shell, "WIDTH"),
            ShellNumber(shell, "HEIGHT")};
}

std::string ActiveWindow()
{
    return Trim(Xdo("getactivewindow 2>/dev/null"));
}

void Activate(const std::string& window)
{
    Xdo("windowactivate --sync " + window);
}

pid_t Start(const std::filesystem::path& program, const std::filesystem::path& folder,
            const std::vector<std::string>& arguments, int* output)
{
    // argv is built before fork, so the child only calls dup2, chdir, execv and _exit.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe's ends out of the exec'd program; the dup2 copy on standard output
    // does not carry the flag.
    if (output && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    const pid_t process = fork();
    if (process == 0) {
        if (output)
            dup2(pipeEnds[1], STDOUT_FILENO);
        if (chdir(folder.c_str()) == 0)
            execv(program.c_str(), argv.data());
        // Reached when chdir or execv fails; WaitForExit then reports 127.
        _exit(127);
    }
    if (output) {
        // With the parent's write end closed, reads see end of file once the child has gone.
        close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    return process;
}

void Stop(pid_t process)
{
    kill(process, SIGTERM);
    WaitForExit(process);
}

int WaitForExit(pid_t process)
{
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    int status = 0;
    while (waitpid(process, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Past kExitWait the process is killed and reaped, and -1 is returned whatever it
            // would have exited with.
            kill(process, SIGKILL);
            waitpid(process, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(kBetweenLookups);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DragSource::DragSource(const std::filesystem::path& program, const std::filesystem::path& folder,
                       const std::vector<std::string>& files)
{
    m_process = Start(program, folder, files, &m_output);
}

DragSource::~DragSource()
{
    if (m_process > 0)
        Stop(m_process);
    if (m_output >= 0)
        close(m_output);
}

bool DragSource::WaitForReport(const std::string& report)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kCommandSeconds);
    for (;;) {
        const size_t line = m_reports.find(report + "\n");
        if (line != std::string::npos) {
            // Erases through the matched line, so each report is consumed once and later ones stay
            // for the next wait.
            m_reports.erase(0, line + report.size() + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{m_output, POLLIN, 0};
        // poll waits only for the time left, so the whole wait stays within kCommandSeconds.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        std::array<char, 256> buffer;
        const ssize_t n = read(m_output, buffer.data(), buffer.size());
        // 0 means the source closed its output, so the report can no longer come.
        if (n <= 0)
            return false;
        m_reports.append(buffer.data(), static_cast<size_t>(n));
    }
}

std::string DragSource::DragTo(const std::string& source, const std::string& to, wxPoint end)
{
    Xdo(At(source, kDragStart) + " mousedown 1");
    if (!WaitForReport("pressed"))
        return "the source never saw the button";
    Xdo(At(source, kDragStart + kPastThreshold));
    if (!WaitForReport("drag-begin"))
        return "no drag began";
    // The target's answer to the pointer over it decides whether a drop is
    // taken: release only once it has accepted.
    Xdo(At(to, end));
    const bool accepted = WaitForReport("accepted");
    // Released whether or not the target accepted, so the button is never left held.
    Xdo("mouseup 1");
    if (!accepted)
        return "the target did not accept the drag";
    return WaitForReport("drag-end") ? "" : "the drag did not end";
}

WindowManager::WindowManager()
{
    m_process = Start("/usr/bin/openbox", "/", {"--sm-disable"});
    m_running =
        m_process > 0 && WaitUntil([] {
            // Running only once openbox has set its check window on the root, within
            // kWindowLookups tries.
            return Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
        });
}

WindowManager::~WindowManager()
{
    if (m_process > 0)
        Stop(m_process);
    // The property stays behind a window manager that was ended.
    Run("xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null");
}

} // namespace desktop
