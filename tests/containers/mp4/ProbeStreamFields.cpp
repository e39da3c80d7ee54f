/*
 * Runs ffprobe through a shell pipe for one stream and reads all of its output. Each key=value
 * line then becomes one map entry. The function throws when the pipe cannot be opened or when
 * ffprobe exits with a nonzero status.
 */
#include "tests/containers/mp4/ProbeStreamFields.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

std::map<std::string, std::string> ProbeStreamFields(const std::filesystem::path& file, const std::string& stream,
                                                     const std::string& extraArgs)
{
    // `stream` and `extraArgs` are pasted in unquoted, so `extraArgs` may carry several options.
    // Only the path is wrapped in single quotes for the shell.
    const std::string command = "ffprobe -v error -select_streams " + stream + " -show_streams -of default=nw=1 " +
                                extraArgs + " '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // Output is read to the end before pclose, and pclose's status alone decides failure. The
    // output of a failed run is thrown away with the exception.
    if (::pclose(pipe) != 0)
        throw std::runtime_error("command failed: " + command);
    std::map<std::string, std::string> fields;
    std::istringstream lines(out);
    std::string line;
    // Lines without '=' are skipped. emplace keeps the first value when a name repeats, so a later
    // line of the same name never replaces an earlier one.
    while (std::getline(lines, line))
        if (const size_t equals = line.find('='); equals != std::string::npos)
            fields.emplace(line.substr(0, equals), line.substr(equals + 1));
    return fields;
}
