#include "cli/Diagnostics.h"

#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const kStandardOutputName = "standard output";

namespace {

constexpr const char* kProgramName = "quorvel-report";

std::string OpenErrorText(const OpenFailure& cause)
{
    switch (cause.error) {
    case OpenError::NotFound: return std::strerror(ENOENT);
    case OpenError::AccessDenied: return std::strerror(EACCES);
    case OpenError::NotRegularFile: return "not a regular file";
    case OpenError::NotVideo:
        return "not a video file that can be read (AVI, MP4/MOV, Matroska/WebM, FLV and MPEG-TS are)";
    case OpenError::Unsupported: return "not a supported video container: " + cause.format;
    case OpenError::Damaged: return "damaged: its headers cannot be read";
    case OpenError::InUse: return "in use: another program is writing it";
    case OpenError::NoVideoStream: return "no video stream";
    case OpenError::None:
    case OpenError::Unreadable: break;
    }
    return "cannot be read";
}

std::string WriteErrorText(int error)
{
    // The replacement file's answer for an old file that another program holds.
    if (error == EWOULDBLOCK)
        return "in use: another program holds it open";
    return std::strerror(error);
}

} // namespace

int SayBadArguments(const std::string& error)
{
    std::fprintf(stderr, "%s: %s\n%s", kProgramName, error.c_str(), kUsage);
    return kExitBadArguments;
}

int Say(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, path.c_str(), reason.c_str());
    return kExitFailed;
}

int SayOpenFailed(const std::string& path, const OpenFailure& cause)
{
    return Say(path, OpenErrorText(cause));
}

int SayWriteFailed(const std::string& path, int error)
{
    return Say(path, WriteErrorText(error));
}

int SayWriteFailed(const FileError& failed)
{
    return SayWriteFailed(failed.path, failed.error);
}
