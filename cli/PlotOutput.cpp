/*
 * Checks the --plot request against the rest of the command line, then draws each input's graph
 * into one image file or into a file per input in a folder. For builds the checked settings once.
 * TargetFor names each input's image. Write loads a stream's plot model and draws it; under
 * --compare it keeps the first model and appends the later ones to its compared list, drawing them
 * all together once the last input is gathered. In a folder, m_drawn records each target so that
 * two inputs with the same stem do not share one image.
 */
#include "cli/PlotOutput.h"

#include "cli/Diagnostics.h"
#include "plot/PlotLoader.h"

#include <filesystem>

namespace {

constexpr const char* kExtensions[] = {".png", ".svg", ".pdf"};

// --every picks the view: a bar per T seconds or per N frames is the seconds
// view with those bars, a bar per GOP the GOP view, a line per frame the
// frames view.
PlotKind KindFor(const std::optional<Grouping>& grouping)
{
    if (!grouping)
        return PlotKind::Frames;
    switch (grouping->kind) {
    case Grouping::Kind::Seconds: return PlotKind::Seconds;
    case Grouping::Kind::Gop: return PlotKind::Gops;
    // Grouping by one frame is the frames view; grouping by two or more frames gives bars of that
    // many frames in the seconds view.
    case Grouping::Kind::Frames: return grouping->frames > 1 ? PlotKind::Seconds : PlotKind::Frames;
    }
    return PlotKind::Frames;
}

} // namespace

std::optional<PlotOutput> PlotOutput::For(const CommandLine& line, std::string& error)
{
    PlotOutput output;
    output.m_request = *line.plot;
    output.m_kind = KindFor(line.grouping);
    output.m_window = line.window;
    output.m_vbv = line.vbv;
    output.m_inputs = line.inputs.size();
    output.m_compare = line.compare;
    // Only the seconds view takes its bars from --every; the other views keep kOneSecondBars.
    if (output.m_kind == PlotKind::Seconds)
        output.m_secondsBars = *line.grouping;
    std::error_code ignored;
    // A path that cannot be checked or does not exist counts as a file, and its error is ignored;
    // only an existing directory turns on folder mode.
    output.m_folder = std::filesystem::is_directory(output.m_request.path, ignored);
    if (output.m_folder && line.compare) {
        error = "--compare draws one graph, and --plot names a folder, '" + output.m_request.path + "'";
        return std::nullopt;
    }
    if (!output.m_folder && line.inputs.size() > 1 && !line.compare) {
        error = "a graph of several files needs --plot naming a folder";
        return std::nullopt;
    }
    if (!output.m_folder && !PlotFileFormatFor(output.m_request.path)) {
        error = "--plot takes a name ending in .png, .svg or .pdf, or a folder, not '" + output.m_request.path + "'";
        return std::nullopt;
    }
    if (!output.m_folder && output.m_request.format) {
        error =
            "--plot-format is for a --plot folder; the extension of '" + output.m_request.path + "' names its format";
        return std::nullopt;
    }
    output.m_format = output.m_request.format.value_or(PlotFileFormat::Png);
    return output;
}

std::string PlotOutput::TargetFor(const std::string& input) const
{
    if (!m_folder)
        return m_request.path;
    // m_format's value is used as an index into kExtensions. An input clips/a.mkv in folder out
    // becomes out/a followed by that extension.
    const char* extension = kExtensions[static_cast<size_t>(m_format)];
    return (std::filesystem::path(m_request.path) / std::filesystem::path(input).stem().concat(extension)).string();
}

bool PlotOutput::Write(const std::string& target, const std::string& input, const IVideoStream& video)
{
    if (m_folder) {
        // emplace keeps the first input for a target. A later input with the same target is
        // refused, and the earlier one is named.
        const auto [earlier, first] = m_drawn.emplace(target, input);
        if (!first) {
            Say(input, "its graph " + target + " would replace the graph of " + earlier->second);
            return false;
        }
    }
    // unreadable is read back only when no model comes, as the frame number given in the failure.
    uint32_t unreadable = 0;
    auto model = LoadPlotModel(video, std::filesystem::path(input).filename().string(), &unreadable, m_secondsBars,
                               m_window, m_vbv);
    if (!model) {
        Say(input, "frame " + std::to_string(unreadable) + " cannot be read");
        return false;
    }
    if (!m_compare)
        return WriteImage(*model, target);
    ++m_gathered;
    if (!m_main)
        m_main = std::move(model);
    else
        m_main->compared.push_back(std::move(model));
    // Before the last input arrives, true means only that this input was gathered; the image is
    // written when m_gathered reaches m_inputs.
    return m_gathered < m_inputs || WriteImage(*m_main, target);
}

bool PlotOutput::WriteImage(const PlotModel& model, const std::string& target)
{
    const int error =
        WritePlotFile(model, WholeView(model, m_kind), m_request.width, m_request.height,
                      m_folder ? m_format : PlotFileFormatFor(target).value_or(m_format), target, m_request.language);
    if (error != 0) {
        SayWriteFailed(target, error);
        return false;
    }
    return true;
}
