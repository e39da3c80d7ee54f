#pragma once

#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/types.h>

#include <wx/gdicmn.h>

// The X display seen from outside the program, through xdotool. Xvfb has no
// window manager unless a test starts one: a window gets the keyboard by being
// given the input focus. Every wait here is bounded: a window that never comes
// or never goes fails the test instead of holding it.
namespace desktop {

// How often a window is looked for, a tenth of a second apart, before giving up.
constexpr int kWindowLookups = 200;
// The longest one xdotool command may take; --sync waits for the window
// manager, which may never answer.
constexpr int kCommandSeconds = 10;
// The longest a started program is given to end by itself.
constexpr std::chrono::seconds kExitWait{20};

// Runs a shell command; its standard output.
std::string Run(const std::string& command);
// Runs xdotool with these arguments, for at most kCommandSeconds; its output.
std::string Xdo(const std::string& arguments);

// The id of the program's visible window with this title; empty when there
// is none now.
std::string VisibleWindowTitled(const std::string& title);
// The same, looking again until it appears; empty when it never does.
std::string WaitForWindow(const std::string& title);
// Looks again until the window is gone; false when it stays.
bool WaitUntilGone(const std::string& window, int lookups = kWindowLookups);
// Looks again until `holds` is true; false when it never is.
bool WaitUntil(const std::function<bool()>& holds, int lookups = kWindowLookups);

void Focus(const std::string& window);
// A left click at a point of the window's client area.
void Click(const std::string& window, wxPoint point);
void Keys(const std::string& keys);
void Type(const std::string& text);
wxSize WindowSize(const std::string& window);
// The window's client area on the screen.
wxRect WindowRect(const std::string& window);
// The window the window manager calls active; empty when none is.
std::string ActiveWindow();
// Asks the window manager to activate the window, as Alt+Tab does.
void Activate(const std::string& window);

// Starts `program` in `folder` with these arguments; its process id. With
// `output`, the program's standard output is readable there.
pid_t Start(const std::filesystem::path& program, const std::filesystem::path& folder,
            const std::vector<std::string>& arguments = {}, int* output = nullptr);
// Ends a process started here and waits for it.
void Stop(pid_t process);
// The exit status once the process has ended; -1 when it did not end within
// kExitWait (it is killed then) or did not exit normally.
int WaitForExit(pid_t process);

// The drag source's report of each step (see DragSource.cpp), read from its
// standard output.
class DragSource {
public:
    DragSource(const std::filesystem::path& program, const std::filesystem::path& folder,
               const std::vector<std::string>& files);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    pid_t Process() const { return m_process; }
    // Drags with the left button from the source's label onto a point of a
    // window, each step once the source has reported the one before; what
    // went wrong, or empty when the drop was made.
    std::string DragTo(const std::string& source, const std::string& to, wxPoint end);

private:
    bool WaitForReport(const std::string& report);

    pid_t m_process = -1;
    int m_output = -1;
    std::string m_reports;
};

// Openbox on the test's display while it lives.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False when it did not start or never took the display.
    bool Running() const { return m_running; }

private:
    pid_t m_process = -1;
    bool m_running = false;
};

} // namespace desktop
