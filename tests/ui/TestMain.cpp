/*
 * Starts the GUI toolkit without its own entry point, installs the test app, runs every gtest test
 * and then shuts the toolkit down.
 */
#include "TestApp.h"

#include "platform/dialog/EscapedException.h"
#include "platform/dialog/FrameworkIds.h"

#include <gtest/gtest.h>

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(TestApp);

bool TestApp::OnInit()
{
    SetAppName("quorvel");
    SetAppDisplayName("quorvel");
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { helpContext = event.GetInt(); }, kIdHelp);
    return true;
}

bool TestApp::OnExceptionInMainLoop()
{
    // An exception escaping the main loop is handed to ShowEscapedException only when a test has
    // set exceptionModal; otherwise false is returned.
    return exceptionModal && ShowEscapedException(*exceptionModal, GetTopWindow());
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    // CallOnInit runs OnInit, so the help binding is in place before any test runs.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the GUI toolkit could not start\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
