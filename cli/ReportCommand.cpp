#include "cli/ReportCommand.h"

#include "cli/Diagnostics.h"
#include "cli/FileIdentity.h"
#include "cli/FileWriters.h"
#include "cli/PlotOutput.h"
#include "platform/file/FileError.h"
#include "platform/file/FileOutput.h"
#include "platform/file/ReplacementFile.h"
#include "report/StreamRange.h"
#include "video/OpenVideo.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kIsInput = "is an input file; it is left as it was";

bool IsStandardOutput(const std::string& path)
{
    return path.empty() || path == "-";
}

// Where the text of one or more inputs goes: standard output, or a file
// that takes its new contents only when the run went well.
class Destination {
public:
    // False, with the reason said, when it cannot be written.
    bool Open(const std::string& path, const InputFiles& inputs)
    {
        const bool standardOutput = IsStandardOutput(path);
        m_name = standardOutput ? kStandardOutputName : path;
        if (inputs.Holds(standardOutput ? StandardOutputId() : IdOf(path))) {
            Say(m_name, kIsInput);
            return false;
        }
        if (!standardOutput) {
            if (const int error = m_file.Open(path)) {
                SayWriteFailed(m_name, error);
                return false;
            }
        }
        m_stream.emplace(standardOutput ? STDOUT_FILENO : m_file.Descriptor(), m_name);
        return true;
    }

    FileOutput& Stream() { return *m_stream; }

    // Writes out what is held; a file takes its place only when `keep`.
    // False, with the reason said, when that fails.
    bool Finish(bool keep)
    {
        try {
            m_stream->Flush();
        } catch (const FileError& failed) {
            SayWriteFailed(failed);
            return false;
        }
        if (!keep)
            return true;
        if (const int error = m_file.Commit()) {
            SayWriteFailed(m_name, error);
            return false;
        }
        return true;
    }

private:
    ReplacementFile m_file; // not opened for standard output
    std::optional<FileOutput> m_stream;
    std::string m_name;
};

// The graph of one input, when --plot asks for it; never over an input.
bool DrawPlot(std::optional<PlotOutput>& plot, const std::string& path, const IVideoStream& video,
              const InputFiles& inputs)
{
    if (!plot)
        return true;
    const std::string target = plot->TargetFor(path);
    if (inputs.Holds(IdOf(target))) {
        Say(target, kIsInput);
        return false;
    }
    return plot->Write(target, path, video);
}

// Opens one input and writes what `writer` makes of it (nothing without a
// writer), then its graph. False, with the reason said, when the input fails.
bool WriteFile(FileWriter* writer, const std::string& path, const CommandLine& line, std::optional<PlotOutput>& plot,
               const InputFiles& inputs)
{
    if (line.everyStream) {
        const OpenedFile file = OpenEveryStream(path.c_str());
        if (file.failure) {
            SayOpenFailed(path, file.failure);
            return false;
        }
        const FileOutcome outcome = writer->WholeFile(path, file);
        if (outcome.result == FileResult::ReadFailed)
            Say(path, "frame " + std::to_string(outcome.frame) + " cannot be read");
        return outcome.result == FileResult::Written;
    }
    const OpenedVideo opened = OpenVideo(path.c_str(), line.stream, line.frameTypes);
    if (!opened.stream) {
        // Asked nothing but the first video stream, a file without one is
        // still told by the streams it has.
        const bool firstVideo = line.stream == StreamPick{};
        if (writer && !plot && firstVideo && opened.failure.error == OpenError::NoVideoStream &&
            writer->StreamsOnly(path, opened.streams))
            return true;
        SayOpenFailed(path, opened.failure, line.stream, opened.streams);
        return false;
    }
    // --range: the same stream through a view of fewer frames.
    const std::optional<RangeView> range = line.range ? RangeView::Of(*opened.stream, *line.range) : std::nullopt;
    if (line.range && !range) {
        const bool timeless =
            line.range->kind == FrameRange::Kind::Seconds && !opened.stream->Info().timeBase.HasRate();
        Say(path,
            timeless ? "a range in seconds needs a frame rate, and the stream has none" : "the range holds no frame");
        return false;
    }
    const IVideoStream& video = range ? static_cast<const IVideoStream&>(*range) : *opened.stream;
    if (writer) {
        const FileOutcome outcome = writer->File(path, video, opened.streams);
        if (outcome.result == FileResult::NoFrameRate)
            Say(path, "grouping by time needs a frame rate, and the stream has none");
        else if (outcome.result == FileResult::NoKeyFrames)
            Say(path, "key frames are unknown: the file has no index and its codec's frames cannot be typed");
        else if (outcome.result == FileResult::ReadFailed)
            Say(path, "frame " + std::to_string(outcome.frame) + " cannot be read");
        if (outcome.result != FileResult::Written)
            return false;
    }
    return DrawPlot(plot, path, video, inputs);
}

