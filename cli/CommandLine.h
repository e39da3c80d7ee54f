#pragma once

#include "plot/PlotFile.h"
#include "plot/PlotWords.h"
#include "report/BitrateWindow.h"
#include "report/BufferModel.h"
#include "report/ReportSettings.h"
#include "report/StreamRange.h"

#include <optional>
#include <string>
#include <vector>

enum class OutputFormat { Tsv, Csv, Json };

// The bitrate graph asked with --plot: a file, or a folder for several inputs.
struct PlotRequest {
    static constexpr int32_t kDefaultWidth = 1600, kDefaultHeight = 600;
    std::string path;
    int32_t width = kDefaultWidth, height = kDefaultHeight;
    std::optional<PlotFileFormat> format; // a folder's images; a file goes by its extension
    PlotLanguage language = PlotLanguage::Japanese;
};

struct CommandLine {
    enum class Action { Report, Statistics, Info, Help, Version };

    Action action = Action::Report;
    OutputFormat format = OutputFormat::Tsv;
    std::optional<Grouping> grouping; // nothing: a line per frame
    SizeMode sizeMode = SizeMode::Total;
    SizeUnit sizeUnit = SizeUnit::Byte;
    std::vector<std::string> inputs;
    uint32_t videoStream = 0; // --stream: the N-th video stream of each input
    bool frameTypes = false; // --types: each frame's type, from its first bytes
    std::string output; // empty or "-": standard output
    std::optional<PlotRequest> plot;
    std::optional<FrameRange> range; // --range: only these frames
    WindowSeconds window; // --window: the sliding bitrate's span
    std::optional<BufferLimits> vbv; // --vbv: the buffer the frames are checked against
    bool compare = false; // --compare: every input's line in one graph
    // The report, statistics or information are written; false when --plot
    // alone asks for nothing but the graph.
    bool writeText = true;
};

// Reads the arguments (without the program name). On a bad argument, nothing,
// with the reason in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// What --help prints.
std::string HelpText();

// The lines shown after an argument error.
extern const char* const kUsage;
