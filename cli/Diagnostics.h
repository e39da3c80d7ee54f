#pragma once

#include "base/OpenError.h"
#include "containers/common/StreamPick.h"
#include "platform/file/FileError.h"
#include "video/VideoStream.h"

#include <string>
#include <vector>

// The command line's words for what went wrong, one line each on standard
// error in the form "quorvel-report: PATH: reason". Lower layers carry causes
// (an open failure, an errno); only these turn them into words.

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitBadArguments = 2 };

// How messages name the process's standard output.
extern const char* const kStandardOutputName;

// The error and the short usage; kExitBadArguments.
int SayBadArguments(const std::string& error);
// "quorvel-report: PATH: reason"; kExitFailed.
int Say(const std::string& path, const std::string& reason);
// Why a video could not be opened; kExitFailed.
int SayOpenFailed(const std::string& path, const OpenFailure& cause);
// The same where `pick` named a stream the file may lack: then what the file
// has (`streams`, as it declares them) is said too.
int SayOpenFailed(const std::string& path, const OpenFailure& cause, const StreamPick& pick,
                  const std::vector<VideoStreamInfo>& streams);
// Why a file could not be written (an errno value); kExitFailed.
int SayWriteFailed(const std::string& path, int error);
int SayWriteFailed(const FileError& failed);
