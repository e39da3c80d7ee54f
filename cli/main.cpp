#include "cli/CommandLine.h"
#include "cli/Diagnostics.h"
#include "cli/ReportCommand.h"
#include "platform/file/FileError.h"
#include "platform/file/FileOutput.h"
#include "platform/file/Temporaries.h"
#include "res/VersionInfo.h"

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Help and version, with their own write failures reported.
int PrintText(const std::string& text)
{
    FileOutput out(STDOUT_FILENO, kStandardOutputName);
    try {
        out.Write(text);
        out.Flush();
    } catch (const FileError& failed) {
        return SayWriteFailed(failed);
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that goes away ends the program quietly, killed by SIGPIPE as
    // other tools in a pipeline are (the shell's status 141), even when it was
    // started with SIGPIPE ignored; an interruption likewise ends it by its
    // signal. Neither leaves a half-written temporary file behind.
    std::signal(SIGPIPE, SIG_DFL);
    RemoveTemporariesOn({SIGINT, SIGTERM, SIGHUP, SIGPIPE});
    // A file grown past its limit is an error to report like any other.
    std::signal(SIGXFSZ, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = ParseCommandLine(args, error);
    if (!line)
        return SayBadArguments(error);
    switch (line->action) {
    case CommandLine::Action::Help: return PrintText(HelpText());
    case CommandLine::Action::Version:
        return PrintText(std::string(kVersionInfo.productName) + " " + std::string(kVersionInfo.productVersionText) +
                         "\n");
    default: return RunReports(*line);
    }
}
