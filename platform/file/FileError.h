#pragma once

#include <string>

// Why a file could not be written: the system's reason and the file's name.
// Raised by file output; the window and the command line put it into their
// own words.
struct FileError {
    int error; // an errno value
    std::string path; // as the user named it, or "standard output"
};
