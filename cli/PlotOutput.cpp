#include "cli/PlotOutput.h"

#include "cli/Diagnostics.h"
#include "platform/file/ReplacementFile.h"
#include "plot/PlotFile.h"
#include "plot/PlotLoader.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

PlotKind KindFor(const std::optional<Grouping>& grouping)
{
    if (grouping && grouping->kind == Grouping::Kind::Seconds) return PlotKind::Seconds;
    if (grouping && grouping->kind == Grouping::Kind::Gop) return PlotKind::Gops;
    return PlotKind::Frames;
}

// All of `length` bytes to `fd`; 0, or the errno of the failure.
int WriteWhole(int fd, const unsigned char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 0;
}

}  // namespace

std::optional<PlotOutput> PlotOutput::For(const CommandLine& line, std::string& error)
{
    PlotOutput output;
    output.m_request = *line.plot;
    output.m_kind = KindFor(line.grouping);
    std::error_code ignored;
    output.m_folder = std::filesystem::is_directory(output.m_request.path, ignored);
    if (!output.m_folder && line.inputs.size() > 1) {
        error = "a graph of several files needs --plot naming a folder";
        return std::nullopt;
    }
    if (!output.m_folder && !PlotFileFormatFor(output.m_request.path)) {
        error = "--plot takes a name ending in .png, .svg or .pdf, or a folder, not '" + output.m_request.path + "'";
        return std::nullopt;
    }
    return output;
}

std::string PlotOutput::TargetFor(const std::string& input) const
{
    if (!m_folder) return m_request.path;
    return (std::filesystem::path(m_request.path) / std::filesystem::path(input).stem().concat(".png")).string();
}

bool PlotOutput::Write(const std::string& target, const std::string& input, const IVideoStream& video) const
{
    uint32_t unreadable = 0;
    const auto model = LoadPlotModel(video, std::filesystem::path(input).filename().string(), &unreadable);
    if (!model) {
        Say(input, "frame " + std::to_string(unreadable) + " cannot be read");
        return false;
    }

    ReplacementFile file;
    if (const int error = file.Open(target)) {
        SayWriteFailed(target, error);
        return false;
    }
    int writeError = 0;
    const bool drawn = WritePlotImage(*model, WholeView(*model, m_kind), m_request.width, m_request.height,
                                      PlotFileFormatFor(target).value_or(PlotFileFormat::Png),
                                      [&](const unsigned char* data, unsigned int length) {
                                          writeError = WriteWhole(file.Descriptor(), data, length);
                                          return writeError == 0;
                                      });
    if (!drawn) {
        SayWriteFailed(target, writeError != 0 ? writeError : ENOMEM);
        return false;
    }
    if (const int error = file.Commit()) {
        SayWriteFailed(target, error);
        return false;
    }
    return true;
}
