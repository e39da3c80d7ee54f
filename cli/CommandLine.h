#pragma once

#include "report/ReportSettings.h"

#include <optional>
#include <string>
#include <vector>

enum class OutputFormat { Tsv, Csv, Json };

struct CommandLine {
    enum class Action { Report, Statistics, Info, Help, Version };

    Action action = Action::Report;
    OutputFormat format = OutputFormat::Tsv;
    std::optional<Grouping> grouping;  // nothing: a line per frame
    SizeMode sizeMode = SizeMode::Total;
    SizeUnit sizeUnit = SizeUnit::Byte;
    std::vector<std::string> inputs;
    std::string output;  // empty or "-": standard output
};

// Reads the arguments (without the program name). On a bad argument, nothing,
// with the reason in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// What --help prints.
std::string HelpText();

// The lines shown after an argument error.
extern const char* const kUsage;
