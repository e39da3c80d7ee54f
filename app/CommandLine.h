#pragma once

#include <optional>
#include <string>
#include <vector>

// What the window program's command line asks for: quorvel [FILE], or
// --help, or --version. Read before the toolkit starts, so that help and
// version need no display.
struct StartRequest {
    enum class Action { Run, Help, Version, Misused };
    Action action = Action::Run;
    std::optional<std::string> file; // to open at start (Run)
    std::string problem; // what is wrong (Misused)
};

// `arguments` without the program's own name. "--" ends the options.
StartRequest ReadCommandLine(const std::vector<std::string>& arguments);

// The texts the command line prints: help and version to standard output,
// a misuse with the usage to standard error.
std::string HelpText();
std::string VersionText();
std::string MisuseText(const std::string& problem);
