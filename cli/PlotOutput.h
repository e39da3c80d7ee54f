#pragma once

#include "cli/CommandLine.h"
#include "plot/PlotFile.h"
#include "plot/PlotView.h"
#include "video/VideoStream.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// Where and how --plot draws each input's graph.
class PlotOutput {
public:
    // The graph the command line asks for, checked against the inputs; on a
    // bad request nothing, with the reason in `error`.
    static std::optional<PlotOutput> For(const CommandLine& line, std::string& error);

    // The image file of an input: the --plot file, or in its folder NAME.png
    // (or .svg, .pdf as --plot-format says).
    std::string TargetFor(const std::string& input) const;
    // Draws the graph of `video` (read from `input`) into `target`, replacing
    // it only when the whole image is written; in a folder, never over the
    // graph of an earlier input of the same name. False, with the reason said.
    // With --compare the inputs are gathered and drawn together once the last
    // one is read.
    bool Write(const std::string& target, const std::string& input, const IVideoStream& video);

private:
    bool WriteImage(const PlotModel& model, const std::string& target);

    PlotRequest m_request;
    PlotKind m_kind = PlotKind::Frames;
    Grouping m_secondsBars = kOneSecondBars; // the bars of the seconds view
    bool m_folder = false;
    PlotFileFormat m_format = PlotFileFormat::Png;
    std::map<std::string, std::string> m_drawn; // target -> its input, in a folder
    WindowSeconds m_window;
    std::optional<BufferLimits> m_vbv;
    size_t m_inputs = 0;
    bool m_compare = false;
    std::unique_ptr<PlotModel> m_main; // --compare: the first input, the others gathered in it
    size_t m_gathered = 0;
};
