#pragma once

#include "base/OpenError.h"
#include "platform/file/FileError.h"

#include <string>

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
// Why a file could not be written (an errno value); kExitFailed.
int SayWriteFailed(const std::string& path, int error);
int SayWriteFailed(const FileError& failed);
