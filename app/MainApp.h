#pragma once

#include "platform/dialog/DesktopModalServices.h"

#include <wx/app.h>

#include <optional>
#include <string>

// The application: runs the main dialog once and ends with it.
class CMainApp : public wxApp {
public:
    // `startFile`, when given, is opened once the dialog shows.
    explicit CMainApp(std::optional<std::string> startFile = std::nullopt);

    bool OnInit() override;
    int OnRun() override;
    bool OnExceptionInMainLoop() override;

private:
    void OnHelp(wxCommandEvent& event);

    DesktopModalServices m_modal;
    std::optional<std::string> m_startFile;
};

wxDECLARE_APP(CMainApp);
