/*
 * Turns the program's arguments into a StartRequest and builds the texts printed for help, version
 * and misuse. Arguments are read left to right. The first help, version or misuse found ends the
 * scan, so later arguments are never looked at.
 */
#include "app/CommandLine.h"

#include "res/VersionInfo.h"

namespace {

constexpr const char* kUsage = "usage: quorvel [--] [FILE]\n       quorvel --help | --version\n";

} // namespace

StartRequest ReadCommandLine(const std::vector<std::string>& arguments)
{
    StartRequest request;
    // Stays true until "--". After it, every argument, even "--help" or "-x", is taken as a file
    // name.
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return {StartRequest::Action::Help, std::nullopt, {}};
        } else if (options && argument == "--version") {
            return {StartRequest::Action::Version, std::nullopt, {}};
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return {StartRequest::Action::Misused, std::nullopt, "unknown option '" + argument + "'"};
        } else if (request.file) {
            return {StartRequest::Action::Misused, std::nullopt, "one file at a time"};
        } else {
            request.file = argument;
        }
    }
    // With no arguments this is Run with no file.
    return request;
}

std::string HelpText()
{
    return std::string(kUsage) + "\n"
                                 "Opens the window that shows the picture size, frame count and frame\n"
                                 "rate of a video file's first video stream, writes its frame report and\n"
                                 "draws its bitrate graph. FILE, when given, is opened at start.\n"
                                 "\n"
                                 "  -h, --help     show this help and exit\n"
                                 "      --version  show the version and exit\n";
}

std::string VersionText()
{
    return "quorvel " + std::string(kVersionInfo.productVersionText) + "\n";
}

std::string MisuseText(const std::string& problem)
{
    return "quorvel: " + problem + "\n" + kUsage;
}
