#pragma once

#include "cli/CommandLine.h"

// Runs a command line whose action is the report, --stats or --info over its
// input files and returns the exit status. Each failure is said on standard
// error as it happens; a failing input does not stop the others.
int RunReports(const CommandLine& line);
