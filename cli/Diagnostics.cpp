/*
 * Turns causes of failure into one line on standard error, prefixed with the program name, and
 * returns the exit status the caller should end with. Open failures become a reason from the
 * OpenError. A missing picked stream is explained by counting the file's declared streams of that
 * kind. Write failures use the errno text, except EWOULDBLOCK, which has its own wording.
 */
#include "cli/Diagnostics.h"

#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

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
    // None and Unreadable fall through to the generic reason after the switch.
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
    // No newline is added after kUsage, so the usage text supplies its own line endings.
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

namespace {

// "2 video streams", "1 audio stream", "3 streams".
std::string CountOf(size_t count, std::string_view kind)
{
    // An empty kind leaves the word out, giving "3 streams" rather than "3  streams".
    std::string text = std::to_string(count) + " ";
    if (!kind.empty())
        text.append(kind).append(" ");
    return text + (count == 1 ? "stream" : "streams");
}

} // namespace

int SayOpenFailed(const std::string& path, const OpenFailure& cause, const StreamPick& pick,
                  const std::vector<VideoStreamInfo>& streams)
{
    if (cause.error != OpenError::NoVideoStream)
        return SayOpenFailed(path, cause);
    // An index pick counts all streams whatever their kind: index:5 in a file of 3 streams says
    // "no stream index:5: it has 3 streams".
    if (pick.by == StreamPick::By::Index)
        return Say(path, "no stream index:" + std::to_string(pick.number) + ": it has " + CountOf(streams.size(), ""));
    // Only streams of the picked kind count here. With none, the kind alone is named. With some,
    // the pick is echoed in its short form from the kind name's first letter, e.g. "no stream v:2:
    // it has 2 video streams".
    size_t ofKind = 0;
    for (const VideoStreamInfo& stream : streams)
        ofKind += stream.kind == pick.kind ? 1 : 0;
    const std::string_view kind = StreamKindName(pick.kind);
    if (ofKind == 0)
        return Say(path, "no " + std::string(kind) + " stream");
    return Say(path, "no stream " + std::string(1, kind.front()) + ":" + std::to_string(pick.number) + ": it has " +
                         CountOf(ofKind, kind));
}

int SayWriteFailed(const std::string& path, int error)
{
    return Say(path, WriteErrorText(error));
}

int SayWriteFailed(const FileError& failed)
{
    return SayWriteFailed(failed.path, failed.error);
}
