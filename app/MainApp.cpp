#include "app/MainApp.h"

#include "app/CommandLine.h"
#include "app/HelpFile.h"
#include "platform/dialog/EscapedException.h"
#include "platform/dialog/FrameworkIds.h"
#include "ui/MainDlg.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

// The exit status of a command line that could not be used.
constexpr int kMisusedStatus = 2;

} // namespace

CMainApp::CMainApp(std::optional<std::string> startFile) : m_startFile(std::move(startFile))
{
}

bool CMainApp::OnInit()
{
    // The command line was read before the toolkit started, so wxWidgets'
    // parser is not run. Message boxes carry the executable's name as it is,
    // not capitalised.
    const wxString name = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetName();
    SetAppName(name);
    SetAppDisplayName(name);
    Bind(wxEVT_MENU, &CMainApp::OnHelp, this, kIdHelp);
    return true;
}

// The dialog is the whole program: it runs once, then the process ends with
// status 0 whichever way the dialog was closed.
int CMainApp::OnRun()
{
    CMainDlg dialog(m_modal);
    SetTopWindow(&dialog);
    // Opened once the dialog shows, so that a failure's box stands over it.
    if (m_startFile)
        dialog.CallAfter([&dialog, file = *m_startFile] { dialog.OpenFile(file); });
    dialog.DoModal();
    return 0;
}

bool CMainApp::OnExceptionInMainLoop()
{
    return ShowEscapedException(m_modal, GetTopWindow()) || wxApp::OnExceptionInMainLoop();
}

void CMainApp::OnHelp(wxCommandEvent&)
{
    const std::string helpFile = HelpFileFor(wxStandardPaths::Get().GetExecutablePath().utf8_string());
    if (!LaunchHelpViewer(helpFile))
        m_modal.ShowMessage(GetTopWindow(), kHelpLaunchFailedText, MessageIcon::Warning);
}

int main(int argc, char** argv)
{
    const StartRequest request = ReadCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    switch (request.action) {
    case StartRequest::Action::Help: std::fputs(HelpText().c_str(), stdout); return 0;
    case StartRequest::Action::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case StartRequest::Action::Misused: std::fputs(MisuseText(request.problem).c_str(), stderr); return kMisusedStatus;
    case StartRequest::Action::Run: break;
    }
    wxApp::SetInstance(new CMainApp(request.file));
    return wxEntry(argc, argv);
}