// Only the graphs, when no text is asked for.
int DrawAll(const CommandLine& line, std::optional<PlotOutput>& plot, const InputFiles& inputs)
{
    bool allDrawn = true;
    for (const std::string& path : line.inputs)
        allDrawn = WriteFile(nullptr, path, line, plot, inputs) && allDrawn;
    return allDrawn ? kExitOk : kExitFailed;
}

// Every input into one destination.
int WriteAll(const CommandLine& line, std::optional<PlotOutput>& plot, const InputFiles& inputs)
{
    Destination destination;
    if (!destination.Open(line.output, inputs))
        return kExitFailed;
    bool allWritten = true;
    try {
        const std::unique_ptr<FileWriter> writer = MakeFileWriter(line, destination.Stream());
        for (const std::string& path : line.inputs)
            allWritten = WriteFile(writer.get(), path, line, plot, inputs) && allWritten;
        writer->End();
    } catch (const FileError& failed) {
        return SayWriteFailed(failed);
    }
    return destination.Finish(allWritten) && allWritten ? kExitOk : kExitFailed;
}

// A tab-separated report per input, each as NAME.txt in `folder`.
int WriteIntoFolder(const CommandLine& line, std::optional<PlotOutput>& plot, const InputFiles& inputs)
{
    std::map<std::filesystem::path, std::string> written; // report -> its input
    bool allWritten = true;
    for (const std::string& path : line.inputs) {
        const std::filesystem::path report =
            std::filesystem::path(line.output) / std::filesystem::path(path).stem().concat(".txt");
        if (const auto earlier = written.find(report); earlier != written.end()) {
            allWritten = false;
            Say(path, "its report " + report.string() + " would replace the report of " + earlier->second);
            continue;
        }
        written.emplace(report, path);
        Destination destination;
        if (!destination.Open(report, inputs)) {
            allWritten = false;
            continue;
        }
        bool fileWritten = false;
        try {
            const std::unique_ptr<FileWriter> writer = MakeFileWriter(line, destination.Stream());
            fileWritten = WriteFile(writer.get(), path, line, plot, inputs);
            writer->End();
        } catch (const FileError& failed) {
            SayWriteFailed(failed);
            allWritten = false;
            continue;
        }
        allWritten = destination.Finish(fileWritten) && fileWritten && allWritten;
    }
    return allWritten ? kExitOk : kExitFailed;
}

// The text's own file, when the graph of some input would go there too and
// one would be lost; an error, or empty.
std::string PlotOverText(const CommandLine& line, const PlotOutput& plot)
{
    for (const std::string& input : line.inputs) {
        const std::string target = plot.TargetFor(input);
        if (IsStandardOutput(line.output) && StandardOutputId() && IdOf(target) == StandardOutputId())
            return "--plot names the file that standard output goes to, '" + target + "'";
        if (!IsStandardOutput(line.output) && SameFile(target, line.output))
            return "--plot and -o name the same file, '" + target + "'";
    }
    return "";
}

} // namespace

int RunReports(const CommandLine& line)
{
    const InputFiles inputs(line.inputs);
    std::optional<PlotOutput> plot;
    if (line.plot) {
        std::string error;
        plot = PlotOutput::For(line, error);
        if (!plot)
            return SayBadArguments(error);
        if (!line.writeText)
            return DrawAll(line, plot, inputs);
        if (error = PlotOverText(line, *plot); !error.empty())
            return SayBadArguments(error);
    }
    const bool tsvReport = line.action == CommandLine::Action::Report && line.format == OutputFormat::Tsv;
    std::error_code error;
    if (tsvReport && !IsStandardOutput(line.output) && std::filesystem::is_directory(line.output, error))
        return WriteIntoFolder(line, plot, inputs);
    if (tsvReport && line.inputs.size() > 1)
        return SayBadArguments("a tsv report of several files needs -o naming a folder");
    return WriteAll(line, plot, inputs);
}
