#pragma once

#include "containers/common/StreamPick.h"
#include "plot/PlotFile.h"
#include "plot/PlotWords.h"
#include "report/BitrateWindow.h"
#include "report/BufferModel.h"
#include "report/ReportSettings.h"
#include "report/StreamRange.h"

#include <optional>
#include <string>
#include <string_view>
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
    StreamPick stream; // --stream: which stream of each input (the first video stream by default)
    bool everyStream = false; // --stream all: each stream's statistics and the whole file's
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

// A stream as --stream names it: "v:1", "a:0", "s:0", "d:0" (the number-th
// stream of that kind), "index:3" (the fourth of all the file's streams, as
// ffprobe counts them), or a bare number, the number-th video stream. None
// for anything else.
std::optional<StreamPick> ParseStreamPick(std::string_view text);

// What --help prints.
std::string HelpText();

// The lines shown after an argument error.
extern const char* const kUsage;
