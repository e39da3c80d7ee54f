#include "cli/Diagnostics.h"

#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const kStandardOutputName = "standard output";

namespace {

constexpr const char* kProgramName = "quorvel-report";

std::string OpenErrorText(AviResult cause)
{
    switch (cause) {
    case kAviErrNotFound: return std::strerror(ENOENT);
    case kAviErrAccessDenied: return std::strerror(EACCES);
    case kAviErrNotRegularFile: return "not a regular file";
    case kAviErrNotAvi: return "not an AVI file";
    case kAviErrDamaged: return "damaged: its AVI headers cannot be read";
    case kAviErrInUse: return "in use: another program is writing it";
    case kAviErrNoStream: return "no video stream";
    default: return "cannot be opened";
    }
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

int SayOpenFailed(const std::string& path, AviResult cause)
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
